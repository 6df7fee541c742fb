/*
 * Keeps three switches as integers in the game's preferences and their images in step with them.
 * Each switch method hands its key and images to flip(), which stores the new value and then calls
 * show(); start() calls show() alone, so the images match the stored values before a press.
 */
#include "shell/setting.h"

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "shell/switches.h"

namespace shell {

void Setting::start() {
  show(music_key, music_img);
  show(sound_key, sound_img);
  show(vibration_key, vibration_img);
}

void Setting::MusicFx() {
  flip(music_key, music_img);
}
void Setting::SoundFx() {
  flip(sound_key, sound_img);
}
void Setting::Vibration() {
  flip(vibration_key, vibration_img);
}

void Setting::pp() {
  engine().service<engine::Device>().open_url(privacyPolicyUrl);
}

void Setting::ExitTheGame() {
  engine().service<engine::Device>().quit();
}

void Setting::flip(std::string_view key, const SwitchImages& images) {
  engine::PrefStore& prefs = engine().service<engine::Prefs>().game();
  // A key that was never stored counts as 0, so the first press writes 1 (off) and the next writes
  // 0 again. Any other nonzero value also goes back to 0.
  prefs.set_int(key, prefs.get_int(key, 0) == 0 ? 1 : 0);
  show(key, images);
}

void Setting::show(std::string_view key, const SwitchImages& images) {
  const bool on = read_switch(engine(), key) == 0;
  // Each image is tested on its own, so a switch with only one image still works.
  if (images[0]) images[0]->set_active(on);
  if (images[1]) images[1]->set_active(!on);
}

}  // namespace shell
