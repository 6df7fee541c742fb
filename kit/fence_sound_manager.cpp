/*
 * Plays the fence toy's sounds, consulting the sound switch only when one starts.
 */
#include "kit/fence_sound_manager.h"

#include "engine/audio/audio_source.h"
#include "shell/switches.h"

namespace kit {

void FenceSoundManager::playSfx() {
  engine::AudioSource* source = AudioSource.get();
  if (source && AudioClip && shell::sound_on(engine())) source->play_one_shot(AudioClip);
}

void FenceSoundManager::rollerPlay() {
  shell::play_if_sound_on(engine(), rollerSource.get());
}

void FenceSoundManager::rollerStop() {
  // Ignores the switch, so a loop begun earlier can still be ended.
  if (engine::AudioSource* roller = rollerSource.get()) roller->stop();
}

}  // namespace kit
