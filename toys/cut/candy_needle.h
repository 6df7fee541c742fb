#pragma once
// The candy needle toy: a thin honeycomb candy with a shape pressed into it.
// The player drags a needle over the candy to carve the shape out. The candy
// outside the shape is cut into segments; a segment breaks off, slides away
// and shrinks out of sight once the needle has passed through every one of
// its small trace zones along the outline. When every segment is off, the
// shape is free: the outline goes, a celebration plays and an end effect
// shows. A needle that strays into the shape and crosses all but three of its
// own zones cracks the shape, and that candy can no longer be completed. A
// scratching sound fades in while the needle moves and out when it stops. A
// selection bar offers the shapes (the first free, the others through a
// rewarded ad); a next button moves on to the next unlocked shape.
//
// Per scene: SquidGameController, NeedleDrag. Per candy template: Candy, one
// CandyPiece per outer segment with its zones (Collide), and CandyInner (the
// shape) with its zones (CandyInnerPart); every zone is a 2D trigger.
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/physics2d/contacts2d.h"
#include "shell/item_collection.h"

namespace engine {
class AudioSource;
}

namespace toys {

// The key prefix of the shapes' unlocks: "Candy0", "Candy1", ...
inline constexpr const char* kCandyPrefix = "Candy";
// The tag of the needle's trigger: only it passes zones.
inline constexpr const char* kNeedleTag = "Needle";

class Candy : public engine::Cloneable<Candy> {
 public:
  engine::Handle<engine::Object> outline;
  engine::Handle<engine::AudioSource> audiosource;
  engine::ClipPtr breakSfx, congretsFx;
  int currentBreakcount = 0;
  int totalBreakCount = 0;  // the number of outer segments
  bool innerBreak = false;

  void SoundFx(const engine::ClipPtr& clip);
  void Vibration();
  // Every segment is off: starts the completion routine.
  void Complete();

 private:
  engine::Routine _complete();
};

// What a candy part has in common: the outer segments and the shape.
class CandyPart {
 public:
  virtual ~CandyPart() = default;
  virtual void MoveTheCandy() = 0;
  int collsionCount = 0;  // its zones: its direct children
  int currentcollisionCount = 0;
};

class CandyPiece : public engine::Cloneable<CandyPiece>, public CandyPart {
 public:
  engine::Handle<engine::Object> outer;  // where it slides when it breaks
  engine::Handle<Candy> _candy;

  void MoveTheCandy() override;

 protected:
  void awake() override;
};

class CandyInner : public engine::Cloneable<CandyInner>, public CandyPart {
 public:
  engine::Handle<engine::Object> outer;
  engine::Handle<Candy> _candy;

  void MoveTheCandy() override;

 protected:
  void awake() override;
};

// A zone of an outer segment, passed when the needle leaves it.
class Collide : public engine::Cloneable<Collide>, public engine::ContactListener2D {
 public:
  engine::Handle<CandyPiece> _cadyPiece;
  bool iscollide = false;

  void on_trigger_exit_2d(engine::Collider2D& other) override;
};

// A zone of the shape.
class CandyInnerPart : public engine::Cloneable<CandyInnerPart>, public engine::ContactListener2D {
 public:
  engine::Handle<CandyInner> _cadyPiece;
  bool iscollide = false;

  void on_trigger_exit_2d(engine::Collider2D& other) override;
};

class SquidGameController : public engine::Behaviour {
 public:
  // The controller of the running scene; reads empty once it is gone.
  static inline engine::Handle<SquidGameController> instance;

  // --- Editor-set ---
  std::vector<engine::Handle<engine::Object>> Candies;    // one template per shape
  std::vector<engine::Handle<engine::Object>> selection;  // child 0 highlight, child 1 lock badge
  int selectionIndex = 0;
  engine::Handle<engine::Object> SpawnPOint, spanwMidPOint, OutPoint;
  engine::Handle<engine::Object> nextBtn;
  engine::Handle<engine::Object> bg;
  engine::Handle<engine::Object> endFx;

  // --- State ---
  int currentIndex = 0;
  engine::Handle<engine::Object> spanwedObj;
  engine::Handle<engine::Object> prevObj;
  bool isLoop = false;

  SquidGameController();

  void SelectTheCandy(int index);
  void UnloclCandy();
  void Next();
  void SetOutline(int index);
  void SpawnCandy(int index, float t = 0);

  [[nodiscard]] shell::ItemCollection& items() { return items_; }
  // The candy on screen, or null.
  [[nodiscard]] Candy* current_candy() const;

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  // What choosing an unlocked shape does.
  void show(int index);
  shell::ItemCollection items_;
};

class NeedleDrag : public engine::Behaviour {
 public:
  static constexpr float kLoudest = 0.45f;
  static constexpr float kFade = 4;  // volume per second

  engine::Handle<engine::Object> needleParent;
  std::optional<engine::Vec2> hit;  // where the last ray cast met a collider
  engine::Ray ray{};
  bool isLoop = false;
  engine::Handle<engine::AudioSource> bolt_fx;  // the looping scratch

  void LoopSoundFx();

 protected:
  void update() override;

 private:
  void place_at(engine::Vec2 screen);
  void rest();
};

}  // namespace toys
