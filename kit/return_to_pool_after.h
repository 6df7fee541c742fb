#pragma once
// Gives a pooled effect back by itself: its object is deactivated `seconds`
// (game time) after every activation, which frees the copy in either pool. A
// particle effect can do without it: its system's stop action deactivates the
// object once the last particle dies.
#include "engine/core/component.h"

namespace kit {

class ReturnToPoolAfter : public engine::Cloneable<ReturnToPoolAfter> {
 public:
  float seconds = 1;

 protected:
  void awake() override;
  void on_enable() override;
};

}  // namespace kit
