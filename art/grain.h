#pragma once
// Grain for surfaces and machines: smooth value noise for mottled paint,
// grime, grass and wood, and seamless noise loops for the hiss of a jet, the
// whirr of a blade or the squish of a roller.
//
//   const float g = art::fbm({x * 0.02f, y * 0.02f}, 4, 7);  // 0..1, smooth
//   engine::ClipPtr hiss = art::noise_loop({.seconds = 1, .low_hz = 900, .high_hz = 7000, .name = "jet"});
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/geometry.h"

namespace art {

// Smooth noise in 0..1 with features about one unit apart; seed picks the field.
[[nodiscard]] float value_noise(glm::vec2 p, uint32_t seed);
// Octaves of value_noise, each twice as fine and half as strong, in 0..1.
[[nodiscard]] float fbm(glm::vec2 p, int octaves, uint32_t seed);
// A hash of a lattice point in 0..1 (scattering tufts, flowers, specks).
[[nodiscard]] float hash01(int x, int y, uint32_t seed);

struct NoiseLoop {
  float seconds = 1;
  float low_hz = 200;  // the band of the noise
  float high_hz = 4000;
  float throb_hz = 0;     // a pulse in the loudness (rounded to whole cycles per loop); 0: steady
  float throb_depth = 0;  // 0..1
  float hum_hz = 0;       // a motor's hum under the noise (whole cycles per loop); 0: none
  float hum_gain = 0;     // of the hum, against the noise
  float volume = 0.6f;    // the peak (at most 0.9)
  uint32_t seed = 1;
  std::string name = "noise_loop";
};

// Band-passed noise that loops without a seam (its end is crossfaded into its
// start), with an optional throb and hum; kept in the art cache.
[[nodiscard]] engine::ClipPtr noise_loop(const NoiseLoop& o);

}  // namespace art
