#pragma once
// The hydraulic press scene: its art, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kHydraulicPressScene = "HydraulicPress";

// Builds the scene into the engine (a scene builder).
void build_hydraulic_press(engine::Engine& e);
// Registers the scene under kHydraulicPressScene.
void register_hydraulic_press(engine::Engine& e);
// The menu picture: a little orange press squashing a pink ball (square, any size).
void paint_hydraulic_press_thumbnail(engine::Image& img);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry hydraulic_press_entry();

}  // namespace toys
