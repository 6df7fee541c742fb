/*
 * Plays a scene's effects and vibration, asking the saved switches at every call. The one-shots
 * borrow the music player, so the music switch stops that player's loop but leaves the player
 * unmuted. The looping effect has a source of its own, and a flag shared by its start and stop
 * keeps it from being started twice.
 */
#include "shell/sounds_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/haptics/haptics.h"
#include "shell/switches.h"

namespace shell {

void SoundsManager::awake() {
  SMInstance = this;
}

void SoundsManager::on_destroy() {
  // A newer manager may already have taken the handle, so it is cleared only by the one it points
  // to.
  if (SMInstance == this) SMInstance = nullptr;
}

void SoundsManager::on_enable() {
  // The music switch governs the music loop only; the one-shots that share the
  // player answer to the sound switch alone.
  engine::AudioSource* player = backgroundMusicPlayer.get();
  if (!player) return;
  player->set_mute(false);
  player->set_play_on_awake(false);
  // Without a clip of its own the player serves one-shots only, and there is no loop to start or
  // stop.
  if (!player->clip()) return;
  if (!music_on(engine())) {
    player->stop();
  } else if (!player->is_playing() && player->is_active_and_enabled()) {
    player->set_loop(true);
    player->play();
  }
}

void SoundsManager::PlaySound(int id) {
  if (!sound_on(engine())) return;
  // With three effects, ids 0 to 2 play; 3 or -1 logs a warning. The negative test must precede
  // the cast, which would turn -1 into a huge index.
  if (id < 0 || size_t(id) >= SFX.size()) {
    engine::Log::warning("shell", "SoundsManager: no effect " + std::to_string(id));
    return;
  }
  if (engine::AudioSource* player = backgroundMusicPlayer.get()) player->play_one_shot(SFX[size_t(id)]);
}

void SoundsManager::PlaySoundRandom() {
  if (!sound_on(engine()) || isplaying) return;
  // Set even when no looping source exists; further calls do nothing until StopSound clears it.
  isplaying = true;
  if (!SFXPlayer.empty())
    if (engine::AudioSource* s = SFXPlayer[0].get()) s->play();
}

void SoundsManager::StopSound() {
  if (!SFXPlayer.empty())
    if (engine::AudioSource* s = SFXPlayer[0].get()) s->stop();
  isplaying = false;
}

void SoundsManager::PlayVibrations(int index) {
  if (vibration_on(engine()) && (index == 0 || index == 1)) engine().service<engine::Haptics>().vibrate();
}

}  // namespace shell
