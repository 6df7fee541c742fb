#pragma once
// Procedural sound clips in the house voice: short, soft, never clipping
// (peaks at most 0.9), no DC offset, 44.1 kHz mono float.
//
//   auto pops = art::variations(art::pop_sound, 6);  // six pops a few percent apart
//   source->play_one_shot(pops[rng.range(0, 6)]);
//
// A seed picks a clip's variation: its pitch moves by up to `variation` (the
// default is the look's ±5 %) and its noise is drawn anew. The same options
// always give the same samples, so while the art cache is on (art/art_cache.h)
// a clip is synthesised once and read back from it in later runs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace art {

inline constexpr int sound_rate = 44100;

struct SoundOptions {
  uint32_t seed = 0;
  float variation = 0.05f;  // largest pitch change the seed may make, as a fraction
  float pitch = 1;          // on top of the variation
  float volume = 0.8f;      // the clip's peak (capped at 0.9)
  std::string name;         // the clip's name; empty: the kind ("pop", "hum", ...)
};

[[nodiscard]] engine::ClipPtr pop_sound(const SoundOptions& o = {});     // noise burst with a falling pitch, ~90 ms
[[nodiscard]] engine::ClipPtr click_sound(const SoundOptions& o = {});   // a 5 ms transient
[[nodiscard]] engine::ClipPtr thud_sound(const SoundOptions& o = {});    // low sine, fast decay, ~280 ms
[[nodiscard]] engine::ClipPtr squish_sound(const SoundOptions& o = {});  // filtered noise sweep, ~320 ms
[[nodiscard]] engine::ClipPtr crack_sound(const SoundOptions& o = {});   // sharp noise with resonances, ~220 ms
[[nodiscard]] engine::ClipPtr whoosh_sound(const SoundOptions& o = {});  // noise through a moving filter, ~450 ms
[[nodiscard]] engine::ClipPtr chime_sound(const SoundOptions& o = {});   // two sines a fifth apart, ~1.2 s
[[nodiscard]] engine::ClipPtr splash_sound(const SoundOptions& o = {});  // a wash of noise and droplets, ~600 ms
[[nodiscard]] engine::ClipPtr zap_sound(const SoundOptions& o = {});     // a buzzing downward sweep, ~280 ms
// A motor hum of detuned saws that loops without a seam: every partial makes
// a whole number of cycles in the loop. base_hz is rounded to fit the loop.
[[nodiscard]] engine::ClipPtr hum_loop(float base_hz = 110, float seconds = 1, const SoundOptions& o = {});

using SoundMaker = engine::ClipPtr (*)(const SoundOptions&);
// count clips with seeds base.seed + 1 ... base.seed + count.
[[nodiscard]] std::vector<engine::ClipPtr> variations(SoundMaker make, int count, SoundOptions base = {});

}  // namespace art
