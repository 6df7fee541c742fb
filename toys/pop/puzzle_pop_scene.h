#pragma once
// The puzzle pop scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kPuzzlePopScene = "PuzzlePop";

// Builds the scene into the engine (a scene builder).
void build_puzzle_pop(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry puzzle_pop_entry();

}  // namespace toys
