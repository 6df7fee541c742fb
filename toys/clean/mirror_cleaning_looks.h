#pragma once
// The mirror's grime and its payoff: the grime is an erase mask over the
// glass, full when the mirror first shows, that the finger wipes away in
// streaks. Once little enough is left the last of it goes at once, the glass
// flashes, sparkles burst over it and a chime plays.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "kit/erase_mask.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace toys {

class MirrorGrime : public engine::Behaviour {
 public:
  engine::Handle<kit::EraseMask> grime;
  engine::Handle<kit::EraseProgress> progress;
  engine::Handle<engine::ParticleSystem> sparkles;
  engine::Handle<engine::SpriteRenderer> shine;  // a bright sweep shown when clean
  engine::Handle<engine::AudioSource> chime;
  // Grime left (0..1) at or under which the mirror counts as clean.
  float cleanAt = 0.06f;

  [[nodiscard]] bool clean() const { return clean_; }
  [[nodiscard]] float grime_left() const { return left_; }

 protected:
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void on_progress(float left);
  bool clean_ = false;
  float left_ = 1;
  float shine_t_ = -1;  // seconds into the shine sweep, -1 when none
};

// The cloth under the finger: it follows a touch on the glass, leans into the
// stroke and squashes a little as it rubs; lifted, it goes.
class WipeCloth : public engine::Behaviour {
 public:
  engine::Handle<engine::SpriteRenderer> cloth;

 protected:
  void update() override;

 private:
  float lean_ = 0;
};

}  // namespace toys
