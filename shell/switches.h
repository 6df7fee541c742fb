#pragma once
// The three switches shared by the whole game and the one rule by which every
// part of it decides whether to play a sound or pulse the phone. "Music",
// "Sound" and "Vibration" read 0 = on and anything else = off; a missing key
// reads 0. The keys are read at every use, so a flip applies to the next sound.
#include <string_view>

#include "engine/core/engine.h"

namespace engine {
class AudioSource;
}

namespace shell {

inline constexpr std::string_view music_key = "Music";
inline constexpr std::string_view sound_key = "Sound";
inline constexpr std::string_view vibration_key = "Vibration";

[[nodiscard]] int read_switch(engine::Engine& e, std::string_view key);
[[nodiscard]] inline bool music_on(engine::Engine& e) {
  return read_switch(e, music_key) == 0;
}
[[nodiscard]] inline bool sound_on(engine::Engine& e) {
  return read_switch(e, sound_key) == 0;
}
[[nodiscard]] inline bool vibration_on(engine::Engine& e) {
  return read_switch(e, vibration_key) == 0;
}

// Plays the source's clip when sound is on; false when it stayed silent.
bool play_if_sound_on(engine::Engine& e, engine::AudioSource* source);
// The default vibration when vibration is on.
void vibrate_if_on(engine::Engine& e);

}  // namespace shell
