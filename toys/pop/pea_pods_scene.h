#pragma once
// The pea pods scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kPeaPodsScene = "PeaPods";

// Builds the scene into the engine (a scene builder).
void build_pea_pods(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry pea_pods_entry();

}  // namespace toys
