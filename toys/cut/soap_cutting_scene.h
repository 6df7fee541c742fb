#pragma once
// The soap cutting scene: its art, its editor-set values and its catalogue entry.
#include <string_view>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "shell/catalogue_entry.h"

namespace toys {

inline constexpr std::string_view kSoapCuttingScene = "SoapCutting";

// Builds the scene into the engine (a scene builder).
void build_soap_cutting(engine::Engine& e);
// The menu picture (square, any size).
void paint_soap_cutting_thumbnail(engine::Image& img);
// The toy's entry for the game's catalogue.
[[nodiscard]] shell::CatalogueEntry soap_cutting_entry();

}  // namespace toys
