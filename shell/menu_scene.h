#pragma once
// The menu scene ("MainMenu") and the tile template every catalogue entry gets.
#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace shell {

void build_main_menu(engine::Engine& e);

// A tile template in the fixed child layout: 0 the button (card, thumbnail,
// title); 1, 2 the tag badge for cell 0 and 1; 3, 4 the new badge; 5, 6 the
// ad-lock badge. All badges start hidden.
engine::Object* build_tile_template(engine::Engine& e, const CatalogueEntry& entry);

}  // namespace shell
