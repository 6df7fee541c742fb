/*
 * Turns a spinner's motion into picture, sound and haptics once a frame. SpinnerLook first
 * compares the drag flag and release count with those it saw last, which may start a squash or a
 * sound, then eases the scale, then draws the blur from the body's angular velocity. Its progress
 * values live between frames and restart on enabling. SpeedReadout works apart from it, pairing
 * its bodies with the manager's spinners by index.
 */
#include "toys/mechanical/fidget_spinners_looks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/haptics/haptics.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"
#include "shell/switches.h"
#include "toys/mechanical/fidget_spinners.h"

namespace toys {

namespace {

float smoothstep(float lo, float hi, float x) {
  const float t = std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Out-back: overshoots a little, then settles at 1.
float out_back(float t) {
  // Climbs from 0 to a peak of 1.1 near t = 0.58, so the pop-in reaches a scale of 0.7 + 0.33 =
  // 1.03 before settling.
  constexpr float c1 = 1.70158f, c3 = c1 + 1;
  const float u = t - 1;
  return 1 + c3 * u * u * u + c1 * u * u;
}

}  // namespace

void SpinnerLook::on_enable() {
  pop_ = 0;
  squash_ = 0;
  was_dragging_ = false;
  // Releases made before this moment count as seen, so enabling does not answer an old flick with
  // a whoosh.
  if (MakeSpinner* s = spinner.get()) releases_seen_ = s->release_count();
}

void SpinnerLook::late_update() {
  // Comes before the scaling so that a grab squashes in the same frame.
  feel();
  const float dt = engine().time().delta_time();
  pop_ = std::min(1.0f, pop_ + dt / 0.35f);
  squash_ = std::max(0.0f, squash_ - dt / 0.18f);
  if (engine::Object* v = visual.get()) {
    const float s = (0.7f + 0.3f * out_back(pop_)) * (1 - 0.06f * squash_);
    v->transform().set_local_scale(engine::Vec3(s, s, 1));
  }
  const engine::Rigidbody2D* b = body.get();
  draw_speed(b ? b->angular_velocity() : 0.0f);
}

void SpinnerLook::feel() {
  MakeSpinner* s = spinner.get();
  if (!s) return;
  engine::Engine& e = engine();
  if (s->isDragging && !was_dragging_) {
    squash_ = 1;
    play(grab_clicks, 0.9f);
    if (shell::vibration_on(e)) e.service<engine::Haptics>().haptic(engine::HapticKind::light_impact);
  }
  was_dragging_ = s->isDragging;
  // A changed count reveals a release even if the drag flag was never seen set; several between
  // two frames get one answer.
  if (s->release_count() != releases_seen_) {
    releases_seen_ = s->release_count();
    if (std::abs(s->last_torque()) >= kStrongFlick) {
      // A torque of 40 gives 0.27, raised to 0.4; 90 gives 0.6; from 150 on the volume is full.
      play(flick_whooshes, std::clamp(std::abs(s->last_torque()) / 150.0f, 0.4f, 1.0f));
      if (shell::vibration_on(e)) e.service<engine::Haptics>().haptic(engine::HapticKind::medium_impact);
    }
  }
}

void SpinnerLook::play(const std::vector<engine::ClipPtr>& clips, float volume) {
  engine::AudioSource* source = sfx.get();
  if (clips.empty() || !source || !source->is_active_and_enabled() || !shell::sound_on(engine())) return;
  source->play_one_shot(clips[size_t(engine::Random::range(0, int(clips.size())))], volume);
}

void SpinnerLook::draw_speed(float w) {
  const float speed = std::abs(w);
  // Fast: the body melts into its averaged disc; in between, ghosts trail it.
  const float disc = 0.92f * smoothstep(300, 1500, speed);
  // At 900 degrees a second disc is 0.46 and trail 0.4 * 0.54 = 0.216.
  const float trail = 0.4f * smoothstep(90, 400, speed) * (1 - disc);
  if (auto* f = face.get()) f->color.a = 1 - 0.75f * disc;
  if (auto* bl = blur.get()) {
    bl->color.a = disc;
    bl->enabled = disc > 0.01f;
  }
  // The floor of 1/120 s keeps the ghosts apart at high frame rates, and the sign of w keeps them
  // behind the turn in either direction.
  const float frame_turn = w * std::max(engine().time().delta_time(), 1.0f / 120.0f);
  for (size_t i = 0; i < ghosts.size(); ++i) {
    auto* g = ghosts[i].get();
    if (!g) continue;
    g->enabled = trail > 0.01f;
    g->color.a = trail * (1 - 0.35f * float(i));
    // At 600 degrees a second and 1/60 s the frame turns 10 degrees, so two ghosts sit 3.3 and 6.7
    // degrees back.
    const float back = -frame_turn * float(i + 1) / float(ghosts.size() + 1);
    g->transform().set_local_euler_angles({0, 0, back});
  }
  // The shadow stays below and the cap's light stays at the upper left.
  const engine::Vec3 centre = transform().position();
  // Setting world values here and for the cap undoes the turn they inherit from the spinning root.
  if (auto* sh = shadow.get()) sh->transform().set_position(centre + shadow_offset);
  if (auto* c = cap.get()) c->transform().set_rotation(engine::Quat(1, 0, 0, 0));
  if (engine::AudioSource* loop = whirr.get()) loop->set_pitch(0.7f + 0.6f * smoothstep(0, 2400, speed));
}

void SpeedReadout::late_update() {
  engine::Text* t = label.get();
  const SpinnerManager* m = manager.get();
  if (!t || !m) return;
  since_ += engine().time().delta_time();
  if (since_ < 0.1f) return;
  since_ = 0;
  const engine::Rigidbody2D* body = nullptr;
  for (size_t i = 0; i < bodies.size() && i < m->Spinners.size(); ++i)
    if (const engine::Object* o = m->Spinners[i].get(); o && o->active_self()) body = bodies[i].get();
  // Degrees a second over 6 are turns a minute: 1000 gives 166.7, shown as 170.
  const int rpm = body ? int(std::round(std::abs(body->angular_velocity()) / 6.0f / 10.0f)) * 10 : 0;
  if (rpm == shown_rpm_) return;
  shown_rpm_ = rpm;
  t->text = std::to_string(rpm) + " RPM";
}

}  // namespace toys
