#pragma once
// The splash scene ("Splash"): logo, title, a soft entrance, the memory gate's
// warning panel.
#include "engine/core/engine.h"

namespace shell {

inline constexpr std::string_view splash_scene = "Splash";

void build_splash(engine::Engine& e);

}  // namespace shell
