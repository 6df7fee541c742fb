/*
 * Animates a bubble while it is in play and its burst once it appears; the wobble works every
 * frame, the burst through tweens set up in start.
 */
#include "toys/pop/rising_bubbles_looks.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "toys/pop/rising_bubbles.h"

namespace toys {

void BubbleWobble::start() {
  bubble_ = get_component<BubbleClick>();
  base_scale_ = transform().local_scale();
  phase_ = engine::Random::range(0.0f, 6.28f);
  speed_ = engine::Random::range(1.4f, 2.2f);
}

void BubbleWobble::update() {
  const BubbleClick* b = bubble_.get();
  // A resting bubble is left where it waits.
  if (!b || !b->InPlay()) return;
  const float base_x = b->orignanlPos.x;
  const float t = float(engine().time().time()) * speed_ + phase_;
  engine::Transform& tr = transform();
  engine::Vec3 at = tr.position();
  // Replaces x alone, so the sway doesn't disturb the rise.
  at.x = base_x + kSway * std::sin(t * 0.6f);
  tr.set_position(at);
  const float s = kSquash * std::sin(t * 2.3f);
  // Computed from the starting scale, so the squash doesn't build up over frames; at its peak the
  // bubble is 1.04 wide and 0.96 tall.
  tr.set_local_scale(base_scale_ * engine::Vec3(1 + s, 1 - s, 1));
}

void BubbleBurst::start() {
  engine::Engine& e = engine();
  auto& tweens = e.service<engine::Tweens>();
  const engine::Vec3 full = transform().local_scale();
  transform().set_local_scale(full * 0.7f);
  tweens.scale(&object(), full * 1.35f, kSeconds).set_ease(engine::Ease::OutQuad);
  if (auto* r = get_component<engine::SpriteRenderer>()) {
    // The tween's callbacks check this handle because the renderer may be gone before the fade
    // ends.
    const engine::Handle<engine::SpriteRenderer> h(r);
    tweens
        .fade([h] { return h ? engine::Vec4(h->color) : engine::Vec4(0); },
              [h](const engine::Vec4& c) {
                if (h) h->color = engine::Color(c);
              },
              0, kSeconds)
        .set_target(r);
  }
  // Slightly later than the tweens, so they can finish first.
  e.destroy(&object(), kSeconds + 0.05f);
}

}  // namespace toys
