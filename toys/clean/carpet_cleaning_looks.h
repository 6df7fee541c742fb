#pragma once
// Carpet cleaning's looks: the roll that unrolls the rug (its "animation",
// off until a swipe turns it on, ending in the unroll event), the wet look
// that follows the rug's wetness, the jiggle of a tool at work and the hint
// hand's swipe.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "kit/padded_rect_mask.h"

namespace engine {
class SpriteRenderer;
}

namespace toys {

class CarpAnimEvent;
class CarpetManager;

class RugUnroll : public engine::Behaviour {
 public:
  engine::Handle<kit::PaddedRectMask> reveal;  // over the flat rug: its bottom padding shrinks
  engine::Handle<CarpAnimEvent> onDone;
  engine::Handle<engine::SpriteRenderer> art;  // the roll's picture, gone once unrolled
  float rugHeight = 9.5f;                      // local units
  float seconds = 0.9f;
  [[nodiscard]] float done_share() const { return t_; }

 protected:
  void on_enable() override;
  void update() override;

 private:
  float t_ = 0;
  float top_y_ = 0;
  bool begun_ = false;
};

// The rug's wet sheen: its alpha goes to the wetness (0 once the rug is not
// the one in play) at a full fade per 0.2 s.
class WetLook : public engine::Behaviour {
 public:
  engine::Handle<CarpetManager> manager;
  engine::Handle<engine::SpriteRenderer> wet;
  int rug = 0;

 protected:
  void update() override;
};

// A tool at work: its picture shakes and tilts a little.
class ToolWobble : public engine::Behaviour {
 public:
  engine::Handle<engine::Transform> art;
  float degrees = 4;
  float hz = 14;

 protected:
  void update() override;
  void on_disable() override;

 private:
  float t_ = 0;
};

// The hint hand sweeping down over the roll, again and again.
class HandSwipe : public engine::Behaviour {
 public:
  engine::Handle<engine::SpriteRenderer> hand;
  float distance = 3.0f;
  float seconds = 1.3f;

 protected:
  void on_enable() override;
  void update() override;

 private:
  float t_ = 0;
  float start_y_ = 0;
  bool placed_ = false;
};

}  // namespace toys
