/*
 * Sets the source's mute flag from the Sound switch, on enabling and again late in each frame,
 * leaving volume and playback alone; an empty handle is skipped.
 */
#include "kit/loop_voice.h"

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "shell/switches.h"

namespace kit {

LoopVoice* LoopVoice::guard(engine::AudioSource& loop) {
  auto* voice = loop.object().add_component<LoopVoice>();
  voice->source = &loop;
  return voice;
}

void LoopVoice::on_enable() {
  follow_switch();
}

void LoopVoice::late_update() {
  follow_switch();
}

void LoopVoice::follow_switch() {
  if (engine::AudioSource* loop = source.get()) loop->set_mute(!shell::sound_on(engine()));
}

}  // namespace kit
