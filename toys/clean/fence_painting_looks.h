#pragma once
// The fence painting's presentation: the metre counter pops with a chime as
// it goes up, and the bushes behind the fence come round again: one that
// slides off the left is moved on to the right.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "toys/clean/fence_painting.h"

namespace toys {

class FenceLooks : public engine::Behaviour {
 public:
  engine::Handle<FenceManager> manager;
  engine::Handle<engine::AudioSource> effects;
  engine::ClipPtr metre;

 protected:
  void late_update() override;

 private:
  int seen_count_ = 0;
};

// Keeps a strip of evenly spaced children (`spacing` apart, in the strip's
// units) over the view: a child left of `leftEdge` (world x) moves on by the
// whole row.
class StripRecycle : public engine::Behaviour {
 public:
  float spacing = 400;
  float leftEdge = -9;

 protected:
  void late_update() override;
};

}  // namespace toys
