/*
 * Keeps one source's playback state: a main voice, a list of one-shots and a pause flag that
 * covers both. Attaching registers the source with the audio service, which then drives advance().
 * Starting a sound only sets up a voice and records the play; advance() moves the playheads and
 * drops finished voices.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {
constexpr double end_epsilon = 1e-6;  // float frame times add up to a hair under the length
}

AudioSource::~AudioSource() {
  if (audio_) audio_->remove_source(this);
}

void AudioSource::on_attached() {
  // A template leaves audio_ null, so can_play() refuses it too.
  if (object().is_template()) return;
  audio_ = &engine().service<Audio>();
  audio_->add_source(this);
}

void AudioSource::on_detached() {
  stop();
  if (audio_) audio_->remove_source(this);
  audio_ = nullptr;
}

void AudioSource::on_enable() {
  if (settings_.play_on_awake && settings_.clip) play();
}

void AudioSource::on_disable() {
  stop();
}

void AudioSource::set_volume(float v) {
  settings_.volume = std::clamp(v, 0.0f, 1.0f);
}
void AudioSource::set_pitch(float p) {
  settings_.pitch = std::clamp(p, 0.0f, 3.0f);
}

bool AudioSource::can_play(const char* what) const {
  if (attached() && is_active_and_enabled() && audio_) return true;
  Log::warning("audio", std::string(what) + " on a source that is not active and enabled" +
                            (attached() ? " (" + object().name() + ")" : std::string()));
  return false;
}

void AudioSource::play() {
  if (!can_play("play")) return;
  if (!settings_.clip) {
    Log::warning("audio", "play without a clip on " + object().name());
    return;
  }
  // The voice holds its own clip pointer, so a later set_clip() does not change what is already
  // playing.
  main_ = {settings_.clip, 0.0, 1.0f};
  main_playing_ = true;
  paused_ = false;
  audio_->record({object().name(), settings_.clip->name(), false, settings_.volume});
}

void AudioSource::play_one_shot(const ClipPtr& clip, float volume_scale) {
  if (!can_play("play_one_shot")) return;
  if (!clip) {
    Log::warning("audio", "play_one_shot without a clip on " + object().name());
    return;
  }
  volume_scale = std::max(0.0f, volume_scale);
  one_shots_.push_back({clip, 0.0, volume_scale});
  audio_->record({object().name(), clip->name(), true, settings_.volume * volume_scale});
}

void AudioSource::stop() {
  main_ = {};
  main_playing_ = false;
  paused_ = false;
  one_shots_.clear();
}

void AudioSource::pause() {
  // Does nothing on an idle source, so no stale pause holds back a later one-shot.
  if (main_playing_ || !one_shots_.empty()) paused_ = true;
}

void AudioSource::unpause() {
  paused_ = false;
}

bool AudioSource::is_playing() const {
  return !paused_ && (main_playing_ || !one_shots_.empty());
}

void AudioSource::set_time(double seconds) {
  // The main voice's clip bounds the seek, or the assigned clip when stopped; with neither, the
  // playhead stays at 0.
  const double length = main_.clip ? main_.clip->length() : settings_.clip ? settings_.clip->length() : 0.0;
  main_.playhead = std::clamp(seconds, 0.0, length);
}

void AudioSource::advance(double dt) {
  if (paused_) return;
  const double step = dt * settings_.pitch;
  if (main_playing_) {
    main_.playhead += step;
    const double length = main_.clip->length();
    if (main_.playhead + end_epsilon >= length) {
      // An empty clip ends even when looping, which also keeps a zero length out of fmod.
      if (settings_.loop && length > 0) {
        // Keeps the overshoot: 2.3 s into a 2 s loop carries on at 0.3 s.
        main_.playhead = std::fmod(main_.playhead, length);
        // A playhead that counted as the end while just short of it, such as 1.9999995 of 2,
        // passes through fmod unchanged, so it is wrapped by hand.
        if (length - main_.playhead < end_epsilon) main_.playhead = 0;
      } else {
        main_ = {};
        main_playing_ = false;
      }
    }
  }
  for (Voice& v : one_shots_) v.playhead += step;
  std::erase_if(one_shots_, [](const Voice& v) { return v.playhead + end_epsilon >= v.clip->length(); });
}

}  // namespace engine
