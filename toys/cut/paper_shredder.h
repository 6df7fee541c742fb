#pragma once
// The paper shredder: the player lifts a page off the stack, drags it over
// the desk to the shredder's feed and, by moving the finger up the screen,
// tilts it from lying flat to standing upright. A page let go upright in the
// feed (touching both feed zones) is drawn in and cut into strips that fall
// into the bin while the motor hums; anywhere else it glides back to where
// it was picked up. Dragging rustles; the rustle fades with the movement.
//
// The strips' animation ends with an event that calls Reset_ on its own
// object's pageCollider, which ends the shredding and removes the strips.
#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/physics3d/contacts3d.h"
#include "engine/physics3d/physics3d.h"

namespace engine {
class Animator;
class AudioSource;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace toys {

// Pages carry this tag; the surface the held page slides over carries kShredderSurfaceTag.
inline constexpr const char* kShredderPageTag = "Cube";
inline constexpr const char* kShredderSurfaceTag = "Pen";

// The tilt gesture's screen heights, in pixels of the 1920-high reference
// screen (touches are scaled to it, so every screen tilts alike).
inline constexpr float kTiltPickMin = 800, kTiltPickMax = 1200;  // a pickup here sets the reference
inline constexpr float kTiltMoveMin = 600, kTiltMoveMax = 1100;  // moves here set it and tilt
inline constexpr float kTiltSpan = 500;                          // pixels up to stand upright

// The held pose (lying flat, print up) and the feeding pose (upright, print to the player).
[[nodiscard]] engine::Quat shredder_hold_pose();
[[nodiscard]] engine::Quat shredder_feed_pose();

class PapperShredder;

// On each page: where it was picked up (the return target) and its two glides.
class Page : public engine::Cloneable<Page> {
 public:
  engine::Vec3 savedPos{0.0f};
  engine::Quat savedRot{1, 0, 0, 0};
  bool IsSelected = false;
  float t = 1;
  bool islerpOn = false;
  bool islerpOn1 = false;
  float t1 = 1;
  // This glide was started by a return that took control from the player:
  // only such a glide hands it back when it ends.
  bool tookControl = false;

 protected:
  void update() override;
};

// A feed zone: counts the pages touching it, at most one at a time. The
// strips' end event also lands here (Reset_).
class pageCollider : public engine::Cloneable<pageCollider>, public engine::ContactListener3D {
 public:
  bool iscollided = false;

  pageCollider();
  void Reset_();

  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_stay(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;
};

class PapperShredder : public engine::Behaviour {
 public:
  static inline engine::Handle<PapperShredder> instance;

  // --- Editor-set ---
  uint32_t _layermask = 0;                                      // the pages' layers
  uint32_t _layermask1 = 0;                                     // the surface's layers
  std::vector<engine::Handle<engine::Animator>> shradded_page;  // one strips animation per page
  engine::Handle<engine::Transform> pagepos;
  engine::Handle<engine::Animator> mainShradedeffect;
  engine::Handle<engine::Animator> shradedmachineAnim;
  engine::Handle<engine::ParticleSystem> shredded_ps;
  engine::Handle<engine::AudioSource> machineSound;
  engine::Handle<engine::AudioSource> papperback_Sfx;
  engine::Handle<engine::AudioSource> PapperMovement_Sfx;
  engine::Handle<engine::AudioSource> pickup_Sfx;  // the flick of a page lifted off the stack (may be empty)

  // --- State ---
  engine::Handle<engine::Transform> page_transform;
  bool isControlable = true;
  int shardedCount = 0;
  engine::Ray ray{};
  std::optional<engine::RaycastHit> _hit;
  float savedvalue = 0;
  float changeValue = 0;
  engine::Quat savedRot{1, 0, 0, 0};
  int collisioncount = 0;
  bool ismachineOn = false;
  bool isloop = false;
  bool isPaperMoving = false;
  engine::Handle<Page> _page;
  float f = 0;

  PapperShredder();
  ~PapperShredder() override;

  void ResetValue();
  void Enableparticles();
  void DisableParticles();
  void ResetScene();
  void LoopSoundFx1();
  void PapperMovemetnLoopSoundFx1();
  // The return step: the page last picked up glides home.
  void ReturnPage();
  // The strips of the page now in the machine, if there is one left.
  [[nodiscard]] engine::Animator* current_strips() const;

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void touch_began(engine::Vec2 screen);
  void touch_moved(engine::Vec2 screen);
  void touch_ended();
  // A ray from the main camera through the screen point against `mask`.
  bool cast(engine::Vec2 screen, uint32_t mask);
  [[nodiscard]] float reference_y(engine::Vec2 screen);
};

}  // namespace toys
