#pragma once
// A component that plays clips: one main voice (play/stop/pause, loop) and any
// number of one-shot voices layered on top of it.
//
// Playheads advance once per frame, at the start of the frame, by the
// unscaled frame time times the pitch: audio keeps playing while the game's
// time scale is 0, as such engines do. A voice that is not looping stops once
// its clip's length has elapsed (length / pitch seconds).
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class Audio;

class AudioSource : public Cloneable<AudioSource, Behaviour> {
 public:
  AudioSource() = default;
  // A copy carries the settings, not what is playing.
  AudioSource(const AudioSource& o) : Cloneable(o), settings_(o.settings_) {}
  ~AudioSource() override;

  [[nodiscard]] const ClipPtr& clip() const { return settings_.clip; }
  void set_clip(ClipPtr clip) { settings_.clip = std::move(clip); }
  [[nodiscard]] float volume() const { return settings_.volume; }
  void set_volume(float v);  // 0..1
  [[nodiscard]] float pitch() const { return settings_.pitch; }
  void set_pitch(float p);  // 0..3; 0 holds the playhead still
  [[nodiscard]] bool loop() const { return settings_.loop; }
  void set_loop(bool on) { settings_.loop = on; }
  [[nodiscard]] bool mute() const { return settings_.mute; }
  void set_mute(bool on) { settings_.mute = on; }
  // Plays the clip whenever the source becomes active and enabled.
  [[nodiscard]] bool play_on_awake() const { return settings_.play_on_awake; }
  void set_play_on_awake(bool on) { settings_.play_on_awake = on; }

  // Starts the clip from the beginning (and ends a pause). A source that is not
  // active and enabled logs and stays silent.
  void play();
  // Layers a clip over whatever plays, once, at volume * volume_scale.
  void play_one_shot(const ClipPtr& clip, float volume_scale = 1.0f);
  // Ends every voice and rewinds.
  void stop();
  // Holds every voice where it is; one-shots started while paused wait too.
  void pause();
  void unpause();
  // Something sounds (the clip or a one-shot) and the source is not paused.
  [[nodiscard]] bool is_playing() const;
  [[nodiscard]] bool is_paused() const { return paused_; }
  // The main voice's playhead in seconds of the clip.
  [[nodiscard]] double time() const { return main_.playhead; }
  void set_time(double seconds);

  struct Voice {
    ClipPtr clip;
    double playhead = 0;
    float volume_scale = 1;
  };
  // The main voice, when it plays (paused or not).
  [[nodiscard]] const Voice* main_voice() const { return main_playing_ ? &main_ : nullptr; }
  [[nodiscard]] const std::vector<Voice>& one_shots() const { return one_shots_; }

  // Moves the playheads on by dt seconds of unscaled time (the audio service calls it).
  void advance(double dt);

 protected:
  void on_attached() override;
  void on_detached() override;
  void on_enable() override;
  void on_disable() override;

 private:
  friend class Audio;
  struct Settings {
    ClipPtr clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool play_on_awake = true;
  };
  bool can_play(const char* what) const;

  Settings settings_;
  Audio* audio_ = nullptr;  // set while registered
  Voice main_;
  bool main_playing_ = false;
  bool paused_ = false;
  std::vector<Voice> one_shots_;
};

}  // namespace engine
