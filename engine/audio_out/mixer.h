#pragma once
// Our own software mixer: renders the voices of the audio model into float
// stereo at the output rate.
//
// The model (engine/audio) owns what plays and where each playhead is; it moves
// once a frame. The mixer keeps its own playheads that move every sample, and
// follows the model through snapshots: a voice seen again continues where the
// mixer has it (so frame jitter is never heard) unless the two disagree by more
// than resync_seconds (a restart or a jump), a voice that is gone fades out in
// a few milliseconds, and a voice the mixer already finished stays silent until
// the model lets it go too.
//
// A voice that drifts from the model within that margin is steered back by a
// tiny change of speed (at most 0.2 %, far below hearing), so long loops never
// reach the resync point.
//
// Per voice: clip rate and pitch set the step (linear interpolation; a loop
// wraps to its first sample without a seam), gains ramp instead of jumping.
// On the bus: a fixed headroom, then a peak limiter with instant attack and a
// soft knee, so the output never reaches 1 however many voices sound. A global
// pause fades out, then holds every playhead where it is.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

struct MixVoice {
  ClipPtr clip;
  double playhead = 0;  // seconds into the clip
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  bool one_shot = false;
  uint64_t key = 0;  // which source it belongs to
};

struct MixSnapshot {
  std::vector<MixVoice> voices;
  bool paused = false;
};

struct MixerSettings {
  int sample_rate = 44100;
  float headroom = 0.7f;         // bus gain before the limiter
  float limit_knee = 0.8f;       // the limiter leaves peaks below this alone...
  float limit_ceiling = 0.98f;   // ...and never lets one reach this
  float limit_release = 0.15f;   // seconds for the gain to recover
  float fade_seconds = 0.004f;   // ramps for starts mid-clip, stops, pause and gain changes
  float resync_seconds = 0.12f;  // farther apart than this, the model's playhead wins
  // Closer than resync, a voice drifting from the model (the device's clock is
  // not the frame clock) is steered back by playing up to this much faster or slower.
  float max_nudge = 0.002f;
};

class Mixer {
 public:
  explicit Mixer(MixerSettings settings = {});

  // Takes the voices that sound now.
  void update(const MixSnapshot& snapshot);
  // Adds nothing, overwrites out: frames of interleaved stereo.
  void render(float* out, size_t frames);

  [[nodiscard]] const MixerSettings& settings() const { return settings_; }
  // Voices making sound (fading ones included, finished ones not).
  [[nodiscard]] size_t sounding_voices() const;
  // The limiter's gain now (1: not limiting).
  [[nodiscard]] float limiter_gain() const { return limiter_gain_; }
  // The mixer's own playhead of the first voice with this key, in seconds (-1: none).
  [[nodiscard]] double playhead_of(uint64_t key) const;

 private:
  enum class VoiceState : uint8_t { playing, fading, finished };
  struct Voice {
    MixVoice source;
    double position = 0;  // in clip frames
    float gain = 0;       // current, ramps toward target
    float target = 0;
    float nudge = 0;  // speed correction toward the model's playhead
    VoiceState state = VoiceState::playing;
    bool matched = false;  // seen in the latest snapshot
  };
  void start_voice(const MixVoice& v, bool fade_in);
  [[nodiscard]] double distance(const Voice& v, const MixVoice& m) const;
  // The model's playhead minus ours, in seconds, the short way round a loop.
  [[nodiscard]] double offset(const Voice& v, const MixVoice& m) const;
  // Adds frames of a voice (mono, or its first two channels) into out, scaled by
  // the bus gains in `bus`, advancing it; true when the voice is done with.
  bool mix_voice(Voice& v, float* out, const float* bus, size_t frames) const;
  void limit(float* out, size_t frames);

  MixerSettings settings_;
  std::vector<Voice> voices_;
  std::vector<float> bus_;  // the pause ramp per frame of a render
  struct Pair {
    double d;
    size_t snap, mine;
  };
  std::vector<Pair> pairs_;  // scratch of update()
  std::vector<bool> taken_;
  bool paused_ = false;
  float pause_gain_ = 1;  // ramps to 0 on pause; playheads hold once it is 0
  float limiter_env_ = 0;
  float limiter_gain_ = 1;
};

}  // namespace engine
