#pragma once
// The pop-it toys scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kPopItToysScene = "PopItToys";

// Builds the scene into the engine (a scene builder).
void build_pop_it_toys(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry pop_it_toys_entry();

}  // namespace toys
