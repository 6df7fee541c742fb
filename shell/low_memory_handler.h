#pragma once
// Answers the engine's low-memory notice: reports it, drops the rendering
// quality to the lowest level and unloads what nothing references.
#include "engine/core/component.h"

namespace shell {

class LowMemoryHandler : public engine::Behaviour {
 protected:
  void start() override;
  void on_disable() override;

 private:
  void on_low_memory();
  int token_ = 0;
};

}  // namespace shell
