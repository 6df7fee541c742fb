#pragma once
// A sound: an immutable buffer of float samples, shared by every source that plays it.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using ClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // Interleaved samples, one per channel per frame. Null (with a warning) when
  // the rate or channel count is not positive; a partial last frame is dropped.
  [[nodiscard]] static ClipPtr from_samples(std::string name, int sample_rate, int channels,
                                            std::vector<float> samples);
  // Silence of the given length, for stand-ins and tests.
  [[nodiscard]] static ClipPtr silent(std::string name, double seconds, int sample_rate = 8000);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] int sample_rate() const { return sample_rate_; }
  [[nodiscard]] int channels() const { return channels_; }
  [[nodiscard]] size_t frame_count() const { return samples_.size() / size_t(channels_); }
  [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
  [[nodiscard]] double length() const { return double(frame_count()) / sample_rate_; }  // seconds

 private:
  AudioClip(std::string name, int sample_rate, int channels, std::vector<float> samples)
      : name_(std::move(name)), sample_rate_(sample_rate), channels_(channels), samples_(std::move(samples)) {}
  std::string name_;
  int sample_rate_;
  int channels_;
  std::vector<float> samples_;
};

}  // namespace engine
