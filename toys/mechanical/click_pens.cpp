/*
 * Runs the click pens from touch to sound. update() casts a ray from a new touch, and a hit on a
 * pen starts the click tweens; when the button's tween completes, clicked_on() or clicked_off()
 * flips ispressed, counts and plays the sound. That flag then decides whether dragging also
 * writes, which fade_writing() turns into volume. Choosing a pen goes through the item collection,
 * which calls back into Spawn() to swap the current pen.
 */
#include "toys/mechanical/click_pens.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/haptics/haptics.h"
#include "engine/input/input.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/trail_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/counter_text.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

// A time of 0 also clears the points already drawn, so the trail vanishes at once instead of
// fading out.
void set_trail_time(Pen* pen, float seconds) {
  if (!pen) return;
  if (engine::TrailRenderer* t = pen->trail.get()) {
    t->time = seconds;
    if (seconds <= 0) t->clear();
  }
}

}  // namespace

// Spawn() hides pens by deactivating them; clearing here keeps an old trail from reappearing with
// the pen.
void Pen::on_disable() {
  set_trail_time(this, 0);
}

PenController::PenController() : items_(kPensPrefix) {}

void PenController::awake() {
  // The first pen is always free.
  items_.SetUp(engine());
}

void PenController::start() {
  if (engine::Object* bg = bg_sp.get()) {
    if (const engine::Camera* cam = engine::Camera::main(engine())) {
      const auto& device = engine().service<engine::Device>();
      // The height is kept at 1 or more because it divides below.
      const float w = float(device.screen_width()), h = float(std::max(1, device.screen_height()));
      const float s = cam->orthographic_size;
      // 2 * s is the view's height and w / h turns it into the width. With s = 5 on a 1080 x 1920
      // screen that is 5.625 by 10, giving scales of about 0.526 and 0.588.
      bg->transform().set_local_scale({2 * s * w / h / 10.7f, 2 * s / 17.0f, 0});
    }
  }
  std::vector<engine::Object*> buttons;
  for (const auto& b : selectionbtns) buttons.push_back(b.get());
  items_.set_buttons(buttons);
  // With no buttons to count, the number of items comes from the pens.
  if (buttons.empty()) items_.set_count(int(pens.size()));
  // Must be set before a pen is picked, as it is how the collection's choice reaches the scene.
  // Capturing this is fine while items_ is a member and lives no longer than the controller.
  items_.set_selector([this](int index) { Spawn(index); });
  items_.ShowBadges(engine());
  Spawn(0);
  show_count();
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

void PenController::update() {
  Pen* pen = currentPen.get();
  // An open ad panel stops touches and the trail but leaves ispressed alone, and the writing sound
  // still gets its fade.
  if (ad_panel_open()) {
    set_trail_time(pen, 0);
    isRotation = false;
    fade_writing();
    return;
  }
  // Brings the trail back after the panel closes, if the tip is still out.
  if (pen && ispressed)
    if (engine::TrailRenderer* t = pen->trail.get(); t && t->time == 0) t->time = kTrailSeconds;

  engine::Engine& e = engine();
  const engine::WorldInput& input = scene::touch_input(e);
  engine::Vec2 turn{0.0f};
  if (input.touch_count() > 0) {
    const engine::Touch& t = input.get_touch(0);
    if (t.phase == engine::TouchPhase::began) {
      if (const engine::Camera* cam = engine::Camera::main(e)) {
        const auto hit = e.service<engine::Physics3D>().raycast(cam->screen_point_to_ray(t.position));
        if (hit && hit->collider && hit->collider->object().compare_tag(kPenTag) && pen) {
          if (engine::Object* fx = pen->hitfx.get(); fx && !fx->active_self()) fx->set_active(true);
          click(*pen);
        }
      }
    }
    // Any drag turns the pen, but only one with the tip out counts as writing. A finger held still
    // ends it, so the sound fades.
    if (t.phase == engine::TouchPhase::moved) {
      if (ispressed) isRotation = true;
      turn = t.delta_position * engine::pointer_axis_per_pixel;
    } else {
      isRotation = false;
    }
  } else {
    isRotation = false;
  }

  // The pen turns with the pointer, clicked on or off.
  if (pen && (turn.x != 0 || turn.y != 0))
    if (engine::Object* body = pen->penObj.get()) {
      engine::Transform& tr = body->transform();
      const engine::Quat about_up = engine::angle_axis(turn.x * -0.5f * rotationSpeed, engine::Vec3(0, 1, 0));
      const engine::Quat about_right = engine::angle_axis(turn.y * 0.5f * rotationSpeed, engine::Vec3(1, 0, 0));
      // Multiplying from the left turns about the world's axes, whatever way the pen already
      // faces. At speed 60, one unit of sideways movement is -30 degrees about the up axis.
      tr.set_rotation(about_right * about_up * tr.rotation());
    }
  fade_writing();
}

void PenController::fade_writing() {
  engine::AudioSource* src = penWriting_fx.get();
  if (!src || !shell::sound_on(engine())) return;
  // Scaled by frame time: from silence to 0.25 at 1.2 a second takes about 0.21 seconds.
  const float step = kWritingFade * engine().time().delta_time();
  const float v = src->volume();
  if (isRotation) {
    if (v < kWritingLoudest) src->set_volume(v + step);
  } else {
    src->set_volume(std::max(0.0f, v - step));
  }
}

void PenController::click(Pen& pen) {
  auto& tw = engine().service<engine::Tweens>();
  engine::Object* top = pen.top.get();
  engine::Object* nib = pen.nib.get();
  const engine::Handle<PenController> self(this);
  // The state flips when the button's tween completes, not at the tap.
  const bool turning_on = !ispressed;
  if (nib)
    tw.local_move_z(nib, turning_on ? pen.nib_max : pen.nib_min, kClickSeconds).set_ease(engine::Ease::InOutBack);
  // The button's tween carries the completion, so a pen without a button moves its tip but changes
  // neither state nor count.
  if (!top) return;
  tw.local_move_z(top, turning_on ? pen.top_min : pen.top_max, kClickSeconds)
      .set_ease(engine::Ease::InOutBack)
      .on_complete([self, turning_on] {
        if (PenController* c = self.get()) turning_on ? c->clicked_on() : c->clicked_off();
      });
}

void PenController::clicked_on() {
  ispressed = true;
  ++count;
  show_count();
  SoundFx(on_fx);
  shell::vibrate_if_on(engine());
  if (Pen* pen = currentPen.get())
    if (engine::TrailRenderer* t = pen->trail.get()) {
      t->object().set_active(true);
      // Undoes the zero scale left by clicked_off().
      t->transform().set_local_scale(engine::Vec3(1));
      t->time = kTrailSeconds;
    }
}

void PenController::clicked_off() {
  if (Pen* pen = currentPen.get()) {
    set_trail_time(pen, 0);
    if (engine::TrailRenderer* t = pen->trail.get()) t->transform().set_local_scale(engine::Vec3(0));
  }
  shell::vibrate_if_on(engine());
  ispressed = false;
  // Cleared here so the writing sound starts to fade with the tip in.
  isRotation = false;
  ++count;
  show_count();
  SoundFx(off_fx);
}

void PenController::show_count() {
  if (engine::Text* t = counttxt.get()) t->text = scene::two_digits(count);
}

void PenController::SoundFx(const engine::ClipPtr& clip) {
  engine::AudioSource* src = audioSource.get();
  if (src && clip && shell::sound_on(engine())) src->play_one_shot(clip);
}

void PenController::stop_clicks() {
  Pen* pen = currentPen.get();
  if (!pen) return;
  auto& tw = engine().service<engine::Tweens>();
  // Killed, not completed: a completion would count a click and set the
  // pressed state for a pen that is being put away.
  if (engine::Object* top = pen->top.get()) tw.kill_target(top);
  if (engine::Object* nib = pen->nib.get()) tw.kill_target(nib);
}

void PenController::SelectPen(int index) {
  // Has to come first, while currentPen is still the pen being put away: Select() may lead to
  // Spawn(), which replaces it.
  stop_clicks();
  ispressed = false;
  set_trail_time(currentPen.get(), 0);
  isRotation = false;
  selectindex = index;
  items_.Select(engine(), index);
}

void PenController::OnReward() {
  // Restores the pen that was asked for, remembered by SelectPen(), before the reward is applied
  // to the selection.
  items_.set_selected_index(selectindex);
  items_.Rewarded(engine());
}

// An index out of range, such as -1, hides every pen and leaves currentPen empty, which the other
// methods test for.
void PenController::Spawn(int index) {
  for (size_t i = 0; i < pens.size(); ++i)
    if (engine::Object* o = pens[i].get()) o->set_active(int(i) == index);
  currentPen.reset();
  if (index < 0 || index >= int(pens.size())) return;
  if (engine::Object* o = pens[size_t(index)].get()) currentPen = o->get_component<Pen>();
}

// Reads the objects' active flags rather than currentPen, so it also answers for a pen object that
// has no Pen component.
int PenController::shown_index() const {
  for (size_t i = 0; i < pens.size(); ++i)
    if (const engine::Object* o = pens[i].get(); o && o->active_self()) return int(i);
  return -1;
}

}  // namespace toys
