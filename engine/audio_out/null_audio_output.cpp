/*
 * Renders the mix into memory instead of a device, paced by the frame times passed in, and feeds
 * both output kinds through one snapshot function. Each publish renders the elapsed time from the
 * voices of the previous snapshot, then hands the mixer the new one.
 */
#include <cmath>

#include "engine/audio_out/audio_output.h"

namespace engine {

void snapshot_voices(const Audio& audio, MixSnapshot& out) {
  out.voices.clear();
  out.paused = audio.paused();
  for (const VoiceView& v : audio.voices())
    out.voices.push_back({v.clip, v.playhead, v.gain, v.pitch, v.loop, v.one_shot, uint64_t(uintptr_t(v.source))});
}

NullAudioOutput::NullAudioOutput(MixerSettings settings, size_t max_frames)
    : mixer_(settings), max_frames_(std::max<size_t>(max_frames, 1)) {}

void NullAudioOutput::publish(const Audio& audio, float frame_seconds) {
  const double exact = double(std::max(0.0f, frame_seconds)) * mixer_.settings().sample_rate + carry_;
  const size_t n = size_t(std::floor(exact));
  // Keeps the fraction of a sample frame: at 44100 Hz, 0.0125 s is 551.25 frames, so 551 are
  // rendered and 0.25 carries over.
  carry_ = exact - double(n);
  if (n > 0) {
    const size_t at = buffer_.size();
    buffer_.resize(at + 2 * n);
    mixer_.render(buffer_.data() + at, n);
    // Trimmed in batches so a long run does not move the whole buffer every frame.
    if (frames() > max_frames_ + max_frames_ / 2)
      buffer_.erase(buffer_.begin(), buffer_.begin() + ptrdiff_t(2 * (frames() - max_frames_)));
  }
  snapshot_voices(audio, snapshot_);
  mixer_.update(snapshot_);
}

}  // namespace engine
