#pragma once
// The power wash scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kPowerWashScene = "PowerWash";

// Where the scene's pieces lie, in world units (100 reference pixels each;
// the reference screen's centre is the origin).
namespace power_wash_layout {
inline constexpr float kSurfaceWidth = 9.4f;
inline constexpr float kSurfaceHeight = 11.4f;
inline constexpr float kSurfaceY = 1.4f;
inline constexpr float kNozzleRestX = 2.0f;
inline constexpr float kNozzleRestY = -5.0f;
}  // namespace power_wash_layout

void build_power_wash(engine::Engine& e);
[[nodiscard]] shell::CatalogueEntry power_wash_entry();

}  // namespace toys
