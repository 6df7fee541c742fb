/*
 * Runs the puzzle as two alternating phases, told apart by isPopit. While it is off, PuzzlePopDrag
 * moves pieces and PuzzlePopitScript reports filled slots to the manager through PiecePlaced; the
 * fourth turns it on. From then the manager polls touches itself and pops bubbles until the
 * stage's goal is met, when StageComplete turns it off and brings in the next character. The stage
 * number countPopactive indexes the per-stage lists, so these must share one order.
 */
#include "toys/pop/puzzle_pop.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/drag_home.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

// An index outside the list gives null, which callers take as nothing to show or move.
engine::Object* get(const std::vector<engine::Handle<engine::Object>>& list, int i) {
  return i >= 0 && size_t(i) < list.size() ? list[size_t(i)].get() : nullptr;
}

void set_active(const engine::Handle<engine::Object>& h, bool on) {
  if (engine::Object* o = h.get()) o->set_active(on);
}

}  // namespace

// --- PuzzlePopManager ---

void PuzzlePopManager::awake() {
  inst = this;
}

void PuzzlePopManager::on_destroy() {
  // Clears the handle only if it still points here, so a manager that has already taken over stays
  // registered.
  if (inst.get() == this) inst = {};
}

void PuzzlePopManager::start() {
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
  inst = this;
}

void PuzzlePopManager::Play(const engine::ClipPtr& c) {
  engine::AudioSource* source = PopSource.get();
  if (source && c && shell::sound_on(engine())) source->play_one_shot(c);
}

void PuzzlePopManager::PiecePicked() {
  Play(pickClip);
  shell::vibrate_if_on(engine());
}

void PuzzlePopManager::PiecePlaced() {
  Play(snatchclip);
  shell::vibrate_if_on(engine());
  // The first three pieces return here; the fourth goes on, and the count goes back to 0 for the
  // next stage.
  if (++countPuzzlePiece < kPiecesPerStage) return;
  if (engine::Object* popit = get(puzzlePopActive, countPopactive)) popit->set_active(true);
  Play(shineClip);
  isPopit = true;
  set_active(hand, true);
  countPuzzlePiece = 0;
}

void PuzzlePopManager::update() {
  if (!isPopit) return;
  engine::Engine& e = engine();
  const engine::WorldInput& input = scene::touch_input(e);
  engine::Camera* cam = engine::Camera::main(e);
  if (!cam) return;
  // PopAt may finish the stage, so isPopit is tested again before each touch.
  for (int i = 0; i < input.touch_count() && isPopit; ++i) {
    const engine::Touch& t = input.get_touch(i);
    // A resting finger pops nothing; one sliding over the bubbles pops them as it passes.
    if (t.phase != engine::TouchPhase::began && t.phase != engine::TouchPhase::moved) continue;
    PopAt(engine::Vec2(scene::pointer_on_plane(e, t.position, engine::Vec3(0.0f))));
  }
}

void PuzzlePopManager::PopAt(engine::Vec2 world) {
  if (ad_panel_open() || !isPopit) return;
  engine::Engine& e = engine();
  engine::Collider2D* hit = e.service<engine::Physics2D>().overlap_point(world);
  if (!hit || !hit->object().compare_tag(kPuzzleBubbleTag)) return;
  if (engine::ParticleSystem* burst = hitPart.get()) {
    burst->transform().set_position(engine::Vec3(world, 0));
    burst->object().set_active(true);
    burst->play();
  }
  Play(clip);
  shell::vibrate_if_on(e);
  set_active(hand, false);
  if (auto* look = hit->object().get_component<engine::SpriteRenderer>()) look->enabled = true;
  hit->set_enabled(false);  // each bubble pops once

  // With a goal of 12, pops 1 to 11 return below and the 12th completes the stage. A stage with no
  // entry has goal 0, which the count already equals, so its first pop completes it.
  const int goal = size_t(countPopactive) < countPopPiece.size() ? countPopPiece[size_t(countPopactive)] : 0;
  if (countHowPop != goal) {
    ++countHowPop;
    if (countHowPop != goal) return;
  }
  StageComplete();
}

void PuzzlePopManager::StageComplete() {
  engine::Engine& e = engine();
  // Kept before countPopactive moves on, because the character sliding out belongs to the finished
  // stage.
  const int stage = countPopactive;
  if (stage == kStages - 1) set_active(retry, true);
  countHowPop = 0;
  isPopit = false;
  Play(successClip);
  if (engine::AudioSource* s = confetsorce.get(); s && shell::sound_on(e)) s->play();
  if (engine::ParticleSystem* c = confetty.get()) {
    c->object().set_active(true);
    c->play();
  }
  auto& tweens = e.service<engine::Tweens>();
  if (engine::Object* out = get(Alien, stage))
    tweens.local_move_x(out, kSlideOutX, kSlideSeconds).set_delay(kSlideDelay).set_ease(engine::Ease::InBack);
  // On the last stage, index 3, the number stays put and isPopit stays off, leaving the retry
  // button as the way on.
  if (stage < kStages - 1) {
    ++countPopactive;
    SlideInNext();
  }
}

