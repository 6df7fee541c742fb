#pragma once
// Where mixed sound goes: a device (SDL2) or a buffer (headless). The sound
// output service publishes a snapshot of the model's voices once a frame.
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio_out/mixer.h"

namespace engine {

// The voices the model sounds now, as the mixer takes them.
void snapshot_voices(const Audio& audio, MixSnapshot& out);

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Main thread, once a frame: what sounds now, and the frame's unscaled time.
  virtual void publish(const Audio& audio, float frame_seconds) = 0;
  [[nodiscard]] virtual const char* name() const = 0;
  [[nodiscard]] virtual int sample_rate() const = 0;
};

// Mixes on the main thread into a buffer: frame_seconds of sound per publish,
// rendered from the snapshot before it (what sounded during that frame).
class NullAudioOutput final : public AudioOutput {
 public:
  explicit NullAudioOutput(MixerSettings settings = {}, size_t max_frames = 44100 * 20);
  void publish(const Audio& audio, float frame_seconds) override;
  [[nodiscard]] const char* name() const override { return "null"; }
  [[nodiscard]] int sample_rate() const override { return mixer_.settings().sample_rate; }

  // Interleaved stereo: at least the last max_frames frames (older ones are dropped in batches).
  [[nodiscard]] const std::vector<float>& buffer() const { return buffer_; }
  [[nodiscard]] size_t frames() const { return buffer_.size() / 2; }
  void clear() { buffer_.clear(); }
  [[nodiscard]] Mixer& mixer() { return mixer_; }

 private:
  Mixer mixer_;
  MixSnapshot snapshot_;
  std::vector<float> buffer_;
  size_t max_frames_;
  double carry_ = 0;  // fractions of a sample frame left over from earlier frames
};

}  // namespace engine
