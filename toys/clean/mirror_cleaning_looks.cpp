/*
 * Plays a mirror's payoff once its grime is nearly gone, and moves the cloth with the finger.
 * Progress reports set clean_ and start shine_t_, which update() then advances frame by frame. The
 * cloth shares no state with this and reads the touch input itself.
 */
#include "toys/clean/mirror_cleaning_looks.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {
constexpr float kShineSeconds = 0.9f;
}

void MirrorGrime::start() {
  kit::EraseMask* mask = grime.get();
  kit::EraseProgress* p = progress.get();
  if (!mask || !p) return;
  mask->FillInstantly();
  // The listener holds a plain this, so on_destroy() must detach it under the same key, object().
  p->AttachOnProgress(object(), [this](float left) { on_progress(left); });
  if (engine::SpriteRenderer* s = shine.get()) s->enabled = false;
}

void MirrorGrime::on_destroy() {
  if (kit::EraseProgress* p = progress.get()) p->DetachOnProgress(object());
}

void MirrorGrime::on_progress(float left) {
  left_ = left;
  if (clean_ || left > cleanAt) return;
  // Set before the mask is cleared, so a report raised by the clearing stops at the check above
  // and the payoff runs once.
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
    // Halfway, t = 0.5 puts the band at x 0 with alpha 0.85; at either end alpha is about 0.
    at.x = -3.2f + 6.4f * t;
    tr.set_local_position(at);
    s->color.a = std::sin(t * 3.14159265f) * 0.85f;
  }
  if (t >= 1) {
    shine_t_ = -1;
    if (s) s->enabled = false;
  }
}

void WipeCloth::update() {
  engine::SpriteRenderer* s = cloth.get();
  if (!s) return;
  const engine::WorldInput& in = scene::touch_input(engine());
  engine::Camera* cam = engine::Camera::main(engine());
  if (!cam || ad_panel_open() || in.touch_count() == 0 || !engine::is_down(in.get_touch(0).phase)) {
    s->enabled = false;
    lean_ = 0;
    return;
  }
  const engine::Touch& t = in.get_touch(0);
  // The depth is the camera's distance to the plane z = 0: a camera at z -10 gives 10.
  engine::Vec3 at = cam->screen_to_world(engine::Vec3(t.position, -cam->transform().position().z));
  at.z = -0.5f;
  s->transform().set_position(at);
  // Lean with the stroke's sideways speed, eased.
  const float target = std::clamp(-t.delta_position.x * 0.6f, -18.0f, 18.0f);
  // Eased per frame: from 0 towards 18 it goes 5.4, then 9.18.
  lean_ += (target - lean_) * 0.3f;
  s->transform().set_local_euler_angles({0, 0, lean_});
  const float squash = std::min(0.12f, glm::length(t.delta_position) * 0.004f);
  s->transform().set_local_scale({1 + squash, 1 - squash, 1});
  s->enabled = true;
}

}  // namespace toys
