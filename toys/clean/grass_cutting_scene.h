#pragma once
// The grass cutting scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kGrassCuttingScene = "GrassCutting";

// Where the lawn lies, in world units (100 reference pixels each; the
// reference screen's centre is the origin): the rectangle the mower's limits
// reach on the reference screen, grown by less than the blade's reach.
namespace grass_cutting_layout {
inline constexpr float kLawnLeft = -4.9f, kLawnRight = 4.25f;
inline constexpr float kLawnBottom = -8.6f, kLawnTop = 8.6f;
inline constexpr float kMowerStartY = -6.0f;
}  // namespace grass_cutting_layout

void build_grass_cutting(engine::Engine& e);
[[nodiscard]] shell::CatalogueEntry grass_cutting_entry();

}  // namespace toys
