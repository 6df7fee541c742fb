#pragma once
// How the balloons move: each floats in with a little bounce, then bobs and
// sways on its string; a burst flings its confetti out and fades it away.
#include "engine/core/component.h"
#include "engine/core/geometry.h"

namespace toys {

// On a balloon: the bounce in, then the bob and sway until it bursts.
class BalloonFloat : public engine::Cloneable<BalloonFloat> {
 protected:
  void start() override;
  void update() override;

 private:
  engine::Vec3 home_{0};
  float phase_ = 0, born_ = 0;
};

// On a balloon's confetti: grows out and fades from the moment it shows.
class ConfettiBloom : public engine::Cloneable<ConfettiBloom> {
 public:
  static constexpr float kSeconds = 0.45f;

 protected:
  void on_enable() override;
  void update() override;

 private:
  float shown_at_ = 0;
};

}  // namespace toys
