#pragma once
// The light saber scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kLightSaberScene = "LightSaber";

// Builds the scene into the engine (a scene builder).
void build_light_saber(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry light_saber_entry();

}  // namespace toys
