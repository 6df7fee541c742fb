/*
 * Offers the mirror wiping scene to the shell: its name, builder and catalogue entry.
 */
#pragma once
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kMirrorCleaningScene = "MirrorCleaning";

void build_mirror_cleaning(engine::Engine& e);
shell::CatalogueEntry mirror_cleaning_entry();

}  // namespace toys
