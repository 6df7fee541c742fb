#pragma once
// A scene's sound-effect player: one-shots by number, a looping effect, and the
// default vibration. The newest one is the current player.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace shell {

class SoundsManager : public engine::Behaviour {
 public:
  static inline engine::Handle<SoundsManager> SMInstance;

  // Editor-set. One-shots play through backgroundMusicPlayer; its own clip, if
  // any, is the scene's music loop.
  engine::Handle<engine::AudioSource> backgroundMusicPlayer;
  std::vector<engine::Handle<engine::AudioSource>> SFXPlayer;  // element 0: the looping effect
  std::vector<engine::ClipPtr> SFX;
  bool isplaying = false;

  void PlaySound(int id);
  void PlaySoundRandom();
  void StopSound();
  void PlayVibrations(int index);

 protected:
  void awake() override;
  void on_enable() override;
  void on_destroy() override;
};

}  // namespace shell
