/*
 * Builds clips through checked factories; silent() goes through from_samples(), so a clip made
 * here has a positive rate and whole frames.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

ClipPtr AudioClip::from_samples(std::string name, int sample_rate, int channels, std::vector<float> samples) {
  if (sample_rate <= 0 || channels <= 0) {
    Log::warning("audio", "clip " + name + " needs a positive sample rate and channel count");
    return nullptr;
  }
  // Five stereo samples leave a remainder of 1, so four are kept: two frames.
  if (samples.size() % size_t(channels) != 0) {
    Log::warning("audio", "clip " + name + " ends in a partial frame; it is dropped");
    samples.resize(samples.size() - samples.size() % size_t(channels));
  }
  return ClipPtr(new AudioClip(std::move(name), sample_rate, channels, std::move(samples)));
}

ClipPtr AudioClip::silent(std::string name, double seconds, int sample_rate) {
  // The rate is raised to 1 for this count only; from_samples() still rejects zero or less.
  const auto frames = size_t(std::llround(std::max(0.0, seconds) * std::max(1, sample_rate)));
  return from_samples(std::move(name), sample_rate, 1, std::vector<float>(frames, 0.0f));
}

}  // namespace engine
