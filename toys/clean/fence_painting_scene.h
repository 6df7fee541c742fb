#pragma once
// The fence painting scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kFencePaintingScene = "FencePainting";

// Where the pieces lie, in world units (100 reference pixels each; the
// reference screen's centre is the origin). The fence line's own units are
// reference pixels, placed so that a section at rest stands centred on the
// ground line.
namespace fence_painting_layout {
inline constexpr float kGroundY = -2.5f;
inline constexpr float kSectionWidth = 6.83f;  // the rest places are 683 line units apart
inline constexpr float kSectionHeight = 6.4f;
inline constexpr float kLineX = -6.11f;  // a section at line x 611 is centred on the screen
inline constexpr float kLineY = kGroundY - 7.88f;
inline constexpr float kRollerRestX = 2.7f, kRollerRestY = -5.3f;
}  // namespace fence_painting_layout

void build_fence_painting(engine::Engine& e);
[[nodiscard]] shell::CatalogueEntry fence_painting_entry();

}  // namespace toys
