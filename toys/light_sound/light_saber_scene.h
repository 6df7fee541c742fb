#pragma once
// The light saber scene: its art, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kLightSaberScene = "LightSaber";

// Builds the scene into the engine (a scene builder).
void build_light_saber(engine::Engine& e);
// The menu picture (square, any size).
void paint_light_saber_thumbnail(engine::Image& img);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry light_saber_entry();

}  // namespace toys
