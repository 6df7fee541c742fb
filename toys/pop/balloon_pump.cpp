/*
 * Runs the pump as a chain of per-frame steps: a touch sets isPress, the press moves the handle, a
 * moving handle opens the air flow, and the air fills the balloon until it bursts. The steps pass
 * their results on through the state fields, so their order in update() matters. A burst hides the
 * balloon and starts a routine that brings in the next one after a pause. selectBalloon picks the
 * matching entry in both the balloon list and the effect list.
 */
#include "toys/pop/balloon_pump.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

void set_weight(engine::SkinnedMeshRenderer* r, float weight) {
  if (r && r->blend_shape_count() > 0) r->set_blend_shape_weight(0, weight);
}

}  // namespace

void BalloonPumpGamePlay::start() {
  if (engine::SkinnedMeshRenderer* r = balloon()) ballon_anim = r->get_component<engine::Animator>();
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

void BalloonPumpGamePlay::update() {
  Input();
  Pump();
  AirTimer();
  Balloon();
  Sway();
  // Comes after Balloon(), so the frame that fills the balloon is also the one that bursts it.
  Burst();
}

// Gives null for an index outside the list, so callers test the result before using it.
engine::SkinnedMeshRenderer* BalloonPumpGamePlay::balloon() const {
  if (selectBalloon < 0 || size_t(selectBalloon) >= balloonMeshrender.size()) return nullptr;
  return balloonMeshrender[size_t(selectBalloon)].get();
}

bool BalloonPumpGamePlay::balloon_shown() const {
  const engine::SkinnedMeshRenderer* r = balloon();
  return r && r->object().active_in_hierarchy();
}

void BalloonPumpGamePlay::SetBalloonWeight(float weight) {
  set_weight(balloon(), weight);
}

void BalloonPumpGamePlay::Play(const engine::ClipPtr& clip) {
  engine::AudioSource* source = audiosource.get();
  if (source && clip && shell::sound_on(engine())) source->play_one_shot(clip);
}

void BalloonPumpGamePlay::Input() {
  if (ad_panel_open()) {
    isPress = false;
    return;
  }
  engine::Engine& e = engine();
  const engine::WorldInput& input = scene::touch_input(e);
  if (!balloon_shown() || input.touch_count() == 0) return;
  const engine::Touch& touch = input.get_touch(0);
  if (touch.phase == engine::TouchPhase::began) {
    engine::Camera* cam = engine::Camera::main(e);
    if (!cam) return;
    const auto hit = e.service<engine::Physics3D>().raycast(cam->screen_point_to_ray(touch.position));
    if (!hit || !hit->collider) return;
    Play(pumpSoundSfx);
    if (hit->collider->object().compare_tag(kPumpHandleTag)) {
      isPress = true;
      // The handle gives under the palm: a light tap, the big pulse is the burst's.
      if (shell::vibration_on(e)) e.service<engine::Haptics>().haptic(engine::HapticKind::light_impact);
    }
  } else if (touch.phase == engine::TouchPhase::ended || touch.phase == engine::TouchPhase::canceled) {
    isPress = false;
  }
}

void BalloonPumpGamePlay::Pump() {
  // Weights past either end would stretch the mesh beyond its shapes.
  if (isPress) {
    // At the default 7 a frame the handle reads 98 after fourteen frames and is clamped to 100 on
    // the fifteenth. Once it is down, this branch stops reopening the air flow and AirTimer() is
    // left to close it.
    if (value < kFull) {
      value = std::min(kFull, value + pressSpeed);
      set_weight(meshRenderer.get(), value);
      if (value > 0) isBalloonAir = true;
    }
    return;
  }
  if (value > 0) {
    value = std::max(0.0f, value - pressSpeed);
    set_weight(meshRenderer.get(), value);
  }
  isBalloonAir = false;
}

void BalloonPumpGamePlay::AirTimer() {
  if (!isBalloonAir) return;
  // While the handle is still moving down, Pump() sets the flag again every frame, so the limit
  // takes lasting effect only when the handle is held at the bottom.
  timer += engine().time().delta_time();
  if (timer >= timerInc) {
    timer = 0;
    isBalloonAir = false;
  }
}

void BalloonPumpGamePlay::Balloon() {
  // With the default speeds an empty balloon needs about 143 frames of air to fill, and six frames
  // of leaking undo roughly one frame of filling.
  if (isBalloonAir && balloonValue < kFull) {
    balloonValue = std::min(kFull, balloonValue + balloonairSpeed2);
    SetBalloonWeight(balloonValue);
  } else if (!isDone && balloonValue > 0) {
    balloonValue = std::max(0.0f, balloonValue - balloonairSpeed);
    SetBalloonWeight(balloonValue);
  }
}

void BalloonPumpGamePlay::Sway() {
  const bool sway = balloonValue > kSwayFrom;
  if (sway == swaying_) return;
  swaying_ = sway;
  if (engine::Animator* a = ballon_anim.get()) a->set_bool(kBalloonMoveParameter, sway);
}

void BalloonPumpGamePlay::Burst() {
  if (balloonValue < kFull) return;
  isBalloonAir = false;
  isDone = true;
  SetBalloonWeight(kFull);
  if (isblast) return;
  // Input() ignores touches while no balloon is shown, so a release during the pause would go
  // unseen; the press is dropped here instead.
  isPress = false;
  isblast = true;
  ++bursts;
  if (engine::SkinnedMeshRenderer* r = balloon()) r->object().set_active(false);
  // From the next frame on, the test at the top returns early. The hidden mesh keeps its full
  // weight.
  balloonValue = 0;
  if (size_t(selectBalloon) < ballonBlastFx.size())
    if (engine::Object* fx = ballonBlastFx[size_t(selectBalloon)].get()) {
      // Off first, so an effect already shown once plays again from its start.
      fx->set_active(false);
      fx->set_active(true);
    }
  Play(ballonblastSfx);
  shell::vibrate_if_on(engine());
  start_routine(NextBalloonLater());
}

engine::Routine BalloonPumpGamePlay::NextBalloonLater() {
  co_await engine::WaitSeconds{kNextBalloonAfter};
  NextBalloon();
}

void BalloonPumpGamePlay::NextBalloon() {
  const int count = int(balloonMeshrender.size());
  if (count == 0) return;
  selectBalloon = (selectBalloon + 1) % count;
  timer = 0;
  engine::SkinnedMeshRenderer* r = balloon();
  if (r) r->object().set_active(true);
  ballon_anim = r ? r->get_component<engine::Animator>() : nullptr;
  isblast = false;
  isDone = false;
  // A balloon that comes round again still carries the full weight its burst left on it.
  SetBalloonWeight(0);
  // The new balloon starts still.
  swaying_ = false;
  // Set directly, because Sway() writes the parameter only when swaying_ changes.
  if (engine::Animator* a = ballon_anim.get()) a->set_bool(kBalloonMoveParameter, false);
}

}  // namespace toys
