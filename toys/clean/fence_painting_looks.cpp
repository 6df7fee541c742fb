/*
 * Compares the manager's count with the last one seen in each late update, then plays a chime and
 * pops the label when it has changed. A second component wraps a strip's children round as they
 * pass its left edge.
 */
#include "toys/clean/fence_painting_looks.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "shell/switches.h"

namespace toys {

void FenceLooks::late_update() {
  const FenceManager* m = manager.get();
  if (!m || m->count == seen_count_) return;
  seen_count_ = m->count;
  engine::AudioSource* source = effects.get();
  if (source && metre && shell::sound_on(engine())) source->play_one_shot(metre);
  if (engine::Text* label = m->text.get()) {
    auto& tweens = engine().service<engine::Tweens>();
    engine::Object& o = label->object();
    // An unfinished pop is dropped first, or two tweens would drive the scale together.
    tweens.kill_target(&o);
    o.transform().set_local_scale(engine::Vec3(1.35f));
    tweens.scale(&o, engine::Vec3(1), 0.35f).set_ease(engine::Ease::OutElastic);
  }
}

void StripRecycle::late_update() {
  const size_t n = transform().child_count();
  for (size_t i = 0; i < n; ++i) {
    engine::Transform* child = transform().child(i);
    if (child->position().x >= leftEdge) continue;
    engine::Vec3 at = child->local_position();
    // Six children 400 apart move on by 2400, so the spacing survives.
    at.x += spacing * float(n);
    child->set_local_position(at);
  }
}

}  // namespace toys
