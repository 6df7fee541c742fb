#pragma once
// The fence toy's sounds: the looping rolling sound of the fence roller (which
// the spinners' drags also use) and the one-shot sound of a section rising.
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class AudioSource;
}

namespace kit {

class FenceSoundManager : public engine::Cloneable<FenceSoundManager> {
 public:
  engine::Handle<engine::AudioSource> AudioSource;   // editor-set, one-shot
  engine::Handle<engine::AudioSource> rollerSource;  // editor-set, looping
  engine::ClipPtr AudioClip;                         // editor-set: a section rises

  // Plays AudioClip once on AudioSource when sound is on.
  void playSfx();
  // Starts the rolling sound when sound is on.
  void rollerPlay();
  void rollerStop();
};

}  // namespace kit
