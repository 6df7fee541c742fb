#pragma once
// How the click pens answer beyond the click itself: the pen's soft shadow
// on the notepad follows it as it turns, and every counted click gives the
// pen a little snap and the counter a pop.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "toys/mechanical/click_pens.h"

namespace engine {
class SpriteRenderer;
}

namespace toys {

// On the controller: the shadow of the pen on show, cast down and to the
// right of it onto the paper (z of the paper), stretched between the shadows
// of its two ends.
class PenShadow : public engine::Behaviour {
 public:
  engine::Handle<PenController> controller;
  engine::Handle<engine::SpriteRenderer> shadow;
  engine::Vec2 offset{0.35f, -0.55f};  // the light from the upper left
  float half_length = 5.2f;            // the pen's ends from its centre, along its axis
  float width = 1.1f;

 protected:
  void late_update() override;
};

// On the controller: a counted click snaps the pen (a quick swell and back)
// and pops the counter.
class PenClickSnap : public engine::Behaviour {
 public:
  engine::Handle<PenController> controller;
  engine::Handle<engine::Object> counter;
  float seconds = 0.16f;
  float pen_swell = 0.035f;
  float counter_swell = 0.22f;

 protected:
  void late_update() override;

 private:
  int counted_ = 0;
  float t_ = 1;
};

}  // namespace toys
