#pragma once
// The hydraulic press scene: its builder, its name and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kHydraulicPressScene = "HydraulicPress";

// Builds the scene into the engine (a scene builder).
void build_hydraulic_press(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry hydraulic_press_entry();

}  // namespace toys
