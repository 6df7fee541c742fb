/*
 * Counts back presses and quits unless the installed handler uses them.
 */
#include "app/back_key.h"

#include "engine/device/device.h"

namespace app {

void BackKey::press() {
  ++presses_;
  if (handler_ && handler_()) return;
  engine_.service<engine::Device>().quit();
}

}  // namespace app
