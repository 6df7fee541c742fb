#include "kit/fence_sound_manager.h"

#include "engine/audio/audio_source.h"
#include "shell/switches.h"

namespace kit {

void FenceSoundManager::rollerPlay() {
  shell::play_if_sound_on(engine(), rollerSource.get());
}

}  // namespace kit
