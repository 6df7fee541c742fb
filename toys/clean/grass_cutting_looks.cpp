/*
 * Compares the manager's lawn count with the last one seen, frame by frame, and answers a change
 * with a chime and a restarted afterglow fade.
 */
#include "toys/clean/grass_cutting_looks.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_renderer.h"
#include "shell/switches.h"

namespace toys {

void GrassCutLooks::late_update() {
  const GrassCutManager* m = manager.get();
  engine::SpriteRenderer* glow = afterglow.get();
  if (!m) return;
  if (m->lawns != seen_lawns_) {
    seen_lawns_ = m->lawns;
    fade_left_ = fadeSeconds;
    engine::AudioSource* source = effects.get();
    if (source && chime && shell::sound_on(engine())) source->play_one_shot(chime);
  }
  if (!glow) return;
  if (fade_left_ > 0) fade_left_ = std::max(0.0f, fade_left_ - engine().time().delta_time());
  // A zero fadeSeconds gives 0 without dividing; squaring then turns half the time left into an
  // alpha of 0.25.
  const float a = fadeSeconds > 0 ? fade_left_ / fadeSeconds : 0;
  glow->enabled = a > 0;
  glow->color.a = a * a;
}

}  // namespace toys
