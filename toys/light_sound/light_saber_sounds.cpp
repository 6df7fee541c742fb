/*
 * Synthesises the saber's sounds as mono clips. Ignition, power-down and swing each give sweep() a
 * pitch curve and a gain curve over a time running from 0 to just under 1, and finish() then
 * centres and levels the samples. The noise seeds are fixed, so a repeated call gives the same
 * sound.
 */
#include "toys/light_sound/light_saber_sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "art/sounds.h"

namespace toys::saber_sounds {

namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;
constexpr int rate = art::sound_rate;

// A band-limited-enough saw: the naive ramp with its jump smoothed (polyBLEP).
struct Saw {
  // Position within the cycle, from 0 up to 1. One subtraction is enough to wrap it as long as the
  // pitch stays below the sample rate.
  double phase = 0;
  float next(float hz) {
    const double dt = double(hz) / rate;
    phase += dt;
    if (phase >= 1) phase -= 1;
    double v = 2 * phase - 1;
    // Within one sample of the wrap a curve is taken off the ramp. At the jump itself both sides
    // come to 0 instead of leaping from 1 to -1, which softens the harsh aliasing.
    if (phase < dt) {
      const double t = phase / dt;
      v -= t + t - t * t - 1;
    } else if (phase > 1 - dt) {
      const double t = (phase - 1) / dt;
      v -= t * t + t + t + 1;
    }
    return float(v);
  }
};

struct Lowpass {
  float y = 0;
  float next(float x, float cutoff_hz) {
    // For a positive cutoff this lies between 0 and 1, so the output moves towards the input and
    // never past it.
    const float a = 1 - std::exp(-two_pi * cutoff_hz / rate);
    y += (x - y) * a;
    return y;
  }
};

// Takes out the offset and scales the peak to `peak`.
engine::ClipPtr finish(const char* name, std::vector<float> s, float peak) {
  double mean = 0;
  for (float v : s) mean += v;
  mean /= double(std::max<size_t>(1, s.size()));
  // The tiny floor keeps a silent clip from dividing by zero. Quiet clips are raised as well as
  // loud ones lowered: a top of 0.4 with a peak of 0.8 doubles every sample.
  float top = 1e-6f;
  for (float& v : s) {
    v -= float(mean);
    top = std::max(top, std::abs(v));
  }
  for (float& v : s) v *= peak / top;
  return engine::AudioClip::from_samples(name, rate, 1, std::move(s));
}

// Sweeps two detuned saws from f0 to f1 (the pitch curve shaped by `bend`),
// with a crackle of noise and a filter that opens with the pitch.
std::vector<float> sweep(float seconds, const std::function<float(float)>& pitch,
                         const std::function<float(float)>& gain, float crackle, uint32_t seed) {
  const int n = int(seconds * rate);
  std::vector<float> out(static_cast<size_t>(n));
  Saw a, b, sub;
  Lowpass lp, noise_lp;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> white(-1, 1);
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / float(n);
    const float hz = pitch(t);
    // The second saw runs 1.2% sharp, so at 100 Hz the pair beats about 1.2 times a second. The
    // sub saw serves only as a phase counter for a sine an octave below.
    const float tone = 0.5f * a.next(hz) + 0.5f * b.next(hz * 1.012f) + 0.35f * std::sin(float(sub.phase) * two_pi);
    sub.next(hz * 0.5f);
    // The cutoff follows the pitch: 1400 Hz at 100 Hz, 2210 Hz at 190 Hz.
    const float body = lp.next(tone, 500 + hz * 9);
    const float fizz = noise_lp.next(white(rng), 2400) * crackle * (0.6f + 0.4f * std::sin(t * 90));
    out[size_t(i)] = (body + fizz) * gain(t);
  }
  return out;
}

}  // namespace

engine::ClipPtr ignition() {
  // Pitch climbs from 70 towards 190 Hz. The gain rises over the first thirtieth, holds, then
  // eases from three quarters on to about 0.4 rather than to silence.
  auto s = sweep(
      0.62f, [](float t) { return 70 + 120 * std::pow(t, 0.6f); },
      [](float t) { return std::min(1.0f, t * 30) * (t < 0.75f ? 1 : 1 - (t - 0.75f) / 0.25f * 0.6f); }, 0.45f, 11);
  return finish("saber_ignition", std::move(s), 0.8f);
}

engine::ClipPtr hum() {
  return art::hum_loop(92, 1.0f, {.seed = 5, .variation = 0, .volume = 0.45f, .name = "saber_hum"});
}

engine::ClipPtr power_down() {
  // The pitch drops from 185 towards 50 Hz while the gain fades out to nothing.
  auto s = sweep(
      0.55f, [](float t) { return 185 - 135 * std::pow(t, 0.7f); },
      [](float t) { return std::min(1.0f, t * 40) * std::pow(1 - t, 1.4f); }, 0.25f, 13);
  return finish("saber_power_down", std::move(s), 0.75f);
}

engine::ClipPtr swing(int variant) {
  const float peak_hz = variant == 0 ? 175.0f : 150.0f;
  const float length = variant == 0 ? 0.42f : 0.5f;
  // Half a sine lifts the pitch from 100 Hz to its peak and back, and the gain starts and ends
  // near zero, so the swing has no click.
  auto s = sweep(
      length, [peak_hz](float t) { return 100 + (peak_hz - 100) * std::sin(t * std::numbers::pi_v<float>); },
      [](float t) { return std::sin(t * std::numbers::pi_v<float>) * (0.55f + 0.45f * std::sin(t * 3.1f)); }, 0.1f,
      uint32_t(21 + variant));
  // A rush of air through the swing.
  const auto air = art::whoosh_sound({.seed = uint32_t(31 + variant),
                                      .variation = 0,
                                      .pitch = variant == 0 ? 1.1f : 0.9f,
                                      .volume = 0.8f,
                                      .name = "saber_air"});
  const auto& w = air->samples();
  // Mixed in before finish(), so the peak is set on the sum. Air longer than the sweep is cut off.
  for (size_t i = 0; i < s.size() && i < w.size(); ++i) s[i] += w[i] * 0.9f;
  return finish(variant == 0 ? "saber_swing1" : "saber_swing2", std::move(s), 0.8f);
}

}  // namespace toys::saber_sounds
