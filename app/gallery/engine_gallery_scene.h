#pragma once
// The engine gallery: one portrait screen of cards showing every feature of
// the renderer and the UI, alive, for people to look at and for screenshots:
//   fidgetbox --scene EngineGallery
#include <string_view>

#include "engine/core/engine.h"

namespace app {

inline constexpr std::string_view engine_gallery_scene = "EngineGallery";

void build_engine_gallery(engine::Engine& e);

}  // namespace app
