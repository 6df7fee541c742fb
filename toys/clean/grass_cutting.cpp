/*
 * Runs the mower from press to renewal. Each update reads the touch, moves and turns the mower
 * while it is dragged, and ends by setting whether the mask may mow. The mask reports its progress
 * back through a callback, and reaching the done share fills the mask, lets go of the mower and
 * clears the mask for the next lawn. A separate component works out the limits of the mower's
 * travel from the camera.
 */
#include "toys/clean/grass_cutting.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "kit/erase_mask.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// Limits that crossed (a camera too small for the margins) are put in order first.
float clamp_between(float v, float a, float b) {
  // std::clamp is undefined when its low limit exceeds the high one; sorted, limits of 5 and 1
  // hold a value of 7 at 5.
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

}  // namespace

void BladeSpin::update() {
  if (!playing) return;
  engine::Vec3 e = transform().local_euler_angles();
  // The default -1440 is four turns a second, or -24 degrees a frame at 60 frames a second. The
  // remainder keeps the angle from growing without bound and losing precision.
  e.z = std::fmod(e.z + degreesPerSecond * engine().time().delta_time(), 360.0f);
  transform().set_local_euler_angles(e);
}

// --- GrassCutManager ---

void GrassCutManager::start() {
  if (engine::Object* c = cutter.get()) lastCutterPosition = c->transform().position();
  Attach();
  GateMask();
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
  if (!shell::sound_on(engine()))
    if (engine::AudioSource* idle = machineSfx.get()) idle->stop();
}

void GrassCutManager::on_destroy() {
  Detach();
}

void GrassCutManager::update() {
  if (isDone) {
    // The mask's input is set again on every way out of update, so it can't stay on after an early
    // return.
    GateMask();
    return;
  }
  if (ad_panel_open()) {
    // An open panel ends the drag like a lift, so closing it doesn't resume mowing without a new
    // press.
    if (isDragging) Release();
    GateMask();
    return;
  }
  const engine::WorldInput& input = scene::touch_input(engine());
  if (input.mouse_button_down(0)) {
    isDragging = true;
    if (engine::AudioSource* cut = cutsfx.get(); cut && !cut->is_playing()) shell::play_if_sound_on(engine(), cut);
    if (BladeSpin* blade = rotator.get()) blade->Play();
    // Clippings measures movement from here, so a new drag starts at zero.
    if (engine::Object* c = cutter.get()) lastCutterPosition = c->transform().position();
  }
  if (input.mouse_button_up(0) && isDragging) Release();
  if (isDragging) {
    FollowMousePosition();
    RotateToMousePosition();
    Clippings();
  }
  GateMask();
}

void GrassCutManager::Release() {
  isDragging = false;
  if (engine::ParticleSystem* clips = grassPart.get()) clips->stop(false);
  if (engine::AudioSource* cut = cutsfx.get()) cut->stop();
  if (BladeSpin* blade = rotator.get()) blade->Pause();
}

engine::Vec3 GrassCutManager::GetMouseWorldPosition() {
  const engine::Vec2 screen = scene::touch_input(engine()).mouse_position();
  const engine::Camera* cam = engine::Camera::main(engine());
  engine::Object* c = cutter.get();
  if (!cam || !c) return engine::Vec3(screen, 0);
  // Taking the mower's own depth puts the pointer's world point at the distance of the mower,
  // whatever the camera's projection.
  const float depth = cam->world_to_screen(c->transform().position()).z;
  return cam->screen_to_world(engine::Vec3(screen, depth));
}

void GrassCutManager::FollowMousePosition() {
  engine::Object* c = cutter.get();
  if (!c) return;
  const engine::Vec3 target = GetMouseWorldPosition();
  tempX = clamp_between(target.x, LeftClamp.x, RightClamp.x);
  tempY = clamp_between(target.y, TopClamp.y, BottomClamp.y);
  // At 60 frames a second a speed of 6 covers a tenth of the remaining way each frame. The cap at
  // 1 stops a frame longer than a sixth of a second from overshooting.
  const float t = std::clamp(lerpSpeed * engine().time().delta_time(), 0.0f, 1.0f);
  const engine::Vec3 from = c->transform().position();
  c->transform().set_position(from + (engine::Vec3(tempX, tempY, 0) - from) * t);
}

