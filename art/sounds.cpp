/*
 * Synthesises short mono sound effects from a seed and a few options, and reads them back from the
 * art cache when it is on. A public function builds a key and hands it to kept_sound with a lambda
 * that can make the clip. The maker seeds its own noise source, spends the first draw on the
 * pitch, fills a float buffer sample by sample and passes it to finish, which centres and scales
 * it. Filters and noise carry state from one call to the next, so the order of calls inside a loop
 * is part of the sound. Adding or reordering a draw changes what a given seed sounds like, while
 * its key stays the same.
 */
#include "art/sounds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <numbers>
#include <string>

#include "art/art_cache.h"

namespace art {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float two_pi = 2 * pi;
constexpr float rate = float(sound_rate);

// Small deterministic noise source (xorshift).
class Noise {
 public:
  explicit Noise(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {
    // Zero is a fixed point of xorshift: from there next() would return -1 for ever. The
    // multiplication above also spreads neighbouring seeds apart, which matters because
    // variations() counts them up by one.
    if (s_ == 0) s_ = 1;
  }
  float next() {  // -1..1
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // Keeps the top 24 bits, which a float holds exactly. They span 0 to 2^24 - 1, so the quotient
    // runs from 0 to just under 2 and the result from -1 to just under 1.
    return float(s_ >> 8) / float(1 << 23) - 1.0f;
  }
  float range(float lo, float hi) { return lo + (hi - lo) * (next() * 0.5f + 0.5f); }

 private:
  uint32_t s_;
};

// A state-variable filter (trapezoidal), retunable every sample.
class Svf {
 public:
  struct Out {
    float low, band, high;
  };
  // Solves one step of the filter and returns its three outputs together. The two members are its
  // memory, so each voice needs its own instance and must be run once per sample, in order. At the
  // cutoff the band output has a gain of q, which is why sharply resonant voices come out loud
  // before finish scales them.
  Out run(float x, float cutoff, float q) {
    // The tangent grows without bound as the cutoff nears half the sample rate; the clamp stops it
    // at 0.45 of the rate, 19845 Hz.
    const float g = std::tan(pi * std::clamp(cutoff, 10.0f, rate * 0.45f) / rate);
    const float k = 1 / std::max(q, 0.05f);
    const float a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    const float v3 = x - ic2_;
    const float v1 = a1 * ic1_ + a2 * v3;
    const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // v1 and v2 must both be worked out from the old state before either member is updated here.
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
  }

