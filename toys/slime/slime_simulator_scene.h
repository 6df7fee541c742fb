#pragma once
// The slime simulator scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kSlimeSimulatorScene = "SlimeSimulator";

// Builds the scene into the engine (a scene builder).
void build_slime_simulator(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry slime_simulator_entry();

}  // namespace toys
