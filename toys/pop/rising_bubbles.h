#pragma once
// The rising bubbles toy: soap bubbles keep rising from below the screen, and
// a finger that touches or slides into one pops it: a burst takes its place,
// a pop sounds, the phone pulses and the counter goes up. The template pool's
// spawner makes the bubbles; a bubble popped or at the top of its rise goes
// out of play (resting out of sight, for the spawner to send up again).
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/input/collider_pointer_events.h"
#include "kit/object_pooling.h"

namespace engine {
class SpriteRenderer;
class Text;
}  // namespace engine

namespace toys {

// One bubble.
class BubbleClick : public engine::Cloneable<BubbleClick>, public kit::SpawnedMover, public engine::PointerListener {
 public:
  // How long a bubble takes to rise to its end point.
  static constexpr float kRiseSeconds = 10;
  // After DestroyBubble, when the bubble comes back.
  static constexpr float kResetAfter = 2;
  // Where a bubble out of play waits, far below the screen.
  static constexpr float kRestingY = -60;

  engine::Handle<engine::SpriteRenderer> sr;
  engine::Handle<engine::Object> blastSprite;  // editor-set: the burst template
  engine::Vec2 orignanlPos{0.0f};
  engine::Handle<engine::Transform> endPos;

  // Rises to the end point's height, then goes.
  void Move(engine::Transform& t);
  void MoveToEndpoint(engine::Transform& endpoint) override { Move(endpoint); }
  [[nodiscard]] bool Resting() const override { return resting_; }
  // Bound to the bubble's own content: hide with a pop and a pulse, back in 2 s.
  void DestroyBubble();
  void Resetbubble();

  [[nodiscard]] bool popped() const { return popped_; }
  // Rising (not resting).
  [[nodiscard]] bool InPlay() const { return !resting_; }

 protected:
  void on_enable() override;
  void on_pointer_enter(const engine::PointerEvent& e) override;

 private:
  // Out of play: still, hidden and far below the screen (so no touch finds
  // it), ready to be sent up again. It stays live: waking a sleeping object
  // would rebuild its collider at every trip.
  void Remove();
  bool popped_ = false;
  bool resting_ = true;  // until its first Move  // counted already: a second enter in the same frame counts nothing
};

// The counter: bubbles popped in this visit. It also asks the template pool,
// once a second, for a pooled copy of each of its first three templates.
class SpawnManager : public engine::Behaviour {
 public:
  static constexpr float kFirstRequestAt = 1;
  static constexpr float kRequestEvery = 1;
  static constexpr int kRequestedTemplates = 3;

  static inline engine::Handle<SpawnManager> instance;

  engine::Handle<kit::ObjectPooling> objectPooler;  // editor-set
  engine::Handle<engine::Text> countertxt;          // editor-set
  int count = 0;

  // One more bubble popped, shown at once.
  void Counter();

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  engine::Routine RequestPooled();
};

// Starts the toy.
class BubbleHandler : public engine::Behaviour {
 protected:
  void start() override;
};

}  // namespace toys
