#pragma once
// Whether the ad panel is up: while it is, toys take no touches.
namespace toys {

[[nodiscard]] bool ad_panel_open();

}  // namespace toys
