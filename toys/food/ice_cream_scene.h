#pragma once
// The ice-cream scene: its builder, its name and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kIceCreamScene = "IceCream";

// Builds the scene into the engine (a scene builder).
void build_ice_cream(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry ice_cream_entry();

}  // namespace toys
