/*
 * Gives toys the world view held by the engine's Input service.
 */
#include "toys/common/touch_input.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace toys::scene {

const engine::WorldInput& touch_input(engine::Engine& e) {
  return e.service<engine::Input>().world();
}

}  // namespace toys::scene
