/*
 * Declares the carpet cleaning toy's scene key, its builder and its entry for the shell.
 */
#pragma once
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kCarpetCleaningScene = "CarpetCleaning";

void build_carpet_cleaning(engine::Engine& e);
shell::CatalogueEntry carpet_cleaning_entry();

}  // namespace toys
