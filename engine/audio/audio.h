#pragma once
// The audio service: global pause, master volume, the live sources, the view
// of what sounds for the mixer, and a record of everything that was played.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

namespace engine {

class Engine;

// One voice that sounds now, as the mixer reads it.
struct VoiceView {
  ClipPtr clip;
  double playhead = 0;  // seconds into the clip
  float gain = 0;       // source volume * one-shot scale * master; 0 when muted or globally paused
  float pitch = 1;
  bool loop = false;
  bool one_shot = false;
  const AudioSource* source = nullptr;
};

// "What played": one entry per play() and play_one_shot().
struct PlayEvent {
  std::string object;  // the source's object
  std::string clip;
  bool one_shot = false;
  float volume = 1;  // the source volume times the one-shot scale, when it started
  double time = 0;   // game time
  long long frame = 0;
};

class Audio {
 public:
  explicit Audio(Engine& engine);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // While paused, every source keeps its place and nothing sounds.
  void set_paused(bool paused) { paused_ = paused; }
  [[nodiscard]] bool paused() const { return paused_; }
  void set_master_volume(float v);  // 0..1
  [[nodiscard]] float master_volume() const { return master_; }

  // Sources attached to live (non-template) objects.
  [[nodiscard]] const std::vector<AudioSource*>& sources() const { return sources_; }
  // Every voice of every playing, unpaused source.
  [[nodiscard]] std::vector<VoiceView> voices() const;

  // The latest plays, oldest first: at most event_history_limit of them, so a
  // long run does not keep every sound it ever made. play_count counts the
  // whole run (since the last clear_events).
  static constexpr size_t event_history_limit = 1024;
  [[nodiscard]] const std::vector<PlayEvent>& events() const { return events_; }
  [[nodiscard]] size_t play_count(std::string_view clip_name) const;
  void clear_events() {
    events_.clear();
    play_counts_.clear();
  }

  // Used by AudioSource.
  void add_source(AudioSource* s);
  void remove_source(AudioSource* s);
  void record(PlayEvent e);

 private:
  void advance();

  Engine& engine_;
  int stage_token_ = 0;
  bool paused_ = false;
  float master_ = 1;
  std::vector<AudioSource*> sources_;
  std::vector<PlayEvent> events_;
  std::map<std::string, size_t, std::less<>> play_counts_;
};

}  // namespace engine
