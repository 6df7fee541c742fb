/*
 * Covers turning a spinner by finger, its whirring sound, the choice of spinner and dragging an
 * object about. MakeSpinner follows the pointer while held and turns the release into a torque on
 * its body. RotateViaMouseXY judges from the body's speed and shown angle whether it is turning
 * and fades the sound to match. SpinnerManager keeps the wanted index and lets its item list call
 * back to switch the visible object. The ad panel blocks new grabs and drags while it is open.
 */
#include "toys/mechanical/fidget_spinners.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "kit/fence_sound_manager.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/drag_home.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

// The pointer's world point on the spinners' plane, z = 0.
engine::Vec3 pointer_at_z0(engine::Engine& e, engine::Vec2 screen) {
  engine::Vec3 p = scene::pointer_on_plane(e, screen, engine::Vec3(0.0f));
  p.z = 0;
  return p;
}

float degrees_of(engine::Vec2 v) {
  return std::atan2(v.y, v.x) * 180.0f / 3.14159265358979f;
}

}  // namespace

// --- MakeSpinner ---

float MakeSpinner::flick_torque(engine::Vec3 d) const {
  const float length = std::sqrt(d.x * d.x + d.y * d.y);
  const float magnitude = std::min(length * spinForceMultiplier, maxSpinSpeed);
  // Only the sideways part of the drag picks the direction, though the full length sets the
  // strength: right is positive, while left or straight up and down is negative.
  return d.x > 0 ? magnitude : -magnitude;
}

void MakeSpinner::update() {
  // The hold is dropped without a Flick, so an ad opening in mid-drag adds no torque.
  if (ad_panel_open()) {
    isDragging = false;
    return;
  }
  engine::Engine& e = engine();
  const engine::Camera* cam = engine::Camera::main(e);
  if (!cam) return;
  const engine::WorldInput& input = scene::touch_input(e);
  const engine::Vec2 screen = input.mouse_position();
  const engine::Vec3 centre = transform().position();
  engine::Rigidbody2D* body = rb.get();

  if (input.mouse_button_down(0)) {
    const auto hit = e.service<engine::Physics2D>().ray_intersection(cam->screen_point_to_ray(screen));
    // Each spinner checks the pointer for itself, so a press counts only when the ray's hit is on
    // this very object.
    if (hit && hit->collider && &hit->collider->object() == &object()) {
      const engine::Vec3 p = pointer_at_z0(e, screen);
      // The angle the spinner shows is read before the body is reset, so the
      // grab keeps it where it is under the finger.
      const float shown_angle = transform().euler_angles().z;
      if (body) {
        body->set_rotation(0);
        body->set_angular_velocity(0);
      }
      startDragPosition = p;
      // The gap between the pointer's angle and the spinner's. Pressing at 90 degrees on a spinner
      // showing 30 stores 60; moving to 120 then gives 120 - 60 = 60, so the spinner turns by the
      // same 30 as the finger and does not jump on the grab.
      initialAngleOffset = degrees_of(engine::Vec2(p - centre)) - shown_angle;
      isDragging = true;
    }
  }
  if (input.mouse_button_up(0)) {
    isDragging = false;
    endDragPosition = pointer_at_z0(e, screen);
    Flick();
  }
  if (isDragging) {
    const engine::Vec3 p = pointer_at_z0(e, screen);
    const float z = degrees_of(engine::Vec2(p - centre)) - initialAngleOffset;
    if (body)
      body->set_rotation(z);
    else
      transform().set_euler_angles({0, 0, z});
  }
}

void MakeSpinner::Flick() {
  ++release_count_;
  const engine::Vec3 d = endDragPosition - startDragPosition;
  // A release without movement is still counted but gives no torque. The test is needed because
  // flick_torque has no neutral direction.
  last_torque_ = d.x == 0 && d.y == 0 ? 0.0f : flick_torque(d);
  if (last_torque_ != 0)
    if (engine::Rigidbody2D* body = rb.get()) body->add_torque(last_torque_);
}

// --- RotateViaMouseXY ---

void RotateViaMouseXY::start() {
  rb = get_component<engine::Rigidbody2D>();
  bgMusic = get_component<engine::AudioSource>();
  angle = transform().euler_angles().z;
}

void RotateViaMouseXY::update() {
  if (ad_panel_open()) {
    isLoop = false;
    return;
  }
  const engine::Rigidbody2D* body = rb.get();
  // Decided anew each frame from the body's speed. The delayed check below can still set it to
  // true when the angle has changed, which catches turning by hand, where the angle is set
  // directly.
  isLoop = body && std::abs(body->angular_velocity()) >= kSpinningSpeed;
  start_routine(CheckAngle());
}

engine::Routine RotateViaMouseXY::CheckAngle() {
  co_await engine::WaitSeconds{0.02f};
  const float now = transform().euler_angles().z;
  if (now != angle) {
    angle = now;
    isLoop = true;
  }
}

