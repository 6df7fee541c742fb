/*
 * Each time the object is enabled, a routine waits `delay` seconds and then deactivates it.
 */
#include "shell/deactivate_delay.h"

#include "engine/core/engine.h"

namespace shell {

void DeactivateDelay::on_enable() {
  start_routine(hide_later());
}

engine::Routine DeactivateDelay::hide_later() {
  co_await engine::WaitRealSeconds{float(delay)};
  object().set_active(false);
}

}  // namespace shell
