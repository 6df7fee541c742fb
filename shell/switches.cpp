/*
 * Reads the saved switches and puts the sound and vibration helpers behind the header's tests.
 */
#include "shell/switches.h"

#include "engine/audio/audio_source.h"
#include "engine/haptics/haptics.h"
#include "engine/prefs/prefs.h"

namespace shell {

int read_switch(engine::Engine& e, std::string_view key) {
  return e.service<engine::Prefs>().game().get_int(key, 0);
}

bool play_if_sound_on(engine::Engine& e, engine::AudioSource* source) {
  // A null source counts as silent and returns before the switch is read.
  if (!source || !sound_on(e)) return false;
  source->play();
  return true;
}

void vibrate_if_on(engine::Engine& e) {
  if (vibration_on(e)) e.service<engine::Haptics>().vibrate();
}

}  // namespace shell