void PuzzlePopManager::SlideInNext() {
  const int stage = countPopactive;
  engine::Object* next = get(Alien, stage);
  if (!next) return;
  engine::Vec3 at = next->transform().local_position();
  // Moved off to the right before it is activated, so it does not flash up at its resting place.
  // Its slide has the same delay and length as the other's exit, so the two cross together.
  at.x = kSlideInFromX;
  next->transform().set_local_position(at);
  next->set_active(true);
  const engine::Handle<PuzzlePopManager> self(this);
  engine()
      .service<engine::Tweens>()
      .local_move_x(next, 0, kSlideSeconds)
      .set_delay(kSlideDelay)
      .set_ease(engine::Ease::OutBack)
      .on_complete([self, stage] {
        if (!self) return;
        // The tray appears when the character has landed, 0.5 + 0.5 = 1 second after the stage was
        // won, so no piece can be dragged during the slide.
        if (engine::Object* tray = get(self->uiParts, stage)) tray->set_active(true);
      });
}

void PuzzlePopManager::Retry() {
  engine().reload_scene();
}

// --- PuzzlePopDrag ---

engine::Vec3 PuzzlePopDrag::PointerWorld(engine::Vec2 screen) {
  // Projects onto a plane through the piece itself, so the finger is read at the piece's own
  // depth.
  return scene::pointer_on_plane(engine(), screen, transform().position());
}

void PuzzlePopDrag::SetOrder(int order) {
  if (auto* r = get_component<engine::SpriteRenderer>()) r->sorting_order = order;
}

void PuzzlePopDrag::SetCollider(bool on) {
  if (auto* box = get_component<engine::BoxCollider2D>()) box->set_enabled(on);
}

void PuzzlePopDrag::Grow(float to) {
  // A tray_scale of 0.5 held at 260 gives 0.5 * 260 / 100 = 1.3.
  engine().service<engine::Tweens>().scale(&object(), tray_scale * to / kHomeScale, kGrowSeconds);
}

void PuzzlePopDrag::on_pointer_down(const engine::PointerEvent& e) {
  // A press in mid-flight would store a point on the way as old_position, and the piece would lose
  // its home.
  if (going_home_) return;
  if (ad_panel_open()) {
    SendHome();
    return;
  }
  held_ = true;
  // Keeps the grabbed point under the finger instead of snapping the piece's centre to it.
  offset = transform().position() - PointerWorld(e.screen_position);
  offset.z = 0;
  old_position = transform().position();
  engine().service<engine::Tweens>().kill_target(&object());
  Grow(isThird ? kHeldScaleThird : kHeldScale);
  SetOrder(kHeldOrder);
  if (PuzzlePopManager* m = PuzzlePopManager::inst.get()) m->PiecePicked();
}

void PuzzlePopDrag::on_pointer_drag(const engine::PointerEvent& e) {
  if (!held_) return;
  if (ad_panel_open()) {
    SendHome();
    return;
  }
  engine::Vec3 at = PointerWorld(e.screen_position) + offset;
  at.z = old_position.z;
  transform().set_position(at);
}

void PuzzlePopDrag::update() {
  // A panel that opens under a still finger sends the piece home too.
  if (held_ && ad_panel_open()) SendHome();
}

void PuzzlePopDrag::on_pointer_up(const engine::PointerEvent& /*e*/) {
  if (!held_) return;
  held_ = false;
  if (!is_allowed_to_return) return;
  going_home_ = true;
  // With the collider off, the flight back cannot fill a slot it crosses or be grabbed.
  SetCollider(false);
  auto& tweens = engine().service<engine::Tweens>();
  // Must come before Grow and the jump, as it would end those tweens too.
  tweens.kill_target(&object());
  Grow(kHomeScale);
  const engine::Handle<PuzzlePopDrag> self(this);
  tweens.jump(&object(), old_position, kJumpHeight, 1, kReturnSeconds).on_complete([self] {
    if (!self) return;
    self->going_home_ = false;
    self->SetCollider(true);
    // The held order lasts until landing, so the piece flies over the ones at rest.
    self->SetOrder(kRestOrder);
  });
}

void PuzzlePopDrag::SendHome() {
  // Once per trip: the panel's every frame must not restart the glide.
  held_ = false;
  if (going_home_) return;
  going_home_ = true;
  SetCollider(false);
  auto& tweens = engine().service<engine::Tweens>();
  tweens.kill_target(&object());
  Grow(kHomeScale);
  const engine::Handle<PuzzlePopDrag> self(this);
  tweens.move(&object(), old_position, kReturnSeconds).on_complete([self] {
    if (!self) return;
    self->going_home_ = false;
    self->SetCollider(true);
    self->SetOrder(kRestOrder);
  });
}

// --- PuzzlePopitScript ---

void PuzzlePopitScript::on_trigger_enter_2d(engine::Collider2D& other) {
  if (other.object().name() != object().name()) return;
  engine::Collider2D* own = BoxCollider2D.get();
  // A disabled collider means the slot is already filled; without this test a second contact would
  // count as another piece.
  if (own && !own->enabled()) return;
  other.object().set_active(false);
  if (engine::SpriteRenderer* r = SpriteRenderer.get()) r->enabled = true;
  if (own) own->set_enabled(false);
  // The member has the same name as the class and hides it here, hence the toys:: before the type.
  if (toys::PuzzlePopManager* m = PuzzlePopManager.get()) m->PiecePlaced();
}

}  // namespace toys
