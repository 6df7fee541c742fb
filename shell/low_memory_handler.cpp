/*
 * Subscribes to the device's low-memory notice at start and unsubscribes on disable, with token_
 * holding the subscription and 0 meaning none.
 */
#include "shell/low_memory_handler.h"

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "shell/facade_calls.h"

namespace shell {

void LowMemoryHandler::start() {
  // Captured as a handle so the callback can check that the component still exists.
  engine::Handle<LowMemoryHandler> self(this);
  token_ = engine().service<engine::Device>().on_low_memory([self] {
    if (self) self->on_low_memory();
  });
}

void LowMemoryHandler::on_disable() {
  if (token_ == 0) return;
  if (auto* device = engine().find_service<engine::Device>()) device->remove(token_);
  token_ = 0;
}

void LowMemoryHandler::on_low_memory() {
  ReportEvent("LowMemoryCallback");
  engine::Device& device = engine().service<engine::Device>();
  device.set_quality_level(0);
  device.unload_unused_assets();
}

}  // namespace shell
