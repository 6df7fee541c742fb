#include "toys/clean/mirror_cleaning_looks.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "shell/switches.h"

namespace toys {

namespace {
constexpr float kShineSeconds = 0.9f;
}

void MirrorGrime::start() {
  kit::EraseMask* mask = grime.get();
  kit::EraseProgress* p = progress.get();
  if (!mask || !p) return;
  mask->FillInstantly();
  p->AttachOnProgress(object(), [this](float left) { on_progress(left); });
  if (engine::SpriteRenderer* s = shine.get()) s->enabled = false;
}

void MirrorGrime::on_destroy() {
  if (kit::EraseProgress* p = progress.get()) p->DetachOnProgress(object());
}

void MirrorGrime::on_progress(float left) {
  left_ = left;
  if (clean_ || left > cleanAt) return;
  clean_ = true;
  if (kit::EraseMask* mask = grime.get()) {
    mask->ClearInstantly();
    mask->InputEnabled = false;
  }
  if (engine::ParticleSystem* ps = sparkles.get()) ps->emit(36);
  if (engine::AudioSource* a = chime.get()) shell::play_if_sound_on(engine(), a);
  if (engine::SpriteRenderer* s = shine.get()) s->enabled = true;
  shine_t_ = 0;
}

// The shine: a bright band that sweeps across the glass once, fading in and out.
void MirrorGrime::update() {
  if (shine_t_ < 0) return;
  engine::SpriteRenderer* s = shine.get();
  shine_t_ += engine().time().delta_time();
  const float t = std::min(1.0f, shine_t_ / kShineSeconds);
  if (s) {
    auto& tr = s->transform();
    engine::Vec3 at = tr.local_position();
    at.x = -3.2f + 6.4f * t;
    tr.set_local_position(at);
    s->color.a = std::sin(t * 3.14159265f) * 0.85f;
  }
  if (t >= 1) {
    shine_t_ = -1;
    if (s) s->enabled = false;
  }
}

}  // namespace toys
