#pragma once
// The click pens scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kClickPensScene = "ClickPens";

// Builds the scene into the engine (a scene builder).
void build_click_pens(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry click_pens_entry();

}  // namespace toys
