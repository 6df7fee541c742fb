#pragma once
// The bubble wrap scene: its art, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kBubbleWrapScene = "BubbleWrap";

// Builds the scene into the engine (a scene builder).
void build_bubble_wrap(engine::Engine& e);
// The menu picture (square, any size).
void paint_bubble_wrap_thumbnail(engine::Image& img);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry bubble_wrap_entry();

}  // namespace toys