void GrassCutManager::RotateToMousePosition() {
  engine::Object* c = cutter.get();
  const engine::Camera* cam = engine::Camera::main(engine());
  if (!c || !cam) return;
  const engine::Vec2 screen = scene::touch_input(engine()).mouse_position();
  const engine::Vec3 p = cam->screen_to_world(engine::Vec3(screen, 10));
  const engine::Vec3 at = c->transform().position();
  // The angle runs from the finger to the mower, so 90 turns an upward-facing picture to the
  // finger: straight above gives -90 + 90 = 0, and to the right gives 180 + 90 = 270.
  const float angle = std::atan2(at.y - p.y, at.x - p.x) * kDegrees + 90;
  c->transform().set_euler_angles({0, 0, angle});
}

void GrassCutManager::Clippings() {
  engine::Object* c = cutter.get();
  engine::ParticleSystem* clips = grassPart.get();
  if (!c) return;
  const engine::Vec3 at = c->transform().position();
  const engine::Vec3 moved = at - lastCutterPosition;
  if (clips) {
    // A squared length, so the mower counts as still below about 0.00001 units.
    if (glm::dot(moved, moved) < 1e-10f)
      clips->stop(false);
    else if (shell::sound_on(engine()) && !clips->is_playing())
      clips->play(false);
  }
  lastCutterPosition = at;
}

float GrassCutManager::AngleBetweenPoints(engine::Vec2 a, engine::Vec2 b) {
  return std::atan2(a.y - b.y, a.x - b.x) * kDegrees;
}

void GrassCutManager::GrassCutProgress(float progress) {
  if (progress < kGrassCutDone || isDone) return;
  isDragging = false;
  // Set, and the callback detached, before the mask is filled: the fill may report progress
  // itself, and that must not count the same lawn twice.
  isDone = true;
  ++lawns;
  Detach();
  if (kit::EraseMask* mask = GrassInts.get()) mask->FillInstantly();
  Release();
  startGrass();
}

void GrassCutManager::startGrass() {
  Attach();
  // Cleared while isDone is still set, so a report during the clearing is ignored. The drag stays
  // off, which is why a held finger mows nothing until it is pressed again.
  if (kit::EraseMask* mask = GrassInts.get()) mask->ClearInstantly();
  isDone = false;
  isDragging = false;
  GateMask();
}

void GrassCutManager::Attach() {
  if (kit::EraseProgress* progress = _GrassCutEaraseProgress.get())
    progress->AttachOnProgress(*this, [h = engine::Handle<GrassCutManager>(this)](float p) {
      // The handle guards against a report arriving after this object has gone.
      if (h) h->GrassCutProgress(p);
    });
}

void GrassCutManager::Detach() {
  if (kit::EraseProgress* progress = _GrassCutEaraseProgress.get()) progress->DetachOnProgress(*this);
}

void GrassCutManager::GateMask() {
  if (kit::EraseMask* mask = GrassInts.get()) mask->InputEnabled = isDragging && !isDone;
}

// --- GrassCutCamSetting ---

void GrassCutCamSetting::Fit() {
  const engine::Camera* cam = engine::Camera::main(engine());
  if (!cam) return;
  // Holds for a camera that looks along +z from in front of the lawn: one at z -10 gives a depth
  // of 10.
  const float depth = -cam->transform().position().z;  // the lawn's plane, z = 0
  left = cam->viewport_to_world({0, 0.5f, depth}) + engine::Vec3(0.98f, 0, 0);
  right = cam->viewport_to_world({0.85f, 0, depth});
  // Viewport y 0 is the lower edge, so the "top" limit is the low one and "bottom" the high one.
  top = cam->viewport_to_world({0, 0, depth}) + engine::Vec3(0, 0.45f, 0);
  bottom = cam->viewport_to_world({0, 1, depth}) - engine::Vec3(0, 1.5f, 0);
  if (toys::GrassCutManager* toy = GrassCutManager.get()) {
    toy->LeftClamp = left;
    toy->RightClamp = right;
    toy->TopClamp = top;
    toy->BottomClamp = bottom;
  }
}

}  // namespace toys
