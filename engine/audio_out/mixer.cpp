#include "engine/audio_out/mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Mixer::Mixer(MixerSettings settings) : settings_(settings) {
  // Room up front, so the audio thread does not allocate in the usual case.
  voices_.reserve(128);
  pairs_.reserve(512);
  taken_.reserve(128);
  settings_.sample_rate = std::max(1, settings_.sample_rate);
  settings_.limit_ceiling = std::min(settings_.limit_ceiling, 0.999f);
  settings_.limit_knee = std::clamp(settings_.limit_knee, 0.1f, settings_.limit_ceiling - 0.01f);
  settings_.fade_seconds = std::max(settings_.fade_seconds, 1.0f / float(settings_.sample_rate));
}

size_t Mixer::sounding_voices() const {
  return size_t(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.state != VoiceState::finished; }));
}

double Mixer::playhead_of(uint64_t key) const {
  for (const Voice& v : voices_)
    if (v.source.key == key && v.state != VoiceState::fading) return v.position / v.source.clip->sample_rate();
  return -1;
}

double Mixer::offset(const Voice& v, const MixVoice& m) const {
  double d = m.playhead - v.position / v.source.clip->sample_rate();
  const double len = m.clip->length();
  if (m.loop && len > 0) {
    d = std::fmod(d, len);
    if (d > len / 2) d -= len;
    if (d < -len / 2) d += len;
  }
  return d;
}

double Mixer::distance(const Voice& v, const MixVoice& m) const {
  return std::abs(offset(v, m));
}

void Mixer::start_voice(const MixVoice& m, bool fade_in) {
  Voice v;
  v.source = m;
  v.position = std::max(0.0, m.playhead) * m.clip->sample_rate();
  v.target = paused_ ? 0.0f : m.gain;
  v.gain = fade_in ? 0.0f : v.target;  // a start at the top keeps its attack
  voices_.push_back(std::move(v));
}

void Mixer::update(const MixSnapshot& snapshot) {
  paused_ = snapshot.paused;
  for (Voice& v : voices_) v.matched = false;
  // Pair snapshot voices with ours, closest playheads first, so two one-shots of
  // one clip on one source each keep their own voice.
  pairs_.clear();
  const std::vector<MixVoice>& in = snapshot.voices;
  for (size_t i = 0; i < in.size(); ++i) {
    const MixVoice& m = in[i];
    if (!m.clip || m.clip->frame_count() == 0) continue;
    for (size_t j = 0; j < voices_.size(); ++j) {
      const Voice& v = voices_[j];
      if (v.state == VoiceState::fading || v.source.key != m.key || v.source.clip != m.clip ||
          v.source.one_shot != m.one_shot)
        continue;
      const double d = distance(v, m);
      if (d <= settings_.resync_seconds) pairs_.push_back({d, i, j});
    }
  }
  std::sort(pairs_.begin(), pairs_.end(), [](const Pair& a, const Pair& b) { return a.d < b.d; });
  taken_.assign(in.size(), false);
  for (const Pair& p : pairs_) {
    Voice& v = voices_[p.mine];
    if (taken_[p.snap] || v.matched) continue;
    taken_[p.snap] = true;
    v.matched = true;
    const MixVoice& m = in[p.snap];
    v.source.pitch = m.pitch;
    v.source.loop = m.loop;
    if (!paused_) v.target = m.gain;  // the model reports 0 while paused; the pause ramp does that job
    // Snapshots arrive a little late and jittery; only a lasting lead or lag is steered.
    const double off = offset(v, m), deadband = 0.015;
    const double steer = std::abs(off) > deadband ? (off - std::copysign(deadband, off)) * 0.1 : 0.0;
    v.nudge = float(std::clamp(steer, -double(settings_.max_nudge), double(settings_.max_nudge)));
  }
  // Voices gone from the model (or that jumped: a restart, a seek) fade out...
  for (Voice& v : voices_)
    if (!v.matched && v.state == VoiceState::playing) {
      v.state = VoiceState::fading;
      v.target = 0;
    }
  std::erase_if(voices_, [](const Voice& v) { return !v.matched && v.state == VoiceState::finished; });
  // ...and new ones start where the model has them.
  const double fade_frames = double(settings_.fade_seconds) * settings_.sample_rate;
  for (size_t i = 0; i < in.size(); ++i) {
    const MixVoice& m = in[i];
    if (taken_[i] || !m.clip || m.clip->frame_count() == 0) continue;
    start_voice(m, m.playhead * m.clip->sample_rate() > fade_frames);
    voices_.back().matched = true;
  }
}

