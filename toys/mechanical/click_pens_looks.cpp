/*
 * Two behaviours that watch the PenController in late_update and change only looks. One lays the
 * shadow sprite under the pen on show; the other compares the click count with the last one it saw
 * and runs a short swell on the pen and the counter.
 */
#include "toys/mechanical/click_pens_looks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"

namespace toys {

void PenShadow::late_update() {
  engine::SpriteRenderer* s = shadow.get();
  const PenController* c = controller.get();
  const Pen* pen = c ? c->currentPen.get() : nullptr;
  const engine::Object* body = pen ? pen->penObj.get() : nullptr;
  if (!s) return;
  if (!body) {
    s->enabled = false;
    return;
  }
  s->enabled = true;
  const engine::Transform& t = body->transform();
  const engine::Vec3 axis = t.rotation() * engine::Vec3(0, 0, 1);
  // Flattened onto the paper: the nearer the pen points at the camera, the shorter its shadow.
  const engine::Vec2 flat = engine::Vec2(axis) * half_length;
  // A pen flat to the paper gives 2 * 5.2 + 1.1 = 11.5 with the default sizes; one pointing
  // straight at the camera gives just the width, 1.1.
  const float length = std::max(width, 2 * glm::length(flat) + width);
  const float angle = std::atan2(flat.y, flat.x) * 180 / std::numbers::pi_v<float>;
  const engine::Vec3 centre = t.position();
  engine::Transform& st = s->transform();
  st.set_position({centre.x + offset.x, centre.y + offset.y, st.position().z});
  st.set_euler_angles({0, 0, angle});
  st.set_local_scale({length, width, 1});
}

void PenClickSnap::late_update() {
  const PenController* c = controller.get();
  if (!c) return;
  // A click during a snap starts it again from the beginning; t_ at 1 means idle.
  if (c->count != counted_) {
    counted_ = c->count;
    t_ = 0;
  }
  if (t_ >= 1) return;
  // Clamping to 1 makes the last step land on sin(pi), about 0, which brings the scales back to 1.
  t_ = std::min(1.0f, t_ + engine().time().delta_time() / seconds);
  const float bump = std::sin(t_ * std::numbers::pi_v<float>);
  if (const Pen* pen = c->currentPen.get())
    if (engine::Object* body = pen->penObj.get()) body->transform().set_local_scale(engine::Vec3(1 + pen_swell * bump));
  if (engine::Object* o = counter.get())
    o->transform().set_local_scale(engine::Vec3(1 + counter_swell * bump, 1 + counter_swell * bump, 1));
}

}  // namespace toys
