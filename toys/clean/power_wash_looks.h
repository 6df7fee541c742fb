#pragma once
// The power wash's presentation: the spray fan shown with the jet, a burst of
// sparkles and a chime when a surface comes clean, a new look for every
// surface, the whoosh of a new one dropping in and the thud as it lands.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "toys/clean/power_wash.h"

namespace engine {
class SpriteRenderer;
}

namespace toys {

class PowerWashLooks : public engine::Behaviour {
 public:
  engine::Handle<PowerWashManager> manager;
  engine::Handle<engine::SpriteRenderer> fan;            // shown with the jet
  engine::Handle<engine::SpriteRenderer> grimy;          // the dirty surface behind the mask's picture
  engine::Handle<engine::SpriteRenderer> washedPicture;  // the mask's picture: the clean surface
  engine::Handle<engine::ParticleSystem> cleanBurst;
  engine::Handle<engine::AudioSource> effects;
  engine::ClipPtr chime, whoosh, thud;
  // One clean and one dirty look per surface, taken in turn.
  std::vector<engine::SpritePtr> cleanLooks, dirtyLooks;
  int look = 0;

 protected:
  void late_update() override;

 private:
  void Play(const engine::ClipPtr& clip);
  void NextLook();
  int seen_washed_ = 0;
  bool was_done_ = false;
  bool was_up_ = false;
};

}  // namespace toys
