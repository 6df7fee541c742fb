#pragma once
// Hides its object again a set number of real seconds after it is shown.
#include "engine/core/component.h"

namespace shell {

class DeactivateDelay : public engine::Cloneable<DeactivateDelay> {
 public:
  int delay = 2;  // editor-set, seconds of real time

 protected:
  void on_enable() override;

 private:
  engine::Routine hide_later();
};

}  // namespace shell
