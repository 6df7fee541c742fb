#pragma once
// The power wash toy: a pressure washer's nozzle over a grimy surface. While a
// finger is down the nozzle follows it (its motion amplified), the jet sprays,
// foam and sparkles follow and the machine runs; the erase mask on the
// surface washes it under the nozzle. At three quarters clean the rest is
// washed at once, the nozzle goes back to its rest place and a fresh dirty
// surface drops in from above.
//
// The mask is set to follow the nozzle and to read this toy's isDone; this
// toy keeps the mask's input on only while the nozzle is dragged, so nothing
// washes while the finger rests under the ad panel or between surfaces.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "kit/erase_mask.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace toys {

// The washed share at which a surface counts as clean (192/255 on the mask's steps).
inline constexpr float kPowerWashDone = 0.75f;
// The nozzle's way back and the new surface's fall, in seconds.
inline constexpr float kNozzleReturnSeconds = 0.5f;
inline constexpr float kDirtDropDelay = 0.5f;
inline constexpr float kDirtDropSeconds = 0.7f;
// Where a new surface starts, in its parent's units, before it drops in.
inline constexpr float kDirtStartY = 2500;

class PowerWashManager : public kit::EraseMaskOwner {
 public:
  // --- Editor-set ---
  engine::Handle<engine::Object> toolWash;  // the nozzle
  engine::Handle<kit::EraseProgress> _PowerWashEaraseProgress;
  engine::Handle<kit::EraseMask> PowerInts;
  engine::Handle<engine::Object> dirt;  // the surface, dropped in anew for each wash
  engine::Handle<engine::AudioSource> machineSou;
  engine::Handle<engine::ParticleSystem> WaterParticle;  // the jet: its renderer shows while washing
  engine::Handle<engine::ParticleSystem> WaterParticleChild_1;
  engine::Handle<engine::ParticleSystem> WaterParticleChild_2;
  engine::Handle<engine::ParticleSystem> ShineTrailParticles;
  engine::Handle<engine::Object> ClampHorizontalMin, ClampHorizontalMax;
  engine::Handle<engine::Object> ClampVerticalMin, ClampVerticalMax;
  float DragAmplificationFactor = 1.5f;
  // Where the nozzle rests, in its parent's space.
  engine::Vec3 restLocal{0.0f, 0.22f, 0.0f};

  // --- State ---
  bool isDragging = false;
  float yPosDirt = 0;
  engine::Vec3 old_position{0.0f};
  engine::Vec3 offset{0.0f};
  engine::Vec2 curScreenPoint{0.0f};
  engine::Vec3 curPosition{0.0f};
  int washed = 0;  // surfaces washed this visit

  void FollowMousePosition();
  [[nodiscard]] engine::Vec3 GetMouseWorldPosition();
  void PowerWashProgress(float progress);
  void startDirt();

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void Press();
  // Lets go of the nozzle: no drag, no machine, the jet hidden and its effects stopped.
  void Release();
  void ShowJet(bool on);
  void Attach();
  void Detach();
  // The mask works only under a dragged nozzle over an unfinished surface.
  void GateMask();
  [[nodiscard]] engine::Vec3 PointerWorld(engine::Vec2 screen);
};

}  // namespace toys
