#pragma once
// The touches and the mouse as every toy reads them: the engine's world view.
// A finger that began on the UI (a button, the settings card, an ad panel,
// the item row) never shows here for its whole life, nor one that was down
// while the ad panel blocked input; a canceled touch reads as a lift (ended),
// so whatever it began is released like any lift.
//
// Toys read touches through this, never through the Input service itself.
#include "engine/input/world_input.h"

namespace engine {
class Engine;
}

namespace toys::scene {

[[nodiscard]] const engine::WorldInput& touch_input(engine::Engine& e);

}  // namespace toys::scene
