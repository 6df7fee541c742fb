/*
 * Turns one finger's touches and taps on the colour buttons into the slime's motion, colour and
 * sound. Waking hands the button row and a colouring callback to the item collection; starting
 * fits the backdrop and shows the chosen colour. Each frame a ray from the first touch sets two
 * flags, one for squeezing and one for spinning, and the end of the update acts on them. Colour
 * choices pass through the item collection, which answers through the callback set at waking.
 */
#include "toys/slime/slime_toy.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics3d/physics3d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_image.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

// Squelches vary their pitch a little, so that squeeze after squeeze never sounds the same.
constexpr float kSquelchPitchSpread = 0.05f;

}  // namespace

SlimeWireController::SlimeWireController() : items_(kSlimeColorPrefix) {}

// Buttons are taken in child order, because the index of a button is also the index of its colour
// in _colors.
void SlimeWireController::awake() {
  std::vector<engine::Object*> buttons;
  if (engine::Object* row = btn_transform.get())
    for (engine::Transform* child : row->transform().children()) buttons.push_back(&child->object());
  items_.set_buttons(buttons);
  // With no button row, the number of items comes from the colour list instead.
  if (buttons.empty()) items_.set_count(int(_colors.size()));
  items_.set_selector([this](int index) { ApplyColor(index); });
  // Colours 0, 1 and 2 are free.
  items_.SetUp(engine());
  expose("Rewarded", [this] { Rewarded(); });
}

