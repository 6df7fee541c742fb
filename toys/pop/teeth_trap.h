#pragma once
// The teeth trap: an open mouth full of toy teeth. A finger pressed or slid
// over a tooth pops it out with a pop and a pulse; one tooth, drawn anew
// every round, is the trap: it snaps the mouth shut with a shake, a blast
// and an explosion, and a second later the round starts over.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "engine/core/routine.h"

namespace engine {
class AudioSource;
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace kit {
class CamerShake;
}

namespace toys {

// What every tooth's object name holds: only those are pressed.
inline constexpr const char* kToothName = "Teeth";

// One tooth.
class TeethBlast : public engine::Cloneable<TeethBlast> {
 public:
  bool isBlast = false;  // the trap
  engine::Handle<engine::SpriteRenderer> picture;
  engine::Handle<engine::Collider2D> collider;

  // Out of the mouth: neither drawn nor pressed any more, so a finger that
  // rests where it was finds nothing.
  void Hide();
  [[nodiscard]] bool out() const { return out_; }

 protected:
  void awake() override;

 private:
  bool out_ = false;
};

// The scene's controller.
class TeethBurstManager : public engine::Behaviour {
 public:
  // From the snap to the new round.
  static constexpr float kRestartAfter = 1.0f;

  // --- Editor-set ---
  std::vector<engine::Handle<TeethBlast>> teethBlasts;
  engine::Handle<engine::Object> mouthOpen, mouthClose, explosion;
  engine::Handle<engine::AudioSource> AudioSource;  // the one-shots
  engine::Handle<engine::AudioSource> blastSource;  // the blast, its clip set
  engine::ClipPtr clipTeethPop, mouthCloseclip;
  engine::Handle<kit::CamerShake> CamerShake;

  // --- State ---
  bool isDone = false;  // the trap has sprung: input is over

  // Teeth still in the mouth.
  [[nodiscard]] int teeth_in() const;

 protected:
  void start() override;
  void update() override;

 private:
  void PressAt(engine::Vec2 screen);
  void PopTooth(TeethBlast& tooth);
  engine::Routine Ending();
};

}  // namespace toys
