#pragma once
// The hydraulic press toy: the player holds the press button and the head
// travels down onto the object on the bed. A squeezable object flattens
// through its blend shape while the head touches it; a breakable one loses a
// part at every touch. A finished object makes way for the next one of a
// fixed cycle once the head reaches the bed.
//
// The head carries a kinematic body with a solid collider (it shoves loose
// parts aside) and a trigger on its face: the face's touches are the press's
// contacts, so kinematic parts and the static bed stop report too.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/physics3d/contacts3d.h"
#include "engine/render/mesh_data.h"

namespace engine {
class Collider;
class EventTrigger;
class Rigidbody;
class SkinnedMeshRenderer;
class TweenPlayer;
}  // namespace engine

namespace toys {

// Collider tags the press reacts to.
inline constexpr const char* kPressableTag = "Pressable";
inline constexpr const char* kTopPartTag = "TopPart";
inline constexpr const char* kBreakableTag = "Breakable";
inline constexpr const char* kBottomTag = "HydrolicBottom";

// The effect clips of the scene's sound manager, by their place in its SFX list.
enum class PressSound : int { click, finished, squash, spare, release, top_hit };
inline constexpr int kPressSoundCount = 6;
static_assert(int(PressSound::top_hit) + 1 == kPressSoundCount, "one clip for every sound");

// The scene's controller: its one duty is the overlay set-up when the toy starts.
class HydraulicController : public engine::Cloneable<HydraulicController> {
 protected:
  void start() override;
};

// On the press head: moves it, squeezes and breaks the objects, and runs the cycle.
class HydrolicPressMover : public engine::Cloneable<HydrolicPressMover>, public engine::ContactListener3D {
 public:
  engine::Handle<engine::Rigidbody> rb;
  float moveSpeed = 1;  // world units per second, downwards
  bool shouldMove = false;
  bool AllDone = false;
  bool isInitialized = false;

  // Editor-set: the objects, used in a fixed cycle (templates).
  std::vector<engine::Handle<engine::Object>> Object;
  engine::Handle<engine::Object> CurrentGameObject;
  // Editor-set effects: restarted by deactivating, moving and activating them.
  engine::Handle<engine::Object> sparkParticles;
  engine::Handle<engine::Object> MetalParticles;
  engine::Handle<engine::Object> AirParticles;
  int currentObj = 0;
  // Editor-set: the camera's tween, replayed when the head hits a "TopPart".
  engine::Handle<engine::TweenPlayer> CamTween;
  // The current object's own tween, when it has one.
  engine::Handle<engine::TweenPlayer> BallTween;
  // Editor-set: the press button.
  engine::Handle<engine::EventTrigger> eventTrigger;
  engine::Vec3 pos{0.0f};
  int index = 0;
  int Target = 0;
  // One entry per touch of a "Breakable" part, in touch order.
  std::vector<engine::Handle<engine::Rigidbody>> detachedBodies;

  int blendShapeCount = 0;
  engine::Handle<engine::SkinnedMeshRenderer> skinnedMeshRenderer;
  std::shared_ptr<engine::MeshData> skinnedMesh;
  float blendOne = 0;  // squeeze weight, 0..100
  float blendTwo = 0;
  float blendSpeed = 1;  // weight added per physics step of contact
  bool blendOneFinished = false;
  bool playsoundBlend = false;

  // --- Operations (the press button and editor bindings call these) ---
  void GiveInput(bool enable);
  void InstentiateObject();
  void ReleasePress();
  void ResetValues();
  // Resumes the descent after a second.
  void SqueezeFootball();
  void ShowSparkParticles(const engine::Vec3& at);
  void ShowExplosionParticles(const engine::Vec3& at, engine::Object* effect);

  // --- Contacts of the head's face ---
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_stay(engine::Collider& other) override;

 protected:
  void on_attached() override;
  void start() override;
  void update() override;

 private:
  void MoveUp();
  void stopCollider(engine::Collider& other);
  void checkDestruction();
  void setBlendShapes();
  void DisablePressButton();
  engine::Routine SqueezeFootballRoutine();
  void expose_operations();
  [[nodiscard]] long long physics_steps() const;

  // Where the last kinematic move sent the head, and in which physics step.
  engine::Vec3 move_target_{0.0f};
  long long move_target_step_ = -1;
  bool has_move_target_ = false;
};

// On the press head: when an object finishes while the button is up, the head
// goes on to the bed by itself a second later.
class ResumeWhenFinished : public engine::Cloneable<ResumeWhenFinished> {
 public:
  engine::Handle<HydrolicPressMover> mover;

 protected:
  void update() override;

 private:
  bool armed_ = true;
};

// On a breakable part: sends it out from under the head once it has come
// loose, towards the player and a little to its side, spinning, the way a
// crushed piece shoots out. Held between the head and the parts still fast
// below it, it would otherwise stay trapped there.
class FlyOutWhenLoose : public engine::Cloneable<FlyOutWhenLoose> {
 public:
  float speed = 3.4f;  // world units per second, mostly towards the camera

 protected:
  void fixed_update() override;

 private:
  bool flown_ = false;
};

}  // namespace toys