 private:
  float ic1_ = 0, ic2_ = 0;
};

// Seconds to samples.
size_t frames(float seconds) {
  // At least one sample, so the buffers made from this are never empty; 0.28 s gives 12348
  // samples.
  return size_t(std::max(1.0f, std::round(seconds * rate)));
}

// Uses up one draw. With pitch 1, variation 0.05 and a draw of -0.6 the factor is 0.97. The
// variation is held to a half and the result to at least 0.05, so frequencies multiplied by it
// stay positive.
float pitch_of(const SoundOptions& o, Noise& n) {
  return std::max(0.05f, o.pitch * (1 + std::clamp(o.variation, 0.0f, 0.5f) * n.next()));
}

// Removes the mean through a window that is 0 at both ends (so the ends stay
// where they were), and brings the peak to the asked volume.
engine::ClipPtr finish(std::vector<float> s, const SoundOptions& o, const char* kind, bool loop = false) {
  const size_t n = s.size();
  double mean = 0;
  for (float x : s) mean += x;
  mean /= double(std::max<size_t>(n, 1));
  // A loop has one constant taken off throughout, which leaves the step from last sample to first
  // as it was.
  if (loop) {
    for (float& x : s) x -= float(mean);
  } else if (n > 2) {
    // Subtracting w scaled by mean / wmean removes exactly the mean in total. With a mean of 0.01
    // and a wmean near 0.5, about 0.02 comes off in the middle and nothing at the ends. Clips of
    // one or two samples are left out because the window would divide by zero: n - 1 is 0 for one,
    // and wmean is 0 for two.
    std::vector<float> w(n);
    double wmean = 0;
    for (size_t i = 0; i < n; ++i) {
      w[i] = 0.5f - 0.5f * std::cos(two_pi * float(i) / float(n - 1));
      wmean += w[i];
    }
    wmean /= double(n);
    for (size_t i = 0; i < n; ++i) s[i] -= float(mean / wmean) * w[i];
  }
  float peak = 0;
  for (float& x : s) {
    // Non-finite samples become 0 before the peak is taken, since an infinite peak would scale the
    // rest of the clip to nothing.
    if (!std::isfinite(x)) x = 0;
    peak = std::max(peak, std::abs(x));
  }
  const float target = std::clamp(o.volume, 0.0f, 0.9f);
  // A silent clip is left alone instead of being divided by zero. Otherwise a peak of 2.5 with
  // volume 0.8 gives a factor of 0.32, so the levels inside a maker matter only relative to one
  // another.
  if (peak > 1e-9f)
    for (float& x : s) x *= target / peak;
  return engine::AudioClip::from_samples(o.name.empty() ? kind : o.name, sound_rate, 1, std::move(s));
}

// A fast linear attack and a short fade at the end, in samples.
float edges(size_t i, size_t n, size_t attack, size_t release) {
  float g = 1;
  if (attack > 0 && i < attack) g *= float(i) / float(attack);
  // Reaches exactly 0 on the last sample: with n = 100 and release = 10, sample 90 gets 0.9 and
  // sample 99 gets 0. i must be below n, as the subtraction is unsigned.
  if (release > 0 && i + release >= n) g *= float(n - 1 - i) / float(release);
  return g;
}

float soft_clip(float x, float drive) {
  // The divisor makes an input of 1 come out as 1; larger inputs level off at 1 / tanh(drive),
  // about 1.13 for a drive of 1.4. drive must not be 0.
  return std::tanh(x * drive) / std::tanh(drive);
}

// Adds amp * sin(w * i + phase) to every sample, turning a phasor by w each
// step rather than calling sin: in doubles the drift over a clip of seconds
// stays far below a float's step.
void add_sine(std::vector<float>& s, double amp, double w, double phase) {
  const double c = std::cos(w), sn = std::sin(w);
  double re = std::cos(phase), im = std::sin(phase);
  for (float& x : s) {
    x += float(amp * im);
    // The new real part waits in a temporary because the imaginary part still needs the old one.
    const double next_re = re * c - im * sn;
    im = re * sn + im * c;
    re = next_re;
  }
}

// The makers proper; the public ones below keep what they make in the art cache.

engine::ClipPtr synth_pop(const SoundOptions& o) {
  Noise noise(o.seed);
  const float p = pitch_of(o, noise);
  const size_t n = frames(0.09f);
  std::vector<float> s(n);
  Svf burst;
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / rate;
    // The body: a round tone whose pitch falls fast, like a bubble letting go.
    const float f = p * (640 * std::exp(-t / 0.022f) + 250);
    // The phase is summed step by step because f changes with time; sin(two_pi * f * t) would bend
    // the sweep to other pitches.
    phase += two_pi * f / rate;
    const float body = std::sin(phase) * std::exp(-t / 0.024f);
    // The burst: noise through a band that falls with it.
    const float band = burst.run(noise.next(), p * (2600 * std::exp(-t / 0.012f) + 500), 1.4f).band;
    const float snap = band * std::exp(-t / 0.0055f) * 1.6f;
    s[i] = (body + snap) * edges(i, n, 22, 220);
  }
  return finish(std::move(s), o, "pop");
}

engine::ClipPtr synth_click(const SoundOptions& o) {
  Noise noise(o.seed);
  const float p = pitch_of(o, noise);
  const size_t n = frames(0.005f);
  std::vector<float> s(n);
  Svf hp;
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / rate;
    // The frequency is constant here, so the phase can come straight from t.
    const float tick = std::sin(two_pi * p * 3300 * t) * std::exp(-t / 0.0011f);
    const float grit = hp.run(noise.next(), p * 5000, 0.7f).high * std::exp(-t / 0.0005f) * 0.5f;
    s[i] = (tick + grit) * edges(i, n, 4, 22);
  }
  return finish(std::move(s), o, "click");
}

engine::ClipPtr synth_thud(const SoundOptions& o) {
  Noise noise(o.seed);
  const float p = pitch_of(o, noise);
  const size_t n = frames(0.28f);
  std::vector<float> s(n);
  Svf lp;
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / rate;
    const float f = p * (95 * std::exp(-t / 0.045f) + 52);
    phase += two_pi * f / rate;
    const float tone = std::sin(phase) * std::exp(-t / 0.07f);
    const float knock = lp.run(noise.next(), 900 * p, 0.8f).low * std::exp(-t / 0.01f) * 0.9f;
    // Clipping comes before the edges, so the fade stays linear and the saturation does not depend
    // on it.
    s[i] = soft_clip(tone + knock, 1.4f) * edges(i, n, 70, 441);
  }
  return finish(std::move(s), o, "thud");
}

