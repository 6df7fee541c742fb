#pragma once
// The fidget spinners scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kFidgetSpinnersScene = "FidgetSpinners";

// Builds the scene into the engine (a scene builder).
void build_fidget_spinners(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry fidget_spinners_entry();

}  // namespace toys
