/*
 * Runs a paper shredder played by touch: a page is picked up, dragged and tilted towards the feed,
 * then swallowed while an animation of its strips plays. The controller turns touches into flags
 * and timers on the held page, and the page's own update carries out the glide back or the feed
 * from them. The feed zones keep the shared collisioncount, which decides at the lift what becomes
 * of the page. isControlable and ismachineOn gate the cycle: a feed takes control away, and
 * ResetValue gives it back and moves on to the next strips.
 */
#include "toys/cut/paper_shredder.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics3d/collider3d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"
#include "toys/common/ad_panel.h"
#include "toys/common/touch_input.h"

namespace toys {

namespace {

constexpr float kDragFollow = 9;  // of the remaining distance per second while dragging
constexpr float kFeedSpeed = 5;   // the feed draw takes 1/5 s
constexpr float kParticleDelay = 1.5f;
// Touch heights are scaled to this screen height before they meet the tilt limits, so one set of
// limits serves screens of different heights.
constexpr float kReferenceHeight = 1920;

// Volume drivers: rise per second, ceiling, fall per second.
constexpr float kMotorRise = 0.75f, kMotorTop = 0.4f, kMotorFall = 1.2f;
// From silence the motor needs about 0.53 s to reach 0.4, and the rustle about 0.58 s to reach
// 0.7.
constexpr float kRustleRise = 1.2f, kRustleTop = 0.7f, kRustleFall = 1.5f;

// One volume driver step: up towards the ceiling while on, down to silence while off.
void drive_volume(engine::AudioSource* source, bool on, float rise, float top, float fall, float dt) {
  if (!source) return;
  float v = source->volume();
  if (on) {
    // The test comes before the step, so the volume can settle slightly above the ceiling: the
    // motor at 0.39 with a 0.02 s frame goes to 0.405 and stays there.
    if (v < top) v += rise * dt;
  } else {
    v = std::max(0.0f, v - fall * dt);
  }
  source->set_volume(v);
}

}  // namespace

// The pose a page snaps to when picked up, and the zero end of the tilt.
engine::Quat shredder_hold_pose() {
  return engine::quat_from_euler({-90, -180, 90});
}
engine::Quat shredder_feed_pose() {
  return engine::quat_from_euler({-180, 0, -90});
}

// --- Pages ---

void Page::update() {
  const float dt = engine().time().delta_time();
  PapperShredder* c = PapperShredder::instance.get();
  engine::Transform& tr = transform();
  if (t < 1 && !IsSelected && islerpOn) {
    // k is a share of the distance still left, so the glide speeds past a linear one: with 0.1 s
    // frames, 10% and then 20% of the remainder leave 72% to go. At t = 1 the page lands exactly
    // on its saved pose, and the next update closes the glide.
    t += dt;
    const float k = std::clamp(t, 0.0f, 1.0f);
    tr.set_position(tr.position() + (savedPos - tr.position()) * k);
    tr.set_rotation(glm::slerp(tr.rotation(), savedRot, k));
  } else if (islerpOn) {
    islerpOn = false;
    // Control comes back only from the glide that took it, and never into a running machine.
    if (c && tookControl && !c->ismachineOn) c->isControlable = true;
    tookControl = false;
  }

  // touch_ended starts this by zeroing t1. The target is read anew each frame, so the page also
  // follows a feed point that moves.
  if (t1 < 1 && islerpOn1) {
    t1 += kFeedSpeed * dt;
    if (engine::Transform* into = c ? c->pagepos.get() : nullptr) {
      const float k = std::clamp(t1, 0.0f, 1.0f);
      tr.set_position(tr.position() + (into->position() - tr.position()) * k);
      tr.set_rotation(glm::slerp(tr.rotation(), into->rotation(), k));
    }
  } else if (t1 >= 1 && islerpOn1) {
    islerpOn1 = false;
    if (c) {
      if (engine::Animator* strips = c->current_strips()) {
        // The strips appear frozen; the controller's update sets them running while ismachineOn
        // holds.
        strips->object().set_active(true);
        strips->set_speed(0);
        c->ismachineOn = true;
      } else {
        // No strips are left for this page (and so no end event will come):
        // the shredding ends at once rather than running for ever.
        c->ResetValue();
      }
    }
    engine().destroy(&object());
  }
}

// --- Feed zones ---

pageCollider::pageCollider() {
  expose("Reset_", [this] { Reset_(); });
}

// Ends the run as well as removing this object, so calling it also advances the strips index.
void pageCollider::Reset_() {
  if (PapperShredder* c = PapperShredder::instance.get()) c->ResetValue();
  engine().destroy(&object());
}

void pageCollider::on_trigger_enter(engine::Collider& other) {
  if (!other.object().compare_tag(kShredderPageTag)) return;
  if (PapperShredder* c = PapperShredder::instance.get()) ++c->collisioncount;
  iscollided = true;
}

void pageCollider::on_trigger_stay(engine::Collider& other) {
  // Counts a page that is inside while the flag is down, for example after one exit cleared it.
  // The flag keeps later stay calls from counting again.
  if (iscollided || !other.object().compare_tag(kShredderPageTag)) return;
  if (PapperShredder* c = PapperShredder::instance.get()) ++c->collisioncount;
  iscollided = true;
}

void pageCollider::on_trigger_exit(engine::Collider& other) {
  if (!other.object().compare_tag(kShredderPageTag)) return;
  iscollided = false;
  // ResetValue may already have zeroed the count, so an exit must not push it below zero.
  if (PapperShredder* c = PapperShredder::instance.get(); c && c->collisioncount > 0) --c->collisioncount;
}

// --- The controller ---

PapperShredder::PapperShredder() {
  // invoke, is_invoking and cancel_invoke find the two particle methods by these strings, so the
  // spellings must match.
  expose("Enableparticles", [this] { Enableparticles(); });
  expose("DisableParticles", [this] { DisableParticles(); });
  expose("ResetScene", [this] { ResetScene(); });
}

PapperShredder::~PapperShredder() {
  if (instance == this) instance = nullptr;
}

void PapperShredder::awake() {
  // The first controller to wake keeps the slot, and the checks on destruction let only the
  // registered one clear it.
  if (!instance) instance = this;
}

void PapperShredder::on_destroy() {
  if (instance == this) instance = nullptr;
}

void PapperShredder::start() {
  if (engine::Animator* a = shradedmachineAnim.get()) a->set_speed(0);
  if (engine::Animator* a = mainShradedeffect.get()) a->set_speed(0);
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

engine::Animator* PapperShredder::current_strips() const {
  // shardedCount grows with every reset and has no cap, so running past the list is expected; the
  // null tells Page::update to end the shredding at once.
  if (shardedCount < 0 || shardedCount >= int(shradded_page.size())) return nullptr;
  return shradded_page[size_t(shardedCount)].get();
}

float PapperShredder::reference_y(engine::Vec2 screen) {
  const auto& s = engine().service<engine::Screen>();
  // A touch at y = 600 on a screen 2400 high becomes 480. A height of zero returns y unscaled
  // rather than dividing by it.
  return s.height > 0 ? screen.y * kReferenceHeight / float(s.height) : screen.y;
}

bool PapperShredder::cast(engine::Vec2 screen, uint32_t mask) {
  engine::Camera* cam = engine::Camera::main(engine());
  if (!cam) return false;
  ray = cam->screen_point_to_ray(screen);
  // Each cast overwrites _hit, so callers must use one result before asking for the next.
  _hit = engine().service<engine::Physics3D>().raycast(ray, engine::Physics3D::infinity, mask);
  return _hit.has_value();
}

void PapperShredder::update() {
  if (ad_panel_open()) {
    if (isControlable) ReturnPage();
  } else if (isControlable) {
    const engine::WorldInput& input = scene::touch_input(engine());
    if (input.touch_count() > 0) {
      const engine::Touch& touch = input.get_touch(0);
      switch (touch.phase) {
        case engine::TouchPhase::began:
          touch_began(touch.position);
          break;
        case engine::TouchPhase::moved:
          touch_moved(touch.position);
          break;
        case engine::TouchPhase::stationary:
          // A resting finger lets the rustle fade although the page is still held.
          isPaperMoving = false;
          break;
        case engine::TouchPhase::ended:
        case engine::TouchPhase::canceled:
          touch_ended();
          break;
      }
    }
  }

  // touch_ended sets both flags, so the machine already runs during the feed, before the page is
  // gone.
  if (!isControlable && ismachineOn) {
    if (engine::Animator* strips = current_strips()) strips->set_speed(1);
    if (engine::Animator* a = shradedmachineAnim.get()) a->set_speed(1);
    // One pending start of the effect is enough: the frames of a run do not pile up calls.
    if (!is_invoking("Enableparticles")) invoke("Enableparticles", kParticleDelay);
    if (engine::ParticleSystem* ps = shredded_ps.get()) {
      ps->object().set_active(true);
      ps->looping = true;
      if (!ps->is_playing()) ps->play();
    }
    isloop = true;
  }

  LoopSoundFx1();
  PapperMovemetnLoopSoundFx1();
}

void PapperShredder::touch_began(engine::Vec2 screen) {
  if (!page_transform && cast(screen, _layermask) && _hit->object()->compare_tag(kShredderPageTag)) {
    if (Page* page = _hit->object()->get_component<Page>()) {
      engine::Transform& tr = page->transform();
      _page = page;
      page->savedPos = tr.position();
      page->savedRot = tr.rotation();
      page->IsSelected = true;
      page->islerpOn = false;
      page_transform = &tr;
      tr.set_rotation(shredder_hold_pose());
      // This is the hold pose, from which the tilt is blended; the page's own savedRot keeps how
      // it lay before the pick-up.
      savedRot = tr.rotation();
      const float y = reference_y(screen);
      // Zero means that no reference height has been taken yet. A touch outside the pick band
      // leaves it to touch_moved.
      if (savedvalue == 0 && y > kTiltPickMin && y < kTiltPickMax) savedvalue = changeValue = y;
      shell::play_if_sound_on(engine(), pickup_Sfx.get());
      shell::vibrate_if_on(engine());
    }
  }
  if (engine::Transform* held = page_transform.get();
      held && cast(screen, _layermask1) && _hit->object()->compare_tag(kShredderSurfaceTag))
    held->set_position(_hit->point);
}

void PapperShredder::touch_moved(engine::Vec2 screen) {
  engine::Transform* held = page_transform.get();
  if (!held) return;
  isPaperMoving = true;
  if (!cast(screen, _layermask1)) return;
  const float y = reference_y(screen);
  const bool in_band = y > kTiltMoveMin && y <= kTiltMoveMax;
  if (_hit->object()->compare_tag(kShredderSurfaceTag)) {
    // At 60 frames per second the page covers 0.15 of the remaining distance each frame; the clamp
    // stops a long frame from overshooting.
    const float k = std::clamp(kDragFollow * engine().time().delta_time(), 0.0f, 1.0f);
    held->set_position(held->position() + (_hit->point - held->position()) * k);
    if (savedvalue == 0 && in_band) savedvalue = changeValue = y;
  }
  if (changeValue != 0 && in_band) {
    changeValue = y;
    // Half of kTiltSpan above the reference gives 0.5, midway between hold and feed pose. Heights
    // below the reference are clamped to the hold pose.
    f = (y - savedvalue) / kTiltSpan;
    held->set_rotation(glm::slerp(savedRot, shredder_feed_pose(), std::clamp(f, 0.0f, 1.0f)));
  }
}

void PapperShredder::touch_ended() {
  // Only a held page is judged: a lift with nothing in hand neither feeds the
  // machine nor takes control away.
  if (!page_transform) return;
  Page* page = _page.get();
  // Exactly two counted contacts feed the page, and fewer send it back. ReturnPage has to run
  // before page_transform is cleared below, since it reads that to tell whether a page was in
  // hand.
  if (collisioncount == 2 && page) {
    page->t1 = 0;
    page->islerpOn1 = true;
    page->IsSelected = false;
    isControlable = false;
    ismachineOn = true;
    isPaperMoving = false;
    shell::vibrate_if_on(engine());
  } else if (collisioncount < 2) {
    ReturnPage();
  } else if (page) {
    page->IsSelected = false;  // left lying where it was let go
    isPaperMoving = false;
  }
  page_transform = nullptr;
}

void PapperShredder::ReturnPage() {
  isPaperMoving = false;
  // Taken before the handle is cleared. Only a return from the hand blocks control, and
  // tookControl makes the page restore it when the glide ends.
  const bool held = bool(page_transform);
  if (Page* page = _page.get()) {
    page->t = 0;
    page->IsSelected = false;
    page->islerpOn = true;
    page->tookControl = held;
  }
  if (!held) return;
  isControlable = false;
  // The page leaves the hand: a later touch must pick a page up anew.
  page_transform = nullptr;
  if (engine::AudioSource* back = papperback_Sfx.get(); back && !back->is_playing() && shell::sound_on(engine()))
    back->play();
}

void PapperShredder::ResetValue() {
  isControlable = true;
  ismachineOn = false;
  isloop = false;
  if (engine::Animator* a = shradedmachineAnim.get()) a->set_speed(0);
  collisioncount = 0;
  cancel_invoke("Enableparticles");
  // Start and stop share one delay, so a stop left over from this run comes due before the start
  // of a run begun after it.
  invoke("DisableParticles", kParticleDelay);
  if (engine::ParticleSystem* ps = shredded_ps.get()) ps->looping = false;
  // Must happen once per page: a second reset would skip a set of strips.
  ++shardedCount;
}

void PapperShredder::Enableparticles() {
  if (engine::Animator* a = mainShradedeffect.get()) a->set_speed(1);
}

void PapperShredder::DisableParticles() {
  if (engine::Animator* a = mainShradedeffect.get()) a->set_speed(0);
}

void PapperShredder::ResetScene() {
  engine().reload_scene();
}

void PapperShredder::LoopSoundFx1() {
  // With sound off the volume is not driven at all and keeps its last level.
  if (!shell::sound_on(engine())) return;
  drive_volume(machineSound.get(), isloop, kMotorRise, kMotorTop, kMotorFall, engine().time().delta_time());
}

void PapperShredder::PapperMovemetnLoopSoundFx1() {
  if (!shell::sound_on(engine())) return;
  drive_volume(PapperMovement_Sfx.get(), isPaperMoving, kRustleRise, kRustleTop, kRustleFall,
               engine().time().delta_time());
}

}  // namespace toys
