#pragma once
// The bubble wrap scene: its builder, its name and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kBubbleWrapScene = "BubbleWrap";

// Builds the scene into the engine (a scene builder).
void build_bubble_wrap(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry bubble_wrap_entry();

}  // namespace toys
