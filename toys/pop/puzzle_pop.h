#pragma once
// Puzzle pop: four stages, each a character who slides in with a pop-it
// puzzle. The player drags the four pieces of the tray into their slots,
// which assembles the pop-it, then pops its bubbles by touching or sliding
// over them. The last bubble of a stage bursts confetti, the character
// slides out and the next one comes in; after the fourth a retry button
// shows, which starts the scene over.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/physics2d/contacts2d.h"
#include "engine/input/collider_pointer_events.h"

namespace engine {
class AudioSource;
class Collider2D;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace toys {

// The tag on every bubble's collider.
inline constexpr const char* kPuzzleBubbleTag = "Pop";

// The scene's controller.
class PuzzlePopManager : public engine::Behaviour {
 public:
  static constexpr int kStages = 4;
  static constexpr int kPiecesPerStage = 4;
  // The characters' slide: out to the left, in from the right, each after a pause.
  static constexpr float kSlideOutX = -14, kSlideInFromX = 14;
  static constexpr float kSlideSeconds = 0.5f, kSlideDelay = 0.5f;

  // The scene's controller while its scene is up (empty otherwise).
  static inline engine::Handle<PuzzlePopManager> inst;

  // --- Set by the scene ---
  std::vector<engine::Handle<engine::Object>> puzzlePopActive;  // per stage, the assembled pop-it
  std::vector<engine::Handle<engine::Object>> Alien;            // per stage, the character
  std::vector<engine::Handle<engine::Object>> uiParts;          // per stage, the tray of pieces
  std::vector<int> countPopPiece;  // per stage, the pops that complete it (its pop-it's bubbles)
  engine::Handle<engine::Object> hand, retry;
  engine::Handle<engine::ParticleSystem> hitPart, confetty;
  engine::Handle<engine::AudioSource> PopSource, confetsorce;
  engine::ClipPtr clip, successClip, snatchclip, shineClip;
  engine::ClipPtr pickClip;  // a piece picked up

  // --- State ---
  int countPuzzlePiece = 0;  // pieces placed in the current stage
  int countPopactive = 0;    // the current stage
  bool isPopit = false;      // the popping phase is on
  int countHowPop = 0;       // pops made in the current stage

  // A piece snapped into its slot; the fourth assembles the pop-it.
  void PiecePlaced();
  // Pops whatever bubble lies at `world` (a touch that began or moved there).
  void PopAt(engine::Vec2 world);
  // The retry button: the scene from its first stage.
  void Retry();
  // A piece picked up: a soft click and a pulse.
  void PiecePicked();

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void Play(const engine::ClipPtr& c);
  void StageComplete();
  void SlideInNext();
};

// One draggable piece: grown while held, back home when dropped anywhere
// but on its own slot (whose object bears the piece's name).
class PuzzlePopDrag : public engine::Cloneable<PuzzlePopDrag>, public engine::PointerListener {
 public:
  static constexpr float kGrowSeconds = 0.5f;
  static constexpr float kReturnSeconds = 0.5f;
  static constexpr float kJumpHeight = 1.5f;
  // Sizes in hundredths of the piece's size in its tray.
  static constexpr float kHeldScale = 260, kHeldScaleThird = 190, kHomeScale = 100;
  static constexpr int kHeldOrder = 53, kRestOrder = 51;

  bool is_allowed_to_return = true;
  engine::Vec3 old_position{0.0f};
  engine::Vec3 offset{0.0f};
  bool isThird = false;
  float tray_scale = 1;  // the world scale that reads as 100

  [[nodiscard]] bool held() const { return held_; }
  [[nodiscard]] bool going_home() const { return going_home_; }

  void on_pointer_down(const engine::PointerEvent& e) override;
  void on_pointer_drag(const engine::PointerEvent& e) override;
  void on_pointer_up(const engine::PointerEvent& e) override;
  // Back to old_position in a straight glide, collider off until there.
  void SendHome();

 protected:
  void update() override;

 private:
  [[nodiscard]] engine::Vec3 PointerWorld(engine::Vec2 screen);
  void SetOrder(int order);
  void SetCollider(bool on);
  void Grow(float to);
  bool held_ = false;
  bool going_home_ = false;
};

// One slot: fills when the piece of its name touches it.
class PuzzlePopitScript : public engine::Cloneable<PuzzlePopitScript>, public engine::ContactListener2D {
 public:
  engine::Handle<engine::SpriteRenderer> SpriteRenderer;  // the filled look, hidden until filled
  engine::Handle<engine::Collider2D> BoxCollider2D;
  engine::Handle<toys::PuzzlePopManager> PuzzlePopManager;

  void on_trigger_enter_2d(engine::Collider2D& other) override;
};

}  // namespace toys
