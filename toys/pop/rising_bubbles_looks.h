#pragma once
// How the rising bubbles show what happens: a bubble sways and breathes as
// it rises, and its burst flies apart and fades.
#include "engine/core/component.h"

namespace toys {

// The gentle side-to-side drift and squash of a rising film.
class BubbleWobble : public engine::Cloneable<BubbleWobble> {
 public:
  static constexpr float kSway = 0.14f;  // world units each side
  static constexpr float kSquash = 0.04f;

 protected:
  void start() override;
  void update() override;

 private:
  float base_x_ = 0, phase_ = 0, speed_ = 1;
  engine::Vec3 base_scale_{1.0f};
};

// The burst picture: grows out, fades, and removes itself.
class BubbleBurst : public engine::Cloneable<BubbleBurst> {
 public:
  static constexpr float kSeconds = 0.3f;

 protected:
  void start() override;
};

}  // namespace toys
