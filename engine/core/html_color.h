#pragma once
// Colours written as text the way style sheets write them: "#RRGGBB" or
// "#RRGGBBAA" (hex digits of either case; a missing alpha reads opaque).
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"

namespace engine {

// The colour the text names, or nothing when it is not one of the two forms.
[[nodiscard]] std::optional<Color> parse_html_color(std::string_view text);

// "#RRGGBBAA" in upper case, each channel rounded to the nearest of 256 steps.
[[nodiscard]] std::string html_color(Color c);

}  // namespace engine
