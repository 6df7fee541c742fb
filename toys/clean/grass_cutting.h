#pragma once
// The grass cutting toy: a lawn seen from above and a mower that glides after
// the finger, turns to face along its way, spins its blade and mows the grass
// under it, throwing clippings while it moves. The erase mask on the lawn
// mows under the mower; at 89 % mown the lawn is renewed at once, and the
// finger must be lifted and pressed again to go on.
//
// GrassCutCamSetting fits the mower's limits to the screen when the scene
// starts; the mask follows the mower and reads this toy's isDone, and this
// toy keeps the mask's input on only while the mower is dragged.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "kit/erase_mask.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace toys {

// The mown share at which a lawn counts as done (227/255 on the mask's steps).
inline constexpr float kGrassCutDone = 0.89f;

// The blade's spin: turns its object while playing.
class BladeSpin : public engine::Cloneable<BladeSpin> {
 public:
  float degreesPerSecond = -1440;
  bool playing = false;

  void Play() { playing = true; }
  void Pause() { playing = false; }

 protected:
  void update() override;
};

class GrassCutManager : public kit::EraseMaskOwner {
 public:
  // --- Editor-set ---
  engine::Handle<engine::Object> cutter;
  engine::Handle<BladeSpin> rotator;  // the blade and its spin
  float lerpSpeed = 6;                // share of the way to the finger per second
  engine::Handle<kit::EraseProgress> _GrassCutEaraseProgress;
  engine::Handle<kit::EraseMask> GrassInts;
  engine::Handle<engine::ParticleSystem> grassPart;  // clippings
  engine::Handle<engine::AudioSource> cutsfx;
  engine::Handle<engine::AudioSource> machineSfx;  // idle, playing from the start

  // --- Set by GrassCutCamSetting: x between LeftClamp and RightClamp, y between TopClamp (low) and BottomClamp (high)
  // ---
  engine::Vec3 LeftClamp{-100, 0, 0}, RightClamp{100, 0, 0};
  engine::Vec3 TopClamp{0, -100, 0}, BottomClamp{0, 100, 0};

  // --- State ---
  bool isDragging = false;
  engine::Vec3 lastCutterPosition{0.0f};
  float tempX = 0, tempY = 0;
  int lawns = 0;  // lawns mown this visit

  void GrassCutProgress(float progress);
  void startGrass();
  void FollowMousePosition();
  void RotateToMousePosition();
  [[nodiscard]] engine::Vec3 GetMouseWorldPosition();
  [[nodiscard]] static float AngleBetweenPoints(engine::Vec2 a, engine::Vec2 b);

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void Release();
  void Clippings();
  void Attach();
  void Detach();
  void GateMask();
};

// Fits the mower's limits to the main camera's view at start.
class GrassCutCamSetting : public engine::Behaviour {
 public:
  engine::Handle<toys::GrassCutManager> GrassCutManager;  // editor-set
  engine::Vec3 left{0.0f}, right{0.0f}, top{0.0f}, bottom{0.0f};

  // Works the limits out for the camera as it is now and hands them to the toy.
  void Fit();

 protected:
  void start() override { Fit(); }
};

}  // namespace toys
