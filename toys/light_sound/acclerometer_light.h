#pragma once
// The shake detector: a low-pass filter follows the device's acceleration
// (the gravity estimate); when what the filter leaves out is large enough, a
// shake is detected. A latch holds detection off until it is reset.
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_event.h"

namespace toys {

class AcclerometerLight : public engine::Behaviour {
 public:
  // Fired by the detector.
  engine::UiEvent<> OnShake;
  // Compared with the squared length of the filtered-out acceleration, in g squared.
  float shakeDetectionThreshold = 2.0f;
  float acclerometerUpdateInterval = 1.0f / 60.0f;
  float lowPassKernelWithInSeconds = 1.0f;
  float lowPassFilterFactor = 0;
  engine::Vec3 lowPassValue{0.0f};
  bool isShake = false;
  // Editor-wired: what a detected shake does.
  engine::UiEvent<> onShakeEvent;

  void ActionToRunWhenShakingDevice();

 protected:
  void start() override;
  void update() override;
  void on_disable() override;

 private:
  int shake_listener_ = 0;
};

}  // namespace toys
