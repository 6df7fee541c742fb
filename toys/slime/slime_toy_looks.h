#pragma once
// How the slime toy shows what happens: the ball squashes and jiggles like
// goo when it is squeezed, let go or recoloured; the goo glows with its own
// colour; the spin button glows and its arrow turns while the ball turns by
// itself.
#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/handle.h"
#include "engine/render/material.h"
#include "toys/slime/slime_toy.h"

namespace toys {

// On the ball's body (under the turning root): a damped spring on its
// squash, pulled in while the slime is squeezed and kicked at every change.
class SlimeJiggle : public engine::Behaviour {
 public:
  static constexpr float kSqueezedSquash = 0.07f;  // of the height, while squeezed
  static constexpr float kStiffness = 240;         // per second squared
  static constexpr float kDamping = 7;             // per second
  static constexpr float kRecolourKick = 1.6f;     // squash per second

  engine::Handle<SlimeWireController> controller;

  [[nodiscard]] float squash() const { return squash_; }

 protected:
  void late_update() override;

 private:
  float squash_ = 0, speed_ = 0;
  bool squeezed_ = false;
  int colour_ = -2;
};

// Keeps the goo's glow in step with its colour: the light it seems to carry inside.
class SlimeGlow : public engine::Behaviour {
 public:
  engine::MaterialPtr goo;

 protected:
  void late_update() override;

 private:
  engine::Color shown_{-1.0f};
};

// On the spin button: its glow shows while "Rotater" reads 1, and its arrow turns along.
class SpinButtonLook : public engine::Behaviour {
 public:
  static constexpr float kArrowDegreesPerSecond = 90;
  engine::Handle<engine::Object> glow, arrow;

 protected:
  void late_update() override;
};

}  // namespace toys
