#pragma once
// The light saber's voice: a looping hum on one source and one-shot effects
// (ignition, power-down, two swings) on another, each one-shot cutting the
// one before. Every play is gated by the game's sound switch.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace toys {

class LightSaberAudioManager : public engine::Behaviour {
 public:
  engine::Handle<engine::AudioSource> audioSource;   // the looping hum
  engine::Handle<engine::AudioSource> effectSource;  // one-shot effects
  engine::ClipPtr sfx_lightSaberSwing1, sfx_lightSaberSwing2, sfx_lightSaberStart, sfx_lightSaberStop,
      sfx_lightSaberIdle;
  // One-shots vary their pitch by up to this much either way, so repeats differ.
  float pitchVariation = 0.05f;

  void PlayLoop(const engine::ClipPtr& clip);
  void PlayOnce(const engine::ClipPtr& clip);
  void PlayLightSaberSwingSound();
  void PlayLightSaberStartSound();
  void PlayLightSaberStopSound();
  void PlayLightSaberIdleSound();
  // Ends the hum.
  void StopLoop();
};

}  // namespace toys
