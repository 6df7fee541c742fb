/*
 * Applies stored volumes to audio sources and mutes them while the ad panel is open or the sound
 * switch is off. start() loads the volumes, and update() compares those conditions with each
 * sound's muted flag. unmuted_volume carries the level across a mute, so a slider moved meanwhile
 * changes only what is heard later.
 */
#include "shell/sounds_and_vibration_controller.h"

#include "ads/ad_caller.h"
#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "shell/gamemanager.h"
#include "shell/switches.h"

namespace shell {

float Sound::Vol(engine::Engine& e) {
  vol = e.service<engine::Prefs>().game().get_float(key(), 0.0f);
  return vol;
}

void Sound::SetVol(engine::Engine& e, float v) {
  vol = v;
  e.service<engine::Prefs>().game().set_float(key(), v);
}

void SoundsAndVibrationController::start() {
  engine::Engine& e = engine();
  // Every entry but the last takes its stored volume; the last keeps its authored one.
  for (size_t i = 0; i + 1 < _sounds.size(); ++i) {
    Sound& s = _sounds[i];
    const float v = s.Vol(e);
    // Setting the slider without notifying keeps this load from being handled as a change by the
    // user.
    if (engine::Slider* slider = s._slider.get()) slider->set_value_without_notify(v);
    if (engine::AudioSource* src = s.audioSource.get()) src->set_volume(v);
  }
  if (Gamemanager::instance) Gamemanager::instance->Init();
}

void SoundsAndVibrationController::update() {
  const bool ad_panel_open = ads::AdCaller::_inst && ads::AdCaller::_inst->isAdPanelOPen;
  const bool sound_off = read_switch(engine(), sound_key) == 1;
  if (ad_panel_open || sound_off) {
    MuteTheSounds();
  } else {
    // One muted sound is enough to call UnMuteTheSound(), which goes through them all; with none
    // muted, it is not called.
    for (const Sound& s : _sounds)
      if (s.muted) {
        UnMuteTheSound();
        break;
      }
  }
}

void SoundsAndVibrationController::SoundChange(int index) {
  if (index < 0 || size_t(index) >= _sounds.size()) return;
  Sound& s = _sounds[size_t(index)];
  const engine::Slider* slider = s._slider.get();
  if (!slider) return;
  s.SetVol(engine(), slider->value());
  if (s.muted)
    s.unmuted_volume = s.vol;  // heard once the mute ends
  else if (engine::AudioSource* src = s.audioSource.get())
    src->set_volume(s.vol);
}

void SoundsAndVibrationController::MuteTheSounds() {
  for (Sound& s : _sounds) {
    engine::AudioSource* src = s.audioSource.get();
    // Muting runs on every update while the condition holds. Skipping muted sounds keeps the 0 set
    // below from being saved as the volume to restore.
    if (!src || s.muted) continue;
    s.unmuted_volume = src->volume();
    s.muted = true;
    src->set_volume(0);
  }
}

void SoundsAndVibrationController::UnMuteTheSound() {
  engine::Engine& e = engine();
  for (Sound& s : _sounds) {
    engine::AudioSource* src = s.audioSource.get();
    if (!src) continue;
    if (s.muted) {
      src->set_volume(s.unmuted_volume);
      s.muted = false;
    } else if (src->volume() == 0) {
      // A source at 0 that was not muted here goes back to its stored volume, which is 0 again if
      // none was stored.
      src->set_volume(s.Vol(e));
    }
  }
}

}  // namespace shell
