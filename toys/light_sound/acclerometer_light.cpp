/*
 * Tells a sudden shake from the steady pull of gravity. start() seeds the low-pass value with the
 * current reading, update() moves it a fraction of the way to each new one, and a large enough
 * remainder fires OnShake, whose listener sets isShake and fires onShakeEvent. Detection then
 * pauses until isShake is cleared from outside the class.
 */
#include "toys/light_sound/acclerometer_light.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace toys {

void AcclerometerLight::start() {
  lowPassFilterFactor = acclerometerUpdateInterval / lowPassKernelWithInSeconds;
  lowPassValue = engine().service<engine::Input>().acceleration();
  shake_listener_ = OnShake.add_listener([this] { ActionToRunWhenShakingDevice(); });
}

void AcclerometerLight::on_disable() {
  if (shake_listener_ == 0) return;
  OnShake.remove_listener(shake_listener_);
  shake_listener_ = 0;
}

void AcclerometerLight::update() {
  // While latched the filter stands still too.
  if (isShake) return;
  const engine::Vec3 a = engine().service<engine::Input>().acceleration();
  const float t = std::clamp(lowPassFilterFactor, 0.0f, 1.0f);
  lowPassValue = lowPassValue + (a - lowPassValue) * t;
  const engine::Vec3 d = a - lowPassValue;
  // The threshold is a squared magnitude already.
  if (d.x * d.x + d.y * d.y + d.z * d.z >= shakeDetectionThreshold) OnShake.invoke();
}

void AcclerometerLight::ActionToRunWhenShakingDevice() {
  if (isShake) return;
  isShake = true;
  onShakeEvent.invoke();
}

}  // namespace toys
