#pragma once
// Scenes that let the program's own tests look inside a run. They are
// registered only when FIDGETBOX_TEST_SCENES=1, so players never see them.
//
//   Probe  prints one JSON line on stdout when it starts, with what the device
//          reports ({"probe": "start", "memory_mb", "reachability", "screen",
//          "random"}), then one for every touch that begins or ends
//          ({"t", "finger", "phase", "x", "y"}, screen pixels) and for every
//          change of tilt ({"t", "tilt": [x, y, z]}).
//   Hop    loads Boot after half a second of game time.
//   Swatch a camera that clears to red, and to green from half a second on.
#include "engine/core/engine.h"

namespace app {

void register_test_scenes(engine::Engine& e);

}  // namespace app
