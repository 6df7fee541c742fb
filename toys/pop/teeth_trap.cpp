/*
 * Runs a round of the teeth trap. On start the manager marks one tooth as the trap, then each
 * frame it turns the first touch into a world point and looks for a tooth collider there. An
 * ordinary tooth is hidden with a pop; the trap ends input and starts the Ending routine, whose
 * scene reload begins the next round.
 */
#include "toys/pop/teeth_trap.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "kit/camer_shake.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/touch_input.h"

namespace toys {

// --- TeethBlast ---

void TeethBlast::awake() {
  // A picture or collider set beforehand is kept; the lookup fills in what is missing.
  if (!picture) picture = get_component<engine::SpriteRenderer>();
  if (!collider) collider = get_component<engine::Collider2D>();
}

void TeethBlast::Hide() {
  out_ = true;
  if (engine::SpriteRenderer* r = picture.get()) r->enabled = false;
  // With its collider off, a popped tooth isn't hit again by a finger held in place, so it pops
  // once.
  if (engine::Collider2D* c = collider.get()) c->set_enabled(false);
}

// --- TeethBurstManager ---

void TeethBurstManager::start() {
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
  // Old marks are cleared first, so the draw below leaves no second trap.
  for (const auto& t : teethBlasts)
    if (TeethBlast* tooth = t.get()) tooth->isBlast = false;
  // An empty list has no tooth to draw.
  if (teethBlasts.empty()) return;
  const int trap = engine::Random::range(0, int(teethBlasts.size()));
  if (TeethBlast* tooth = teethBlasts[size_t(trap)].get()) tooth->isBlast = true;
}

int TeethBurstManager::teeth_in() const {
  int n = 0;
  for (const auto& t : teethBlasts)
    if (const TeethBlast* tooth = t.get(); tooth && !tooth->out()) ++n;
  return n;
}

void TeethBurstManager::update() {
  // isDone stays set until the reload, so nothing pops while the mouth is shut.
  if (ad_panel_open() || isDone) return;
  const engine::WorldInput& input = scene::touch_input(engine());
  if (input.touch_count() == 0) return;
  const engine::Touch& touch = input.get_touch(0);
  // Began, moved and resting touches all pass, which is what lets a sliding finger pop tooth after
  // tooth.
  if (touch.phase == engine::TouchPhase::ended || touch.phase == engine::TouchPhase::canceled) return;
  PressAt(touch.position);
}

void TeethBurstManager::PressAt(engine::Vec2 screen) {
  engine::Engine& e = engine();
  engine::Camera* cam = engine::Camera::main(e);
  if (!cam) return;
  const engine::Vec3 world = cam->screen_to_world(engine::Vec3(screen, 0));
  engine::Collider2D* hit = e.service<engine::Physics2D>().overlap_point(engine::Vec2(world));
  // The name may hold the word anywhere; other colliders under the finger are ignored.
  if (!hit || hit->object().name().find(kToothName) == std::string::npos) return;
  TeethBlast* tooth = hit->object().get_component<TeethBlast>();
  if (!tooth) return;
  if (tooth->isBlast) {
    // Set before the routine starts, or a finger still down on the next frame would start a second
    // ending.
    isDone = true;
    start_routine(Ending());
    return;
  }
  PopTooth(*tooth);
}

void TeethBurstManager::PopTooth(TeethBlast& tooth) {
  engine::Engine& e = engine();
  tooth.Hide();
  engine::AudioSource* source = AudioSource.get();
  if (source && clipTeethPop && shell::sound_on(e)) source->play_one_shot(clipTeethPop);
  shell::vibrate_if_on(e);
}

engine::Routine TeethBurstManager::Ending() {
  engine::Engine& e = engine();
  if (engine::Object* o = mouthOpen.get()) o->set_active(false);
  if (engine::Object* o = mouthClose.get()) o->set_active(true);
  if (kit::CamerShake* shake = CamerShake.get()) shake->ShakeIt();
  shell::vibrate_if_on(e);
  if (shell::sound_on(e)) {
    engine::AudioSource* source = AudioSource.get();
    if (source && mouthCloseclip) source->play_one_shot(mouthCloseclip);
    if (engine::AudioSource* blast = blastSource.get()) blast->play();
  }
  if (engine::Object* o = explosion.get()) o->set_active(true);
  // Leaves the shut mouth and explosion on view for a second before the scene is rebuilt.
  co_await engine::WaitSeconds{kRestartAfter};
  e.reload_scene();
}

}  // namespace toys
