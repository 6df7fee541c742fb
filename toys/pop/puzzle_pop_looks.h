#pragma once
// How puzzle pop shows where it stands: the counter follows the stage's
// pops, and the pointing hand bobs while it waits for the first one.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "toys/pop/puzzle_pop.h"

namespace engine {
class Text;
}

namespace toys {

// Keeps the counter at "pops/bubbles" of the stage in play.
class PuzzlePopCounter : public engine::Cloneable<PuzzlePopCounter> {
 public:
  engine::Handle<PuzzlePopManager> manager;
  engine::Handle<engine::Text> counter;

 protected:
  void late_update() override;

 private:
  int shown_popped_ = -1, shown_total_ = -1;
};

// Bobs its object up and down from where it was placed.
class HandBob : public engine::Cloneable<HandBob> {
 public:
  float height = 0.25f, period = 0.9f;

 protected:
  void start() override;
  void update() override;

 private:
  engine::Vec3 rest_{0.0f};
};

}  // namespace toys
