#pragma once
// The grass cutting's presentation: when a lawn is done a chime plays and the
// mown lawn lingers over the fresh one and fades, so the grass seems to grow
// back rather than jump.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "toys/clean/grass_cutting.h"

namespace engine {
class SpriteRenderer;
}

namespace toys {

class GrassCutLooks : public engine::Behaviour {
 public:
  engine::Handle<GrassCutManager> manager;
  engine::Handle<engine::SpriteRenderer> afterglow;  // the mown lawn, shown over the fresh one as it fades
  engine::Handle<engine::AudioSource> effects;
  engine::ClipPtr chime;
  float fadeSeconds = 0.9f;

 protected:
  void late_update() override;

 private:
  int seen_lawns_ = 0;
  float fade_left_ = 0;
};

}  // namespace toys
