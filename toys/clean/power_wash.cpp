/*
 * Runs a washing round that repeats: a press grabs the nozzle, dragging moves it within limits,
 * and the mask takes input only meanwhile. When the erase progress reaches kPowerWashDone, the
 * nozzle glides home and the dirt drops in again for the next round. isDragging and isDone steer
 * all of this; isDone stays set from the finish until the dirt has settled, so presses in between
 * are ignored.
 */
#include "toys/clean/power_wash.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "kit/erase_mask.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/drag_home.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

// Clamps with the limits in order, whichever way round they were placed.
float clamp_between(float v, float a, float b) {
  // std::clamp needs its lower limit first; with 3 and -3 given in that order, a value of 5 still
  // comes out as 3.
  return std::clamp(v, std::min(a, b), std::max(a, b));
}

float x_of(const engine::Handle<engine::Object>& o, float fallback) {
  return o ? o->transform().position().x : fallback;
}
float y_of(const engine::Handle<engine::Object>& o, float fallback) {
  return o ? o->transform().position().y : fallback;
}

}  // namespace

void PowerWashManager::start() {
  // The resting height is kept now, because startDirt() later lifts the dirt and needs to know
  // where it should land.
  if (engine::Object* d = dirt.get()) yPosDirt = d->transform().local_position().y;
  Attach();
  ShowJet(false);
  GateMask();
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

void PowerWashManager::on_destroy() {
  Detach();
}

void PowerWashManager::update() {
  if (isDone) {
    GateMask();
    return;
  }
  if (ad_panel_open()) {
    // The panel takes the nozzle as a lift would: the jet hides and stops.
    if (isDragging) Release();
    GateMask();
    return;
  }
  const engine::WorldInput& input = scene::touch_input(engine());
  if (input.mouse_button_down(0)) Press();
  if (input.mouse_button_up(0) && isDragging) Release();
  if (isDragging) FollowMousePosition();
  // Gated last, so the mask gets the state left by this frame's press, release or finish.
  GateMask();
}

void PowerWashManager::Press() {
  engine::Object* nozzle = toolWash.get();
  if (!nozzle) return;
  // A tween still moving the nozzle would fight the drag.
  engine().service<engine::Tweens>().kill_target(nozzle);
  const engine::WorldInput& input = scene::touch_input(engine());
  old_position = nozzle->transform().position();
  // Keeping the gap between nozzle and pointer stops the nozzle from jumping to the finger when
  // grabbed.
  offset = old_position - PointerWorld(input.mouse_position());
  isDragging = true;
  if (engine::AudioSource* machine = machineSou.get(); machine && !machine->is_playing())
    shell::play_if_sound_on(engine(), machine);
  ShowJet(true);
}

void PowerWashManager::Release() {
  isDragging = false;
  if (engine::AudioSource* machine = machineSou.get()) machine->stop();
  ShowJet(false);
}

void PowerWashManager::ShowJet(bool on) {
  if (engine::ParticleSystem* jet = WaterParticle.get()) jet->enabled = on;
  for (auto* h : {&WaterParticleChild_1, &WaterParticleChild_2, &ShineTrailParticles})
    if (engine::ParticleSystem* ps = h->get()) {
      if (on)
        ps->play(false);
      else
        ps->stop(false);
    }
}

engine::Vec3 PowerWashManager::PointerWorld(engine::Vec2 screen) {
  return scene::pointer_on_plane(engine(), screen, engine::Vec3(0.0f));
}

// Scales the drag about the nozzle's position at the press. With the nozzle at x 2 and the pointer
// at 5, offset is -3; moving the pointer to 6 gives curPosition 3, and a factor of 1.5 puts the
// nozzle at 3.5.
engine::Vec3 PowerWashManager::GetMouseWorldPosition() {
  curScreenPoint = scene::touch_input(engine()).mouse_position();
  curPosition = PointerWorld(curScreenPoint) + offset;
  return old_position + (curPosition - old_position) * DragAmplificationFactor;
}

void PowerWashManager::FollowMousePosition() {
  engine::Object* nozzle = toolWash.get();
  if (!nozzle) return;
  const engine::Vec3 p = GetMouseWorldPosition();
  // A missing marker falls back to p.x, which then is one end of the range itself, so x passes
  // through unchanged.
  const float x = clamp_between(p.x, x_of(ClampHorizontalMin, p.x), x_of(ClampHorizontalMax, p.x));
  const float y = clamp_between(p.y, y_of(ClampVerticalMin, p.y), y_of(ClampVerticalMax, p.y));
  nozzle->transform().set_position({x, y, 0});
}

// Ends a round once: isDone turns away later reports, so washed rises by one per round.
void PowerWashManager::PowerWashProgress(float progress) {
  if (progress < kPowerWashDone || isDone) return;
  isDragging = false;
  isDone = true;
  ++washed;
  // Detached before the fill, so the jump to full is not reported back here.
  Detach();
  if (kit::EraseMask* mask = PowerInts.get()) mask->FillInstantly();
  Release();
  GateMask();
  if (engine::Object* nozzle = toolWash.get()) {
    auto& tweens = engine().service<engine::Tweens>();
    tweens.kill_target(nozzle);
    tweens.local_move(nozzle, restLocal, kNozzleReturnSeconds)
        .set_ease(engine::Ease::OutQuad)
        .on_complete([h = engine::Handle<PowerWashManager>(this)] {
          if (h) h->startDirt();
        });
  } else {
    startDirt();
  }
}

// Listens again at once, but isDone is still set after a finished round, so reports during the
// drop are ignored until settled() clears it.
void PowerWashManager::startDirt() {
  Attach();
  engine::Object* d = dirt.get();
  if (kit::EraseMask* mask = PowerInts.get()) mask->ClearInstantly();
  const engine::Handle<PowerWashManager> self(this);
  // Runs when the drop ends, or directly when there is no dirt object; the handle covers the
  // manager being destroyed during the tween.
  const auto settled = [self] {
    if (!self) return;
    self->isDone = false;
    self->isDragging = false;
    if (kit::EraseMask* mask = self->PowerInts.get()) mask->ClearInstantly();
  };
  if (!d) {
    settled();
    return;
  }
  const engine::Vec3 at = d->transform().local_position();
  d->transform().set_local_position({at.x, kDirtStartY, 0});
  auto& tweens = engine().service<engine::Tweens>();
  tweens.kill_target(d);
  tweens.local_move_y(d, yPosDirt, kDirtDropSeconds)
      .set_delay(kDirtDropDelay)
      .set_ease(engine::Ease::OutBounce)
      .on_complete(settled);
}

void PowerWashManager::Attach() {
  if (kit::EraseProgress* progress = _PowerWashEaraseProgress.get())
    progress->AttachOnProgress(*this, [h = engine::Handle<PowerWashManager>(this)](float p) {
      if (h) h->PowerWashProgress(p);
    });
}

void PowerWashManager::Detach() {
  if (kit::EraseProgress* progress = _PowerWashEaraseProgress.get()) progress->DetachOnProgress(*this);
}

// Recomputed from both flags, so it must be called after either changes.
void PowerWashManager::GateMask() {
  if (kit::EraseMask* mask = PowerInts.get()) mask->InputEnabled = isDragging && !isDone;
}

}  // namespace toys
