#pragma once
// The fence toy's sounds, as far as the pointer drags that work its roller
// need them: the looping rolling sound of the fence roller.
#include "engine/core/component.h"

namespace engine {
class AudioSource;
}

namespace kit {

class FenceSoundManager : public engine::Cloneable<FenceSoundManager> {
 public:
  engine::Handle<engine::AudioSource> rollerSource;  // editor-set, looping

  // Starts the rolling sound when sound is on.
  void rollerPlay();
};

}  // namespace kit
