#pragma once
// The protector peeling scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kProtectorPeelingScene = "ProtectorPeeling";

// Builds the scene into the engine (a scene builder).
void build_protector_peeling(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry protector_peeling_entry();

}  // namespace toys
