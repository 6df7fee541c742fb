#pragma once
// The soap cutting scene: its layout, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kSoapCuttingScene = "SoapCutting";

// Builds the scene into the engine (a scene builder).
void build_soap_cutting(engine::Engine& e);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry soap_cutting_entry();

}  // namespace toys
