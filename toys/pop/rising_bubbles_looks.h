#pragma once
// How the rising bubbles show what happens: a bubble sways and breathes as
// it rises, and its burst flies apart and fades.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace toys {

class BubbleClick;

// The gentle side-to-side drift and squash of a rising film.
class BubbleWobble : public engine::Cloneable<BubbleWobble> {
 public:
  static constexpr float kSway = 0.14f;  // world units each side
  static constexpr float kSquash = 0.04f;

 protected:
  void start() override;
  void update() override;

 private:
  engine::Handle<BubbleClick> bubble_;  // its start is the middle of the sway
  float phase_ = 0, speed_ = 1;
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