engine::ClipPtr synth_squish(const SoundOptions& o) {
  Noise noise(o.seed);
  const float p = pitch_of(o, noise);
  const float len = 0.32f;
  const size_t n = frames(len);
  std::vector<float> s(n);
  Svf wet, body;
  const float wobble = noise.range(18, 28);
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / rate, u = t / len;
    // The band rises as the thing gives way and sinks back as it settles.
    const float centre = p * (350 + 1100 * std::sin(pi * std::pow(u, 0.7f)) * (1 - 0.35f * u));
    // One draw feeds both filters, so the moving band and the low layer are two colourings of the
    // same noise.
    const float x = noise.next();
    const float sq = wet.run(x, centre, 3.2f).band * (1 + 0.35f * std::sin(two_pi * wobble * t));
    const float low = body.run(x, 260 * p, 0.9f).low * 0.6f;
    // u stays within 0 and 1, so the sine is not negative and the fractional power is defined. The
    // curve starts at 0 and ends close to it, which is why edges() is not used.
    const float env = std::pow(std::sin(pi * u), 1.5f);
    s[i] = (sq + low) * env;
  }
  return finish(std::move(s), o, "squish");
}

engine::ClipPtr synth_crack(const SoundOptions& o) {
  Noise noise(o.seed);
  const float p = pitch_of(o, noise);
  const size_t n = frames(0.22f);
  std::vector<float> s(n);
  Svf r1, r2, r3, hp;
  // The three draws happen in the order written, before the loop takes any.
  const float f1 = p * noise.range(1050, 1250), f2 = p * noise.range(2450, 2800), f3 = p * noise.range(3900, 4300);
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / rate;
    const float x = noise.next() * std::exp(-t / 0.012f);
    // The material rings at a few resonances after the snap.
    const float ring = r1.run(x, f1, 28).band * 1.0f + r2.run(x, f2, 32).band * 0.7f + r3.run(x, f3, 36).band * 0.45f;
    // A second draw per sample keeps the snap independent of the noise that excites the
    // resonances.
    const float snap = hp.run(noise.next(), 2500, 0.7f).high * std::exp(-t / 0.0035f) * 0.8f;
    s[i] = (ring * 1.8f + snap) * edges(i, n, 13, 441);
  }
  return finish(std::move(s), o, "crack");
}

engine::ClipPtr synth_whoosh(const SoundOptions& o) {
  Noise noise(o.seed);
  const float p = pitch_of(o, noise);
  const float len = 0.45f;
  const size_t n = frames(len);
  std::vector<float> s(n);
  Svf sweep, air;
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / rate, u = t / len;
    // From u = 0.87 on the cap holds the sine at the end of its half turn, and the centre rests at
    // 300 * p. Without it the squared sine would climb again during the fade.
    const float centre = p * (300 + 2200 * std::pow(std::sin(pi * std::min(1.0f, u * 1.15f)), 2.0f));
    const float x = noise.next();
    const float v = sweep.run(x, centre, 1.6f).band + air.run(x, centre * 0.5f, 0.7f).low * 0.35f;
    // Rises over the first 40 %, falls away over the rest.
    const float env = u < 0.4f ? std::pow(u / 0.4f, 1.6f) : std::pow(1 - (u - 0.4f) / 0.6f, 2.0f);
    // Both branches give 1 at u = 0.4, so the envelope has no step there.
    s[i] = v * env;
  }
  return finish(std::move(s), o, "whoosh");
}

engine::ClipPtr synth_chime(const SoundOptions& o) {
  Noise noise(o.seed);
  const float p = pitch_of(o, noise);
  const size_t n = frames(1.2f);
  std::vector<float> s(n);
  const float f = 880 * p;
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / rate;
    const float root = std::sin(two_pi * f * t) * std::exp(-t / 0.38f);
    const float fifth = std::sin(two_pi * f * 1.5f * t) * std::exp(-t / 0.3f) * 0.7f;
    const float shimmer = std::sin(two_pi * f * 2.76f * t) * std::exp(-t / 0.08f) * 0.18f;  // the strike
    // After 1.2 s the root still stands at about 4 % of its start, so the 50 ms release is what
    // brings the clip to rest.
    s[i] = (root + fifth + shimmer) * edges(i, n, 130, 2205);
  }
  return finish(std::move(s), o, "chime");
}

