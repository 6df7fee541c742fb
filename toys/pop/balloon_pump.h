#pragma once
// The balloon pump toy: holding the pump's handle pushes it down and blows
// air into the balloon, which swells and starts to sway; letting go lets the
// handle rise and the balloon slowly lose air. A balloon blown to full size
// bursts into confetti with a bang and a pulse, and the next balloon of the
// set takes its place.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
class AudioSource;
class SkinnedMeshRenderer;
}  // namespace engine

namespace toys {

// The tag on the handle's collider.
inline constexpr const char* kPumpHandleTag = "Bolt";
// The balloons' sway parameter.
inline constexpr const char* kBalloonMoveParameter = "BallonMove";

// The scene's controller.
class BalloonPumpGamePlay : public engine::Behaviour {
 public:
  // Blend weights run from 0 to this.
  static constexpr float kFull = 100;
  // The balloon sways above this weight.
  static constexpr float kSwayFrom = 25;
  // From a burst to the next balloon.
  static constexpr float kNextBalloonAfter = 0.75f;

  // --- Editor-set ---
  engine::Handle<engine::SkinnedMeshRenderer> meshRenderer;  // the pump; shape 0 is pushed down
  // The balloons, used in turn; shape 0 is inflated; each has an animator with "BallonMove".
  std::vector<engine::Handle<engine::SkinnedMeshRenderer>> balloonMeshrender;
  std::vector<engine::Handle<engine::Object>> ballonBlastFx;  // one burst effect per balloon
  float pressSpeed = 7;           // handle travel per frame
  float balloonairSpeed2 = 0.7f;  // inflation per frame
  float balloonairSpeed = 0.12f;  // deflation per frame
  float timerInc = 0.45f;         // seconds of air flow per stroke at most
  engine::Handle<engine::AudioSource> audiosource;
  engine::ClipPtr pumpSoundSfx, ballonblastSfx;

  // --- State ---
  bool isPress = false;
  bool isBalloonAir = false;
  bool isDone = false;
  float value = 0;         // the handle, 0 up to 100 down
  float balloonValue = 0;  // the balloon, 0 to 100
  int selectBalloon = 0;
  float timer = 0;
  bool isblast = false;
  engine::Handle<engine::Animator> ballon_anim;
  int bursts = 0;  // balloons burst since the start

  // Brings the next balloon of the set in (wrapping after the last).
  void NextBalloon();

 protected:
  void start() override;
  void update() override;

 private:
  void Input();
  void Pump();
  void AirTimer();
  void Balloon();
  void Sway();
  void Burst();
  void Play(const engine::ClipPtr& clip);
  [[nodiscard]] engine::SkinnedMeshRenderer* balloon() const;
  [[nodiscard]] bool balloon_shown() const;
  void SetBalloonWeight(float weight);
  engine::Routine NextBalloonLater();

  bool swaying_ = false;
};

}  // namespace toys
