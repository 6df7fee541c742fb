/*
 * Moves the toy's pictures a little each frame. The behaviours advance by the frame's delta time,
 * reach their targets through handles and skip a target that is gone. RugUnroll is the one that
 * ends itself: it hides the roll, switches off and then reports to its event.
 */
#include "toys/clean/carpet_cleaning_looks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/sprite_renderer.h"
#include "toys/clean/carpet_cleaning.h"

namespace toys {

void RugUnroll::on_enable() {
  // Noted once, so a second enabling does not take a lowered position for the top.
  if (!begun_) top_y_ = transform().local_position().y;
  begun_ = true;
}

void RugUnroll::update() {
  t_ = std::min(1.0f, t_ + engine().time().delta_time() / seconds);
  const float e = 1 - (1 - t_) * (1 - t_);  // out-quad: a quick flick that settles
  if (kit::PaddedRectMask* m = reveal.get()) m->set_padding({0, rugHeight * (1 - e), 0, 0});
  engine::Vec3 at = transform().local_position();
  at.y = top_y_ - rugHeight * e;
  transform().set_local_position(at);
  const float s = 1 - 0.5f * e;
  transform().set_local_scale({1, s, 1});
  if (t_ < 1) return;
  if (engine::SpriteRenderer* r = art.get()) r->enabled = false;
  // Off before the event is told, so the handler finds the unrolling already stopped.
  set_enabled(false);
  if (CarpAnimEvent* ev = onDone.get()) ev->done();
}

void WetLook::update() {
  engine::SpriteRenderer* s = wet.get();
  const CarpetManager* m = manager.get();
  if (!s || !m) return;
  const float target = m->selectCarpet == rug ? m->waterValue : 0.0f;
  const float step = engine().time().delta_time() / 0.2f;
  // min and max stop the fade at the target instead of letting a long frame overshoot.
  s->color.a = target > s->color.a ? std::min(target, s->color.a + step) : std::max(target, s->color.a - step);
}

void ToolWobble::update() {
  engine::Transform* a = art.get();
  if (!a) return;
  t_ += engine().time().delta_time();
  const float w = std::sin(t_ * hz * 6.2831853f);
  a->set_local_euler_angles({0, 0, degrees * w});
  a->set_local_scale(engine::Vec3(1 + 0.03f * std::abs(w), 1 - 0.03f * std::abs(w), 1));
}

void ToolWobble::on_disable() {
  if (engine::Transform* a = art.get()) {
    a->set_local_euler_angles({0, 0, 0});
    a->set_local_scale(engine::Vec3(1));
  }
}

void HandSwipe::on_enable() {
  if (!placed_) start_y_ = transform().local_position().y;
  placed_ = true;
  t_ = 0;
}

void HandSwipe::update() {
  t_ += engine().time().delta_time();
  const float u = std::fmod(t_, seconds) / seconds;
  // The sweep takes 70% of the cycle, then the hand rests. It has faded out by u = 1, which hides
  // the jump back to the top.
  const float e = u < 0.7f ? std::sin(u / 0.7f * 1.5707963f) : 1.0f;
  engine::Vec3 at = transform().local_position();
  at.y = start_y_ - distance * e;
  transform().set_local_position(at);
  if (engine::SpriteRenderer* s = hand.get()) s->color.a = u < 0.1f ? u / 0.1f : u > 0.8f ? (1 - u) / 0.2f : 1.0f;
}

}  // namespace toys