engine::ClipPtr synth_splash(const SoundOptions& o) {
  Noise noise(o.seed);
  const float p = pitch_of(o, noise);
  const size_t n = frames(0.6f);
  std::vector<float> s(n);
  Svf wash;
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / rate;
    const float cutoff = p * (600 + 3600 * std::exp(-t / 0.12f));
    s[i] = wash.run(noise.next(), cutoff, 0.9f).low * std::exp(-t / 0.15f) * 0.8f;
  }
  // Droplets: short upward blips scattered over the wash.
  const int drops = int(noise.range(8, 14));
  for (int d = 0; d < drops; ++d) {
    const float start = noise.range(0.02f, 0.45f), f0 = p * noise.range(600, 1300), amp = noise.range(0.25f, 0.6f);
    float phase = 0;
    const size_t s0 = size_t(start * rate);
    // Each droplet lasts 30 ms and is added onto the wash; the bound by n keeps it inside the
    // buffer.
    for (size_t i = s0; i < std::min(n, s0 + frames(0.03f)); ++i) {
      const float tau = float(i - s0) / rate;
      phase += two_pi * f0 * (1 + 18 * tau) / rate;
      // tau * 3000 ramps the blip in over a third of a millisecond to avoid a click, and the last
      // factor makes later drops quieter: 0.41 for one starting at 0.45 s.
      s[i] += std::sin(phase) * std::exp(-tau / 0.009f) * amp * std::min(1.0f, tau * 3000) * std::exp(-start * 2);
    }
  }
  // Applied after the droplets so that they share the fade.
  for (size_t i = 0; i < n; ++i) s[i] *= edges(i, n, 110, 2205);
  return finish(std::move(s), o, "splash");
}

engine::ClipPtr synth_zap(const SoundOptions& o) {
  Noise noise(o.seed);
  const float p = pitch_of(o, noise);
  const size_t n = frames(0.28f);
  std::vector<float> s(n);
  Svf tone;
  float phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) / rate;
    const float f = p * (1800 * std::exp(-t / 0.05f) + 180);
    phase += two_pi * f / rate;
    // A soft square: odd partials that fade out well below the Nyquist limit.
    float sq = 0;
    // Partials at or above 9000 Hz are skipped. With p = 1 the sweep starts at 1980 Hz, where only
    // 1 and 3 pass; below 1000 Hz all five sound.
    for (int h = 1; h <= 9; h += 2)
      if (f * float(h) < 9000) sq += std::sin(phase * float(h)) / float(h);
    const float ring = 1 - 0.3f * (0.5f + 0.5f * std::sin(two_pi * 47 * t));
    const float v = tone.run(sq * ring, 3200 * p, 0.8f).low;
    s[i] = soft_clip(v, 1.8f) * std::exp(-t / 0.09f) * edges(i, n, 44, 441);
  }
  return finish(std::move(s), o, "zap");
}

engine::ClipPtr synth_hum(float base_hz, float seconds, const SoundOptions& o) {
  Noise noise(o.seed);
  const float p = pitch_of(o, noise);
  const size_t n = frames(std::max(seconds, 0.05f));
  const double step = double(rate) / double(n);  // the only frequencies that loop: whole cycles per loop
  // Rounds to a whole number of cycles per loop, at least one. A loop of 1 s has a step of 1 Hz,
  // so 113.3 Hz becomes 113.
  auto fit = [&](double hz) { return std::max(1.0, std::round(hz / step)) * step; };
  const double f0 = fit(double(base_hz) * p);
  // Also a multiple of step, so the beat itself loops: 2 Hz for a loop of 1 s.
  const double f1 = f0 + std::max(1.0, std::round(1.6 / step)) * step;  // a slow beat between the two saws
  const double sub = fit(f0 / 2);
  std::vector<float> s(n, 0.0f);
  // Band-limited saws: harmonics with a gentle roll-off, phases seeded.
  for (const double f : {f0, f1}) {
    for (int h = 1; f * h < 6000; ++h) {
      const double rolloff = 1.0 / (1.0 + std::pow(f * h / 1400.0, 2.0));
      const double amp = rolloff / h;
      const double ph = double(noise.next()) * pi;
      add_sine(s, amp, 2 * std::numbers::pi * f * h / double(rate), ph);
    }
  }
  add_sine(s, 0.5, 2 * std::numbers::pi * sub / double(rate), 0);
  return finish(std::move(s), o, "hum", true);
}