bool Mixer::mix_voice(Voice& v, float* out, const float* bus, size_t frames) const {
  const AudioClip& clip = *v.source.clip;
  const size_t n = clip.frame_count();
  const size_t ch = size_t(clip.channels());
  const float* data = clip.samples().data();
  const double step = double(clip.sample_rate()) * v.source.pitch * (1.0 + v.nudge) / settings_.sample_rate;
  const float ramp = 1.0f / (settings_.fade_seconds * float(settings_.sample_rate));
  for (size_t i = 0; i < frames; ++i) {
    if (v.gain < v.target)
      v.gain = std::min(v.target, v.gain + ramp);
    else if (v.gain > v.target)
      v.gain = std::max(v.target, v.gain - ramp);
    if (v.state == VoiceState::fading && v.gain <= 0) return true;
    if (v.position >= double(n)) {
      if (!v.source.loop) {
        if (v.state == VoiceState::fading) return true;
        v.state = VoiceState::finished;  // silent until the model lets it go
        return false;
      }
      v.position = std::fmod(v.position, double(n));
    }
    const size_t i0 = size_t(v.position);
    const float frac = float(v.position - double(i0));
    size_t i1 = i0 + 1;
    const bool has_next = i1 < n || v.source.loop;
    if (i1 >= n) i1 = 0;  // the loop's seam: the sample after the last is the first
    const float l0 = data[i0 * ch], l1 = has_next ? data[i1 * ch] : 0.0f;
    const float r0 = ch > 1 ? data[i0 * ch + 1] : l0;
    const float r1 = ch > 1 ? (has_next ? data[i1 * ch + 1] : 0.0f) : l1;
    const float g = v.gain * bus[i];
    out[2 * i] += (l0 + (l1 - l0) * frac) * g;
    out[2 * i + 1] += (r0 + (r1 - r0) * frac) * g;
    v.position += step;
  }
  if (v.source.loop && v.position >= double(n)) v.position = std::fmod(v.position, double(n));
  return false;
}

void Mixer::limit(float* out, size_t frames) {
  const float knee = settings_.limit_knee, span = settings_.limit_ceiling - knee;
  const float release = 1.0f - std::exp(-1.0f / (std::max(settings_.limit_release, 1e-4f) * float(settings_.sample_rate)));
  for (size_t i = 0; i < frames; ++i) {
    float& l = out[2 * i];
    float& r = out[2 * i + 1];
    l *= settings_.headroom;
    r *= settings_.headroom;
    const float peak = std::max(std::abs(l), std::abs(r));
    // Instant attack: the envelope is never below the peak, so the output stays under the ceiling.
    limiter_env_ = peak >= limiter_env_ ? peak : limiter_env_ + (peak - limiter_env_) * release;
    limiter_gain_ = limiter_env_ <= knee ? 1.0f : (knee + span * std::tanh((limiter_env_ - knee) / span)) / limiter_env_;
    l = std::clamp(l * limiter_gain_, -1.0f, 1.0f);
    r = std::clamp(r * limiter_gain_, -1.0f, 1.0f);
  }
}

void Mixer::render(float* out, size_t frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  // The pause ramp: playheads move only while the bus gain is above 0.
  bus_.resize(frames);
  const float ramp = 1.0f / (settings_.fade_seconds * float(settings_.sample_rate));
  size_t moving = 0;
  for (; moving < frames; ++moving) {
    pause_gain_ = paused_ ? std::max(0.0f, pause_gain_ - ramp) : std::min(1.0f, pause_gain_ + ramp);
    if (paused_ && pause_gain_ <= 0) break;
    bus_[moving] = pause_gain_;
  }
  if (moving > 0) {
    for (Voice& v : voices_)
      if (v.state != VoiceState::finished && mix_voice(v, out, bus_.data(), moving)) v.state = VoiceState::finished, v.matched = false;
    std::erase_if(voices_, [](const Voice& v) { return !v.matched && v.state == VoiceState::finished; });
  }
  limit(out, frames);
}

}  // namespace engine
