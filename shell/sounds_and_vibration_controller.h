#pragma once
// The volume mixer: entries of an audio source and its slider, each with a
// stored volume under "Volume" + its number. Muting (sound off, or an ad panel
// open) silences the sources but keeps the stored volumes and the sliders; the
// sources get their volumes back when the mute ends.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/slider.h"

namespace shell {

class Sound {
 public:
  int index = 0;  // editor-set: the entry number in the key
  float vol = 0;  // the last volume read or written
  engine::Handle<engine::Slider> _slider;
  engine::Handle<engine::AudioSource> audioSource;

  [[nodiscard]] std::string key() const { return "Volume" + std::to_string(index); }
  // Reads "Volume" + index (0 when missing) into vol.
  float Vol(engine::Engine& e);
  // Stores v in vol and under "Volume" + index.
  void SetVol(engine::Engine& e, float v);

  // While the mixer mutes this entry: the source's volume before the mute.
  bool muted = false;
  float unmuted_volume = 0;
};

class SoundsAndVibrationController : public engine::Behaviour {
 public:
  std::vector<Sound> _sounds;  // editor-set

  // A slider moved: its value becomes entry `index`'s stored volume.
  void SoundChange(int index);
  void MuteTheSounds();
  void UnMuteTheSound();

 protected:
  void start() override;
  void update() override;
};

}  // namespace shell
