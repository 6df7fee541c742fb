#pragma once
// The game's catalogue: every toy that exists, in the menu's grid order. A toy
// joins the game by one line in catalogue.cpp's list and its fb_toy() build line.
#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

[[nodiscard]] const shell::CatalogueList& game_catalogue();

// Makes the game's catalogue the active one and registers the shell's scenes
// and every catalogue toy's scene.
void register_game_scenes(engine::Engine& e);

}  // namespace toys
