/*
 * Runs a press head that comes down on one object at a time. A spawn puts the head back at its
 * start, copies the next template and clears the finish state; while shouldMove is set, each frame
 * lowers the head and trigger contacts do the rest. An object finishes by a blend shape squeeze or
 * by enough loosened parts, both of which set AllDone, and touching the bottom schedules the next
 * spawn. Two helpers set a stopped press going again and throw loosened parts.
 */
#include "toys/cut/hydraulic_press.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/rigidbody3d.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tween_player.h"
#include "engine/ui/event_trigger.h"
#include "shell/gamemanager.h"
#include "shell/sounds_manager.h"

namespace toys {

namespace {

// The scene's effect player; every call is skipped when there is none.
shell::SoundsManager* sounds() {
  return shell::SoundsManager::SMInstance.get();
}

void play_sound(PressSound id) {
  if (auto* s = sounds()) s->PlaySound(int(id));
}

// The default pulse goes with the squash, top-hit and finish sounds; the manager gates it on "Vibration".
void pulse() {
  if (auto* s = sounds()) s->PlayVibrations(0);
}

}  // namespace

void HydraulicController::start() {
  if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
}

// Attaching (a copy too) binds the named operations to this instance.
void HydrolicPressMover::on_attached() {
  expose_operations();
}

// invoke and is_invoking look InstentiateObject up by this string, so a rename has to reach
// stopCollider and ResumeWhenFinished too.
void HydrolicPressMover::expose_operations() {
  expose("InstentiateObject", [this] { InstentiateObject(); });
  expose("ResetValues", [this] { ResetValues(); });
  expose("SqueezeFootball", [this] { SqueezeFootball(); });
  expose("ReleasePress", [this] { ReleasePress(); });
}

void HydrolicPressMover::start() {
  pos = transform().position();
  rb = get_component<engine::Rigidbody>();
  InstentiateObject();
}

void HydrolicPressMover::update() {
  if (shouldMove) MoveUp();
}

void HydrolicPressMover::GiveInput(bool enable) {
  shouldMove = enable;
}

void HydrolicPressMover::MoveUp() {
  const float step = moveSpeed * engine().time().delta_time();
  engine::Rigidbody* body = rb.get();
  if (!body) {
    transform().set_position(transform().position() - engine::Vec3(0, step, 0));
  } else {
    // Frames that run no physics step in between lower the target the body is
    // already heading for, so the head keeps moveSpeed at any frame rate.
    const long long steps = physics_steps();
    // Two frames of 0.01 s at moveSpeed 2 with no step between them lower the target by 0.04 in
    // all; starting from the body's position each time would leave it at 0.02.
    const engine::Vec3 from = has_move_target_ && steps == move_target_step_ ? move_target_ : body->position();
    move_target_ = from - engine::Vec3(0, step, 0);
    move_target_step_ = steps;
    has_move_target_ = true;
    body->move_position(move_target_);
  }
  if (auto* s = sounds()) s->PlaySoundRandom();
}

long long HydrolicPressMover::physics_steps() const {
  const auto* physics = engine().find_service<engine::Physics3D>();
  return physics ? physics->step_count() : 0;
}

void HydrolicPressMover::ReleasePress() {
  // The first call stops the sound and sets the flag but plays no release sound, so the spawn made
  // by start() is quiet.
  if (auto* s = sounds()) {
    s->StopSound();
    if (isInitialized) s->PlaySound(int(PressSound::release));
  }
  isInitialized = true;
}

void HydrolicPressMover::InstentiateObject() {
  engine::Engine& e = engine();
  if (engine::Rigidbody* body = rb.get())
    body->set_position(pos);
  else
    transform().set_position(pos);
  // The head has just been put back, so a target left from the last descent would drag it down
  // again before the next physics step.
  has_move_target_ = false;
  shouldMove = false;
  ReleasePress();

  detachedBodies.clear();
  if (engine::Object* old = CurrentGameObject.get()) e.destroy(old);
  CurrentGameObject.reset();

  if (Object.empty()) return;
  if (index < 0 || index >= int(Object.size())) index = 0;
  engine::Object* tmpl = Object[size_t(index)].get();
  engine::Object* made = tmpl ? e.instantiate(*tmpl) : nullptr;
  CurrentGameObject = made;
  if (made) {
    // Only the object's own components count, not its parts'.
    if (auto* smr = made->get_component<engine::SkinnedMeshRenderer>()) {
      skinnedMeshRenderer = smr;
      skinnedMesh = smr->shared_mesh;
      blendShapeCount = smr->blend_shape_count();
    } else {
      skinnedMeshRenderer.reset();
      skinnedMesh.reset();
      blendShapeCount = 0;
    }
    BallTween = made->get_component<engine::TweenPlayer>();
  } else {
    BallTween.reset();
  }

  currentObj = index;
  // index already names the next template while currentObj keeps the one on show: with three
  // templates the spawns go 0, 1, 2, 0.
  index = index + 1 >= int(Object.size()) ? 0 : index + 1;
  // One child may stay put: five children give a Target of 4 loosened bodies.
  Target = made ? int(made->transform().child_count()) - 1 : -1;

  AllDone = false;
  if (eventTrigger) eventTrigger->set_enabled(true);
  playsoundBlend = false;
  // The squeeze weight is left as it is: it returns to 0 when a squeeze completes.
}

void HydrolicPressMover::ResetValues() {
  blendOne = 0;
  blendTwo = 0;
  blendOneFinished = false;
}

void HydrolicPressMover::SqueezeFootball() {
  start_routine(SqueezeFootballRoutine());
}

engine::Routine HydrolicPressMover::SqueezeFootballRoutine() {
  co_await engine::WaitSeconds{1.0f};
  shouldMove = true;
}

void HydrolicPressMover::ShowSparkParticles(const engine::Vec3& at) {
  ShowExplosionParticles(at, sparkParticles.get());
}

void HydrolicPressMover::ShowExplosionParticles(const engine::Vec3& at, engine::Object* effect) {
  if (!effect) return;
  // Switched off and on so that an effect still active from an earlier hit is activated afresh,
  // and moved in between so it starts at the new place.
  effect->set_active(false);
  effect->transform().set_position(at);
  effect->set_active(true);
}

void HydrolicPressMover::on_trigger_enter(engine::Collider& other) {
  engine::Object& hit = other.object();
  if (hit.compare_tag(kPressableTag)) {
    if (engine::TweenPlayer* t = BallTween.get()) t->restart();
  }
  if (hit.compare_tag(kTopPartTag)) {
    play_sound(PressSound::top_hit);
    pulse();
    if (engine::TweenPlayer* t = CamTween.get()) t->restart();
  }
  if (hit.compare_tag(kBreakableTag)) {
    engine::Rigidbody* part = other.attached_rigidbody();
    if (part) part->set_is_kinematic(false);
    ShowSparkParticles(hit.transform().position());
    if (part) detachedBodies.emplace_back(part);
  }
  stopCollider(other);
}

void HydrolicPressMover::stopCollider(engine::Collider& other) {
  if (other.object().compare_tag(kBottomTag)) {
    invoke("InstentiateObject", 0.5f);
    shouldMove = false;
  }
  if (!AllDone) checkDestruction();
}

void HydrolicPressMover::checkDestruction() {
  engine::Object* current = CurrentGameObject.get();
  if (!current) return;
  // Without the child count check, an object with a single child has a Target of 0 and would
  // finish at the first contact.
  if (current->transform().child_count() < 2 || int(detachedBodies.size()) < Target) return;
  ShowExplosionParticles(current->transform().position(), MetalParticles.get());
  AllDone = true;
  DisablePressButton();
  play_sound(PressSound::finished);
  pulse();
}

void HydrolicPressMover::on_trigger_stay(engine::Collider& other) {
  // Once a squeeze finishes, blendOne is back at 0, so further contact would start a second one
  // without the AllDone check.
  if (!AllDone && other.object().compare_tag(kPressableTag)) setBlendShapes();
}

void HydrolicPressMover::setBlendShapes() {
  engine::SkinnedMeshRenderer* smr = skinnedMeshRenderer.get();
  // Only an object with its own blend shapes is squeezed.
  if (!smr || blendShapeCount <= 0) return;
  // With blendSpeed 2 the weights sent run 0, 2 and so on up to 98; the sound comes once, as the
  // sum reaches 32, and the call that sends 98 brings it to 100 and finishes.
  if (blendOne < 100) {
    smr->set_blend_shape_weight(0, blendOne);
    blendOne += blendSpeed;
    if (blendOne > 30 && !playsoundBlend) {
      playsoundBlend = true;
      play_sound(PressSound::squash);
      pulse();
      if (engine::Object* current = CurrentGameObject.get())
        ShowExplosionParticles(current->transform().position(), AirParticles.get());
    }
  } else {
    blendOneFinished = true;
    shouldMove = false;
  }
  if (blendOne >= 100) {
    AllDone = true;
    DisablePressButton();
    blendOne = 0;
    blendTwo = 0;
    blendOneFinished = false;
  }
}

void HydrolicPressMover::DisablePressButton() {
  if (eventTrigger) eventTrigger->set_enabled(false);
}

// Starts one more squeeze when an object has finished with the head stopped and no spawn pending.
// armed_ allows this once per finish; shouldMove stays false during the routine's one second wait,
// so without it every frame would start another.
void ResumeWhenFinished::update() {
  HydrolicPressMover* m = mover.get();
  if (!m) return;
  if (!m->AllDone) {
    armed_ = true;
    return;
  }
  if (armed_ && !m->shouldMove && !m->is_invoking("InstentiateObject")) {
    armed_ = false;
    m->SqueezeFootball();
  }
}

// Gives a part a single push at the first physics step that finds it no longer kinematic, as
// on_trigger_enter leaves it; flown_ then leaves its motion to the physics.
void FlyOutWhenLoose::fixed_update() {
  if (flown_) return;
  auto* body = get_component<engine::Rigidbody>();
  if (!body || body->is_kinematic()) return;
  flown_ = true;
  using engine::Random;
  const float x = transform().position().x;
  // An x of 0.3 gives 1, -0.2 gives -1, and within 0.05 of the middle a coin toss decides.
  const float side = x > 0.05f ? 1.0f : x < -0.05f ? -1.0f : (Random::chance(0.5f) ? 1.0f : -1.0f);
  body->set_velocity(speed * engine::Vec3(side * Random::range(0.15f, 0.45f), 0.08f, -Random::range(0.8f, 1.15f)));
  body->set_angular_velocity(
      {Random::range(-4.0f, 4.0f), Random::range(-3.0f, 3.0f), -side * Random::range(2.0f, 6.0f)});
}

}  // namespace toys
