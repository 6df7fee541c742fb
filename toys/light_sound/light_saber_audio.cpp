/*
 * Plays the saber's sounds through two sources, so an effect can sound over the hum. The named
 * calls check the sound switch, then hand their clip to PlayLoop or PlayOnce, which stop their own
 * source before loading it. StopLoop leaves the effect source alone, so a power-down clip can
 * follow it.
 */
#include "toys/light_sound/light_saber_audio.h"

#include "engine/core/random.h"
#include "shell/switches.h"

namespace toys {

void LightSaberAudioManager::PlayLoop(const engine::ClipPtr& clip) {
  engine::AudioSource* src = audioSource.get();
  if (!src) return;
  src->stop();
  src->set_clip(clip);
  src->set_loop(true);
  shell::play_if_sound_on(engine(), src);
}

void LightSaberAudioManager::PlayOnce(const engine::ClipPtr& clip) {
  engine::AudioSource* src = effectSource.get();
  if (!src) return;
  src->stop();
  src->set_loop(false);
  // Tested after the stop, so a null clip or switched-off sound still cuts the previous effect.
  if (!shell::sound_on(engine()) || !clip) return;
  src->set_clip(clip);
  src->set_pitch(1 + engine::Random::range(-pitchVariation, pitchVariation));
  src->play();
}

void LightSaberAudioManager::StopLoop() {
  if (engine::AudioSource* src = audioSource.get()) src->stop();
}

void LightSaberAudioManager::PlayLightSaberSwingSound() {
  if (!shell::sound_on(engine())) return;
  if (engine::Random::range(0, 2) == 0)
    PlayOnce(sfx_lightSaberSwing2);
  else
    PlayOnce(sfx_lightSaberSwing1);
}

void LightSaberAudioManager::PlayLightSaberStartSound() {
  if (shell::sound_on(engine())) PlayOnce(sfx_lightSaberStart);
}

void LightSaberAudioManager::PlayLightSaberStopSound() {
  if (shell::sound_on(engine())) PlayOnce(sfx_lightSaberStop);
}

void LightSaberAudioManager::PlayLightSaberIdleSound() {
  if (shell::sound_on(engine())) PlayLoop(sfx_lightSaberIdle);
}

}  // namespace toys