void RotateViaMouseXY::late_update() {
  fade_step();
}

void RotateViaMouseXY::on_disable() {
  isLoop = false;
  fade_step();
}

void RotateViaMouseXY::fade_step() {
  engine::AudioSource* source = bgMusic.get();
  // With sound off the volume stays where it was and does not fade.
  if (!source || !shell::sound_on(engine())) return;
  // Scaled by the frame time, so a fade lasts equally long at any frame rate; the clamps below
  // stop it overshooting.
  const float step = kFadeRate * engine().time().delta_time();
  const float v = source->volume();
  if (isLoop) {
    if (v < kLoudest) source->set_volume(std::min(v + step, kLoudest));
  } else {
    source->set_volume(std::max(v - step, 0.0f));
  }
}

// --- SpinnerManager ---

SpinnerManager::SpinnerManager() : items_("Fidgets") {}

void SpinnerManager::awake() {
  // The first spinner is always free.
  items_.SetUp(engine());
}

void SpinnerManager::sync_buttons() {
  std::vector<engine::Object*> buttons;
  for (const auto& b : btns) buttons.push_back(b.get());
  items_.set_buttons(buttons);
  // With no buttons to count, the number of items comes from the spinners themselves.
  if (buttons.empty()) items_.set_count(int(Spinners.size()));
  // The callback ignores the index it is given and FidgetChange reads _index, so _index must be
  // set before a selection is made.
  items_.set_selector([this](int) { FidgetChange(); });
}

void SpinnerManager::start() {
  // The buttons and the selector must be in place before the badges are shown and the first
  // spinner is selected.
  sync_buttons();
  items_.ShowBadges(engine());
  changeSpinners(0);
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

void SpinnerManager::changeSpinners(int index) {
  _index = index;
  // Lets a selection arrive before start has run, when the list is still empty.
  if (items_.count() == 0) sync_buttons();
  items_.Select(engine(), index);
}

void SpinnerManager::Rewarded() {
  // Puts the list back on the spinner last asked for before the reward is passed on.
  items_.set_selected_index(_index);
  items_.Rewarded(engine());
}

void SpinnerManager::FidgetChange() {
  for (const auto& s : Spinners)
    if (engine::Object* o = s.get()) o->set_active(false);
  // Checked after everything has been hidden, so an index out of range leaves no spinner on show.
  if (_index < 0 || _index >= int(Spinners.size())) return;
  if (engine::Object* o = Spinners[size_t(_index)].get()) o->set_active(true);
}

engine::Object* SpinnerManager::shown() const {
  const int i = shown_index();
  return i < 0 ? nullptr : Spinners[size_t(i)].get();
}

int SpinnerManager::shown_index() const {
  // Reads the objects' own active flags instead of _index, so it reports what is really on show;
  // the first active one wins, and -1 means none.
  for (size_t i = 0; i < Spinners.size(); ++i)
    if (const engine::Object* o = Spinners[i].get(); o && o->active_self()) return int(i);
  return -1;
}

// --- SpinnerDrag ---

engine::Vec3 SpinnerDrag::pointer_world(engine::Vec2 screen) const {
  const engine::Camera* cam = engine::Camera::main(engine());
  return cam ? cam->screen_to_world(engine::Vec3(screen, screenPoint.z)) : engine::Vec3(screen, screenPoint.z);
}

void SpinnerDrag::_rem_event_function() {
  ActionMoveEvent.invoke();
}

void SpinnerDrag::on_pointer_down(const engine::PointerEvent& e) {
  if (!ad_panel_open()) {
    // The gap between the object and the pointer, added back on each drag, so the object does not
    // jump to centre itself under the finger.
    offset = transform().position() - pointer_world(e.screen_position);
    ActionDownEvent.invoke();
    // Saved after the down event, so changes its listeners make to the position or scale are
    // included.
    old_position = transform().position();
    old_scale = transform().local_scale();
    if (kit::FenceSoundManager* s = fSound.get()) s->rollerPlay();
    return;
  }
  // Reached only with the ad panel open: the press then switches off the box collider and stops
  // the rolling sound, provided returning is allowed.
  if (!is_allowed_to_return) return;
  if (auto* box = get_component<engine::BoxCollider2D>()) box->set_enabled(false);
  if (kit::FenceSoundManager* s = fSound.get())
    if (engine::AudioSource* roller = s->rollerSource.get()) roller->stop();
}

void SpinnerDrag::on_pointer_drag(const engine::PointerEvent& e) {
  if (ad_panel_open()) return;
  transform().set_position(pointer_world(e.screen_position) + offset);
  ActionMoveEvent.invoke();
}

void SpinnerDrag::on_pointer_up(const engine::PointerEvent& /*e*/) {
  // Sent even while the ad panel is open, unlike the down and move events, so listeners still
  // learn that the press has ended.
  ActionUpEvent.invoke();
}

}  // namespace toys
