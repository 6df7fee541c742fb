#pragma once
// The balloon pop toy: a sky full of balloons. Touching a balloon or sliding
// a finger across them bursts each into confetti with a bang and a pulse; a
// counter shows the bursts, and every twelfth burst (or the last balloon
// gone) brings a fresh set 0.7 s later. Burst balloons are cleared away and a
// set only fills the places that stand empty, so sets never pile up.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class AudioSource;
class Collider2D;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace toys {

// The tag on every balloon's collider.
inline constexpr const char* kBalloonTag = "Ballon";

// One balloon: its picture, and the confetti it bursts into (its first child).
class BalloonClick : public engine::Cloneable<BalloonClick> {
 public:
  // A burst balloon is taken away once its confetti has had its moment.
  static constexpr float kRemoveAfter = 0.5f;

  engine::Handle<engine::SpriteRenderer> sr;
  engine::Handle<engine::Object> blastSprite;

  // Shows the confetti instead of the balloon and counts the burst; once only.
  void DestroyBalloon();
  // The balloon shown again and its confetti hidden; a burst one stays spent.
  void Resetbubble();

  [[nodiscard]] bool burst() const { return burst_; }

 protected:
  void awake() override;

 private:
  bool burst_ = false;
};

// Fills the places with balloons and counts the bursts.
class BalloonSpawner : public engine::Behaviour {
 public:
  static constexpr int kSetEvery = 12;
  static constexpr float kSetDelay = 0.7f;

  // The scene's spawner; empty once it is gone.
  static BalloonSpawner* instance;

  // --- Editor-set ---
  std::vector<engine::Handle<engine::Object>> objectsToSpawn;  // balloon templates
  std::vector<engine::Handle<engine::Object>> spawnPositions;  // one place per balloon of a set
  engine::Handle<engine::Object> balloonRoot;                  // where the copies go
  int Marks = 0;
  engine::Handle<engine::Text> MarksText;

  // --- State ---
  int droppedBubbles = 0;

  // One burst more: shows it, and brings a new set when it is due.
  void checkBalloons();
  // A balloon, drawn from the templates, on every place that has none standing.
  void SpawnObjects();

  // Balloons standing (not burst).
  [[nodiscard]] int standing() const;
  // Sets still on their way.
  [[nodiscard]] int sets_due() const { return sets_due_; }

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  engine::Routine SpawnLater();

  std::vector<engine::Handle<BalloonClick>> placed_;  // one per place
  int sets_due_ = 0;
};

// Reads the finger: whatever balloon it lands on or slides over bursts.
class BalloonDestroyer : public engine::Behaviour {
 public:
  bool isPressed = false;
  std::vector<engine::ClipPtr> ballonfx;
  engine::Handle<engine::AudioSource> audiosource;

 protected:
  void update() override;
};

}  // namespace toys
