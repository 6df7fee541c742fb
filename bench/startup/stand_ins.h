#pragma once
// Stand-in toys that fill the menu to a full catalogue for the start-up
// benchmarks: each is drawn by a real toy's painter (in turn), then tinted, so
// that every stand-in is a picture of its own that costs what a real one does,
// and opens the real toy's scene. Only the benchmarks link them.
#include <cstddef>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace bench {

inline constexpr size_t full_catalogue = 75;

// The real list followed by stand-ins up to `total` entries.
[[nodiscard]] shell::CatalogueList with_stand_ins(const shell::CatalogueList& real, size_t total);

// Makes the stand-in list the active one and registers the stand-ins' scenes.
void use_full_catalogue(engine::Engine& e);

}  // namespace bench
