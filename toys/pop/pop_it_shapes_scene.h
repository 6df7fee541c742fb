#pragma once
// The pop-it shapes scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kPopItShapesScene = "PopItShapes";

// Builds the scene into the engine (a scene builder).
void build_pop_it_shapes(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry pop_it_shapes_entry();

}  // namespace toys
