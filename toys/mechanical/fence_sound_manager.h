#pragma once
// The fence toy's sounds, as far as a pointer drag of this folder needs them:
// the looping rolling sound of the fence roller.
#include "engine/core/component.h"

namespace engine {
class AudioSource;
}

namespace toys {

class FenceSoundManager : public engine::Cloneable<FenceSoundManager> {
 public:
  engine::Handle<engine::AudioSource> rollerSource;  // editor-set, looping

  // Starts the rolling sound when sound is on.
  void rollerPlay();
};

}  // namespace toys
