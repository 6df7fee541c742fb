#pragma once
// The paper shredder scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kPaperShredderScene = "PaperShredder";

// Builds the scene into the engine (a scene builder).
void build_paper_shredder(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry paper_shredder_entry();

}  // namespace toys
