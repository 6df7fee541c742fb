#pragma once
// The candy needle scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kCandyNeedleScene = "CandyNeedle";

// Builds the scene into the engine (a scene builder).
void build_candy_needle(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry candy_needle_entry();

}  // namespace toys
