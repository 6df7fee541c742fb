/*
 * Makes repeatable noise in two forms, a smooth field over the plane and a looping sound, both
 * drawn from mix_bits. For the field, hash01 gives values at lattice points, value_noise blends
 * the four around a point and fbm sums octaves of that. For the sound, noise_loop hands
 * synth_noise_loop to the cache under a key made from the settings.
 */
#include "art/grain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "art/art_cache.h"

namespace art {

namespace {

constexpr int kGrainRate = 44100;

// Zero maps to zero, so hash01(0, 0, 0) is exactly 0.
uint32_t mix_bits(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return h;
}

// The slope and curvature are zero at 0 and 1, so neighbouring cells join without a visible
// crease.
float fade_curve(float t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}

// One-pole filters run over the samples: a high pass then a low pass.
void band_pass(std::vector<float>& s, float low_hz, float high_hz) {
  const float dt = 1.0f / float(kGrainRate);
  const float rc_hi = 1.0f / (2 * std::numbers::pi_v<float> * std::max(low_hz, 1.0f));
  const float rc_lo = 1.0f / (2 * std::numbers::pi_v<float> * std::max(high_hz, 1.0f));
  const float a_hi = rc_hi / (rc_hi + dt), a_lo = dt / (rc_lo + dt);
  float prev_in = 0, hp = 0, lp = 0;
  for (float& v : s) {
    hp = a_hi * (hp + v - prev_in);
    prev_in = v;
    lp += a_lo * (hp - lp);
    v = lp;
  }
}

std::vector<float> synth_noise_loop(const NoiseLoop& o) {
  const size_t n = size_t(std::max(o.seconds, 0.1f) * float(kGrainRate));
  const size_t fade = n / 8;
  // Noise long enough for the loop and its crossfade tail, filtered twice for a softer band.
  std::vector<float> raw(n + fade);
  uint32_t state = mix_bits(o.seed * 747796405u + 1u);
  for (float& v : raw) {
    state = mix_bits(state + 0x9E3779B9u);
    v = float(state) / float(0xFFFFFFFFu) * 2 - 1;
  }
  band_pass(raw, o.low_hz, o.high_hz);
  band_pass(raw, o.low_hz, o.high_hz);
  std::vector<float> s(raw.begin(), raw.begin() + long(n));
  // The tail past the end fades into the start, so the loop point is smooth.
  for (size_t i = 0; i < fade; ++i) {
    // At i = 0 the sample is raw[n], the one that followed raw[n - 1], so wrapping round continues
    // the original noise.
    const float t = float(i) / float(fade);
    s[i] = s[i] * t + raw[n + i] * (1 - t);
  }
  // The frequency that fits the loop exactly once. With 0.5 seconds it is 2 Hz, so a 55 Hz hum is
  // 27.5 cycles, rounded to 28, and plays at 56 Hz.
  const double cycle = double(kGrainRate) / double(n);
  auto whole = [&](float hz) { return std::max(1.0, std::round(double(hz) / cycle)) * cycle; };
  float peak_noise = 1e-6f;
  for (float v : s) peak_noise = std::max(peak_noise, std::abs(v));
  // Bringing the noise to a peak of 1 first makes hum_gain relative to it.
  for (float& v : s) v /= peak_noise;
  if (o.hum_hz > 0 && o.hum_gain > 0) {
    const double f = whole(o.hum_hz);
    for (size_t i = 0; i < n; ++i) {
      const double ph = 2 * std::numbers::pi * f * double(i) / kGrainRate;
      s[i] += o.hum_gain * float(0.6 * std::sin(ph) + 0.25 * std::sin(2 * ph + 0.7) + 0.12 * std::sin(3 * ph + 1.9));
    }
  }
  if (o.throb_hz > 0 && o.throb_depth > 0) {
    // The factor swings between 1 and 1 - throb_depth, and covers the hum as well as the noise.
    const double f = whole(o.throb_hz);
    for (size_t i = 0; i < n; ++i)
      s[i] *= 1 - o.throb_depth * 0.5f * float(1 + std::sin(2 * std::numbers::pi * f * double(i) / kGrainRate));
  }
  float peak = 1e-6f;
  for (float v : s) peak = std::max(peak, std::abs(v));
  const float gain = std::min(o.volume, 0.9f) / peak;
  for (float& v : s) v *= gain;
  return s;
}

// A new setting that changes the sound must join this key, or different loops would share an
// entry.
std::string loop_key(const NoiseLoop& o) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "sound/noise_loop/%g/%g/%g/%g/%g/%g/%g/%g/%u/", double(o.seconds), double(o.low_hz),
                double(o.high_hz), double(o.throb_hz), double(o.throb_depth), double(o.hum_hz), double(o.hum_gain),
                double(o.volume), o.seed);
  return buf + o.name;
}

}  // namespace

float hash01(int x, int y, uint32_t seed) {
  return float(mix_bits(uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu) & 0xFFFFFFu) /
         float(0xFFFFFF);
}

float value_noise(glm::vec2 p, uint32_t seed) {
  // Floor keeps the fraction in 0..1 below zero too: -0.25 lies in cell -1 at 0.75.
  const float fx = std::floor(p.x), fy = std::floor(p.y);
  const int x = int(fx), y = int(fy);
  const float tx = fade_curve(p.x - fx), ty = fade_curve(p.y - fy);
  const float a = hash01(x, y, seed), b = hash01(x + 1, y, seed);
  const float c = hash01(x, y + 1, seed), d = hash01(x + 1, y + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float fbm(glm::vec2 p, int octaves, uint32_t seed) {
  float sum = 0, weight = 0, amp = 1;
  for (int i = 0; i < std::max(octaves, 1); ++i) {
    sum += value_noise(p, seed + uint32_t(i) * 101u) * amp;
    weight += amp;
    amp *= 0.5f;
    p = p * 2.03f + glm::vec2(17.1f, 9.3f);
  }
  // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; dividing by that returns the sum to 0..1.
  return sum / weight;
}

engine::ClipPtr noise_loop(const NoiseLoop& o) {
  std::vector<float> s = cached_samples(loop_key(o), [&] { return synth_noise_loop(o); });
  return engine::AudioClip::from_samples(o.name, kGrainRate, 1, std::move(s));
}

}  // namespace art