void SlimeWireController::start() {
  engine::Engine& e = engine();
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
  // The backdrop covers the view on any screen shape.
  engine::Camera* cam = engine::Camera::main(e);
  if (engine::Object* bg = bg_sp.get(); bg && cam) {
    const float s = cam->orthographic_size;
    // An orthographic view is twice orthographic_size high. With size 8.5 and aspect 0.5 the view
    // is 17 by 8.5, so the scale is about 0.79 across and 1 up. Each axis scales on its own, so
    // the picture stretches rather than crops.
    bg->transform().set_local_scale({2 * s * cam->aspect() / kSlimeBackdropWidth, 2 * s / kSlimeBackdropHeight, 0});
  }
  if (engine::Object* row = btn_transform.get())
    for (size_t i = 0; i < _colors.size() && i < row->transform().child_count(); ++i)
      if (auto* image = row->transform().child(i)->object().get_component<engine::UiImage>()) image->color = _colors[i];
  items_.ShowBadges(e);
  items_.set_selected_index(selectedIndex);
  ApplyColor(selectedIndex);
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

void SlimeWireController::update() {
  engine::Engine& e = engine();
  // A blocked toy lets go of the slime as a lift would: the parts sink back.
  if (ad_panel_open()) {
    Release();
    return;
  }
  // Comes before the touch checks, so the ball goes on turning with no finger on the screen. At 60
  // frames a second each step is half a degree.
  if (e.service<engine::Prefs>().game().get_int(kRotaterKey) == 1) {
    xrot = kAutoTurnDegreesPerSecond * e.time().delta_time();
    if (engine::Object* r = Rotater_obj.get()) r->transform().rotate({0, xrot, 0}, true);
  }
  const engine::WorldInput& input = scene::touch_input(e);
  if (input.touch_count() == 0) return;
  const engine::Touch& touch = input.get_touch(0);
  engine::Camera* cam = engine::Camera::main(e);
  if (!cam) return;
  const engine::Ray ray = cam->screen_point_to_ray(touch.position);
  auto& physics = e.service<engine::Physics3D>();

  switch (touch.phase) {
    case engine::TouchPhase::began:
      if (const auto hit = physics.raycast(ray, kReach); hit && hit->collider) {
        engine::Object* o = &hit->collider->object();
        obj = o;
        if (startObj.get() != o) startObj = o;
        // The flag stays set until a lift, a blocked toy or a slide onto the spin handle, so one
        // squeeze squelches once.
        if (!isblend) {
          isblend = true;
          SoundFx(slimefx);
        }
      }
      break;
    case engine::TouchPhase::moved:
      // Sliding over a part ends a spin but leaves the squeeze as it was; reaching the handle
      // swaps squeeze for spin. A ray that hits neither changes no flag, so a spin carries on when
      // the finger leaves the handle for empty space.
      if (const auto hit = physics.raycast(ray, kReach); hit && hit->collider) {
        const engine::Object& o = hit->collider->object();
        if (o.compare_tag(kSlimePartTag)) {
          shell::vibrate_if_on(e);
          isRotate = false;
        } else if (o.compare_tag(kSpinHandleTag)) {
          isblend = false;
          isRotate = true;
        }
      }
      break;
    case engine::TouchPhase::stationary:
      // A resting finger stops the spin but keeps the squeeze; only another move over the handle
      // spins again.
      isRotate = false;
      break;
    case engine::TouchPhase::ended:
    case engine::TouchPhase::canceled:
      // A canceled touch lets go as a lift does.
      isRotate = false;
      isblend = false;
      break;
  }
  if (engine::is_down(touch.phase) && isRotate) Spin(touch.position, touch.delta_position);
  if (isblend)
    BlendAll(startObj.get());
  else
    BlendAllDecrease();
}

void SlimeWireController::Spin(engine::Vec2 pointer, engine::Vec2 moved) {
  const engine::Vec3 at(pointer, 0);
  mouseDelta = at - lastMousePosition;
  lastMousePosition = at;
  // The pointer axes of this finger: its movement this frame, as "Mouse X" and "Mouse Y" read it.
  const engine::Vec2 axis = moved * engine::pointer_axis_per_pixel;
  engine::Object* r = Rotater_obj.get();
  if (!r) return;
  // With rotationSpeed 6, one unit of axis.x turns the ball by -3 degrees about the vertical, and
  // one unit of axis.y tips it by 3.
  r->transform().rotate({0, axis.x * -0.5f * rotationSpeed, 0}, true);
  r->transform().rotate({axis.y * 0.5f * rotationSpeed, 0, 0}, true);
}

void SlimeWireController::Release() {
  isRotate = false;
  isblend = false;
  BlendAllDecrease();
}

// Parts are matched by name, not by identity, so parts that share the pressed one's name sink with
// it. With a null `pressed`, every part swells.
void SlimeWireController::BlendAll(const engine::Object* pressed) {
  for (const auto& handle : _rotate_blendShape)
    if (kit::Rotate_Blend* part = handle.get()) {
      if (pressed && part->object().name() == pressed->name())
        part->SizeDecrease();
      else
        part->SizeIncrease();
    }
}

void SlimeWireController::BlendAllDecrease() {
  for (const auto& handle : _rotate_blendShape)
    if (kit::Rotate_Blend* part = handle.get()) part->SizeDecrease();
}

void SlimeWireController::SoundFx(const engine::ClipPtr& clip) {
  engine::AudioSource* source = audiosource.get();
  if (!source || !clip || !shell::sound_on(engine())) return;
  source->set_pitch(engine::Random::range(1 - kSquelchPitchSpread, 1 + kSquelchPitchSpread));
  source->play_one_shot(clip);
}

void SlimeWireController::PopItsSelection(int _index) {
  // selectedIndex is a public field, so it is copied into the collection before the choice and
  // read back afterwards to keep the two in step.
  items_.set_selected_index(selectedIndex);
  items_.Select(engine(), _index);
  selectedIndex = items_.selected_index();
}

void SlimeWireController::Rewarded() {
  items_.set_selected_index(selectedIndex);
  items_.Rewarded(engine());
}

void SlimeWireController::ApplyColor(int index) {
  // An index without a colour leaves both the goo and shown_ as they were.
  if (index < 0 || index >= int(_colors.size())) return;
  shown_ = index;
  if (_m) _m->color = _colors[size_t(index)];
}

// The stored number is the switch itself: update() reads the same key every frame, so no separate
// flag needs to be kept in step.
void SlimeWireController::StartRot() {
  engine::PrefStore& prefs = engine().service<engine::Prefs>().game();
  if (prefs.get_int(kRotaterKey) == 1) {
    prefs.set_int(kRotaterKey, 0);
    return;
  }
  if (engine::Object* r = Rotater_obj.get()) xrot = r->transform().euler_angles().y;
  prefs.set_int(kRotaterKey, 1);
}

}  // namespace toys
