#pragma once
// The teeth trap scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kTeethTrapScene = "TeethTrap";

// Builds the scene into the engine (a scene builder).
void build_teeth_trap(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry teeth_trap_entry();

}  // namespace toys
