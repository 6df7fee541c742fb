#pragma once
// A looping sound that follows the "Sound" switch. Toys set a loop's volume
// only while sound is on, so a loop caught playing when Sound goes off would
// keep sounding; the voice holds its source silent (muted) for as long as
// Sound is off and lets it be heard again, at whatever volume the toy has
// given it, as soon as Sound comes back. The toy keeps playing, fading and
// pitching the source as before; the switch is read every frame.
//
//   kit::LoopVoice::guard(*hum);  // in the scene, beside the looping source
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class AudioSource;
}

namespace kit {

class LoopVoice : public engine::Cloneable<LoopVoice> {
 public:
  engine::Handle<engine::AudioSource> source;  // the loop it governs

  // A voice for the source, on the source's own object.
  static LoopVoice* guard(engine::AudioSource& source);

 protected:
  void on_enable() override;
  // After the frame's updates, so a switch flipped this frame is heard this frame.
  void late_update() override;

 private:
  void follow_switch();
};

}  // namespace kit
