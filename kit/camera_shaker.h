#pragma once
// A springy shake of the object's own position, bound to a control or an
// animation. A shake started while one plays restarts from the resting
// position instead of from wherever the jitter had got to.
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_handle.h"

namespace kit {

class CameraShaker : public engine::Cloneable<CameraShaker> {
 public:
  CameraShaker() = default;
  // A copy has no shake of its own running.
  CameraShaker(const CameraShaker& o) : Cloneable(o) {}

  static constexpr float kDuration = 0.75f;
  static constexpr float kStrength = 0.75f;
  static constexpr int kVibrato = 30;
  static constexpr float kRandomness = 90;

  void Jelly_shake();
  [[nodiscard]] bool shaking() const { return shake_.is_active(); }

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  engine::TweenHandle shake_;
  engine::Vec3 rest_{0.0f};
};

}  // namespace kit
