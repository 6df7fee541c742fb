/*
 * Watches the wash manager in late_update and turns changes in its state into pictures and sounds.
 * It remembers the last values seen, so each change is answered once.
 */
#include "toys/clean/power_wash_looks.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "shell/switches.h"

namespace toys {

void PowerWashLooks::late_update() {
  PowerWashManager* m = manager.get();
  if (!m) return;
  if (engine::SpriteRenderer* f = fan.get()) {
    const engine::ParticleSystem* jet = m->WaterParticle.get();
    f->enabled = jet && jet->enabled;
  }
  if (m->washed != seen_washed_) {
    seen_washed_ = m->washed;
    Play(chime);
    if (engine::ParticleSystem* burst = cleanBurst.get()) burst->emit(40);
  }
  // A new surface waits high above the view: the moment to give it its look.
  const engine::Object* d = m->dirt.get();
  // Half of the 2500 start height, 1250 above the landed place, tells a waiting surface from a
  // landed one; was_up_ lets only the crossing upward count.
  const bool up = d && d->transform().local_position().y > m->yPosDirt + kDirtStartY * 0.5f;
  if (up && !was_up_) {
    NextLook();
    Play(whoosh);
  }
  was_up_ = up;
  // The thud is tied to isDone going back to false, not to the surface's height.
  if (was_done_ && !m->isDone) Play(thud);
  was_done_ = m->isDone;
}

void PowerWashLooks::NextLook() {
  // One index serves both lists, so unequal lengths keep the old look.
  if (cleanLooks.empty() || cleanLooks.size() != dirtyLooks.size()) return;
  look = (look + 1) % int(cleanLooks.size());
  if (engine::SpriteRenderer* g = grimy.get()) g->sprite = dirtyLooks[size_t(look)];
  engine::SpriteRenderer* pic = washedPicture.get();
  PowerWashManager* m = manager.get();
  kit::EraseMask* mask = m ? m->PowerInts.get() : nullptr;
  if (!pic || !mask) return;
  pic->sprite = cleanLooks[size_t(look)];
  mask->ResetRenderTexture();  // takes the new picture, clear
}

void PowerWashLooks::Play(const engine::ClipPtr& clip) {
  engine::AudioSource* source = effects.get();
  if (source && clip && shell::sound_on(engine())) source->play_one_shot(clip);
}

}  // namespace toys