// The key a clip is kept under: its kind and every input that shapes its
// samples (floats by their bits: two options a bit apart are two clips).
std::string sound_key(const char* kind, const SoundOptions& o, std::initializer_list<float> extra = {}) {
  // The name is not part of the key, as it does not touch the samples. Default options with seed 1
  // give sound/pop/00000001/3d4ccccd/3f800000/3f4ccccd.
  std::string key = std::string("sound/") + kind;
  auto add = [&](uint32_t v) {
    // Room for the slash, eight hex digits and the terminating zero.
    char buf[10];
    std::snprintf(buf, sizeof buf, "/%08x", v);
    key += buf;
  };
  add(o.seed);
  for (float f : {o.variation, o.pitch, o.volume}) add(std::bit_cast<uint32_t>(f));
  for (float f : extra) add(std::bit_cast<uint32_t>(f));
  return key;
}

// The clip kept under its key, or else made and kept for next time.
template <class Make>
engine::ClipPtr kept_sound(const std::string& key, const char* kind, const SoundOptions& o, Make make) {
  if (art_cache_folder().empty()) return make();
  engine::ClipPtr made;
  std::vector<float> samples = cached_samples(key, [&] {
    made = make();
    return made->samples();
  });
  // Set only if the callback ran; that clip is already complete, so it is returned without
  // wrapping the samples again.
  if (made) return made;
  return engine::AudioClip::from_samples(o.name.empty() ? kind : o.name, sound_rate, 1, std::move(samples));
}

}  // namespace

// The kind passed here must match the one the maker gives finish, or an unnamed clip would be
// called differently when it is read back.
engine::ClipPtr pop_sound(const SoundOptions& o) {
  return kept_sound(sound_key("pop", o), "pop", o, [&] { return synth_pop(o); });
}
engine::ClipPtr click_sound(const SoundOptions& o) {
  return kept_sound(sound_key("click", o), "click", o, [&] { return synth_click(o); });
}
engine::ClipPtr thud_sound(const SoundOptions& o) {
  return kept_sound(sound_key("thud", o), "thud", o, [&] { return synth_thud(o); });
}
engine::ClipPtr squish_sound(const SoundOptions& o) {
  return kept_sound(sound_key("squish", o), "squish", o, [&] { return synth_squish(o); });
}
engine::ClipPtr crack_sound(const SoundOptions& o) {
  return kept_sound(sound_key("crack", o), "crack", o, [&] { return synth_crack(o); });
}
engine::ClipPtr whoosh_sound(const SoundOptions& o) {
  return kept_sound(sound_key("whoosh", o), "whoosh", o, [&] { return synth_whoosh(o); });
}
engine::ClipPtr chime_sound(const SoundOptions& o) {
  return kept_sound(sound_key("chime", o), "chime", o, [&] { return synth_chime(o); });
}
engine::ClipPtr splash_sound(const SoundOptions& o) {
  return kept_sound(sound_key("splash", o), "splash", o, [&] { return synth_splash(o); });
}
engine::ClipPtr zap_sound(const SoundOptions& o) {
  return kept_sound(sound_key("zap", o), "zap", o, [&] { return synth_zap(o); });
}
engine::ClipPtr hum_loop(float base_hz, float seconds, const SoundOptions& o) {
  // The key holds the frequency as asked for, before rounding, so two requests that round to the
  // same loop are kept apart.
  return kept_sound(sound_key("hum", o, {base_hz, seconds}), "hum", o, [&] { return synth_hum(base_hz, seconds, o); });
}

std::vector<engine::ClipPtr> variations(SoundMaker make, int count, SoundOptions base) {
  std::vector<engine::ClipPtr> out;
  // base is a local copy whose seed is overwritten on each pass, so the starting seed is kept
  // aside. A count of 0 or less gives an empty list.
  const uint32_t first = base.seed;
  for (int i = 1; i <= count; ++i) {
    base.seed = first + uint32_t(i);
    out.push_back(make(base));
  }
  return out;
}

}  // namespace art
