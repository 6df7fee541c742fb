#pragma once
// Leaving a toy puts both physics worlds back on the standard gravity, so a
// toy that tilts gravity cannot leak it into the next scene.
#include "engine/core/engine.h"

namespace shell {

// (0, -9.81, 0) in 3D and (0, -9.81) in 2D, for the worlds that exist.
void ResetGravity(engine::Engine& e);

}  // namespace shell
