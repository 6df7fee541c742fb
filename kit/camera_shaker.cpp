/*
 * Plays one shake tween on the object's position and puts the object back at its saved local
 * position when the tween completes.
 */
#include "kit/camera_shaker.h"

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"

namespace kit {

void CameraShaker::awake() {
  expose("Jelly_shake", [this] { Jelly_shake(); });
}

void CameraShaker::Jelly_shake() {
  if (shake_.is_active()) {
    shake_.kill();
    // Restored before rest_ is read again, or the jittered position would become the resting one.
    transform().set_local_position(rest_);
  }
  rest_ = transform().local_position();
  shake_ = engine()
               .service<engine::Tweens>()
               .shake_position(object(), kDuration, kStrength, kVibrato, kRandomness, /*fade_out=*/true,
                               engine::ShakeRandomness::full)
               .set_snapping(false)
               .on_complete([this] { transform().set_local_position(rest_); });
}

void CameraShaker::on_destroy() {
  shake_.kill();
}

}  // namespace kit
