/*
 * Paints the slime toy's pictures and synthesises its ambient sounds from hashed noise, simple
 * shapes and a table of 23 recipes. provide_assets registers textures, sprites, materials and
 * sound loops under resource paths, while the sprite functions after it hand a key and a painter
 * to scene::painted. Both routes share the same painters: slime_surface turns an index into a
 * sheet of slime, and the cards, picture thumbs and preview are made from that sheet. Randomness
 * comes from one hash with fixed seeds, so the same index and size give the same picture again.
 */
#include "toys/slime/slime_simulator_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/canvas.h"
#include "art/registry.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "engine/resources/resources.h"
#include "shell/shell_art.h"
#include "toys/common/scene_objects.h"

namespace toys::slime_sim_art {

namespace {

using art::Shape;
using engine::Color;
using engine::Image;
using Vec2 = glm::vec2;
constexpr float kPi = 3.14159265f;

// What swims in a slime.
enum class Kind { glossy, marble, glitter, clear, beads, butter, galaxy };

// One slime's look: swirl is mixed into base by a noise pattern, and kind picks both that pattern
// and what is sprinkled on top.
struct Recipe {
  Color base;
  Color swirl;
  Kind kind;
};

// The 23 slimes, in card order.
const std::array<Recipe, kSlimeCount>& recipes() {
  using engine::rgb;
  // The position in this table is the slime's index for surfaces, cards and resource names, so
  // reordering rows changes which slime an index shows. condition_sprite also picks rows 3, 1 and
  // 4 for their looks.
  static const std::array<Recipe, kSlimeCount> r = {{
      {rgb(0xF6E2F0), rgb(0xD8C8FA), Kind::marble},  {rgb(0xFF7FA8), rgb(0xFFD0E0), Kind::marble},
      {rgb(0x8A6CFF), rgb(0xFFD6FF), Kind::glitter}, {rgb(0xBFE9FF), rgb(0xFFFFFF), Kind::clear},
      {rgb(0xFFE14D), rgb(0xFFF6B8), Kind::butter},  {rgb(0x4CD97B), rgb(0xE8FFB0), Kind::beads},
      {rgb(0x3B4CC0), rgb(0xFF7AE0), Kind::galaxy},  {rgb(0xFFB340), rgb(0xFFE2B0), Kind::marble},
      {rgb(0x38B6FF), rgb(0xD6F2FF), Kind::glitter}, {rgb(0xFFC4D6), rgb(0xFFFFFF), Kind::butter},
      {rgb(0xB6F26A), rgb(0xF3FFD0), Kind::glossy},  {rgb(0xE6D6FF), rgb(0xFFFFFF), Kind::clear},
      {rgb(0xFF5A7A), rgb(0xFFE14D), Kind::beads},   {rgb(0x5EE0E0), rgb(0xB0FFF8), Kind::marble},
      {rgb(0xC58BFF), rgb(0xFFC8F0), Kind::glitter}, {rgb(0xFF9A6B), rgb(0xFFE0CC), Kind::butter},
      {rgb(0x2E9E8F), rgb(0xA0FFE0), Kind::galaxy},  {rgb(0xFFF1F6), rgb(0xFF8FB8), Kind::beads},
      {rgb(0x9FD8FF), rgb(0xFFF9C2), Kind::marble},  {rgb(0xFF6BD0), rgb(0xFFE1FA), Kind::glossy},
      {rgb(0xFFD27A), rgb(0xFFF8E0), Kind::glitter}, {rgb(0x7FC6A4), rgb(0xF6FFF0), Kind::clear},
      {rgb(0x6B4BD8), rgb(0x4CD9FF), Kind::galaxy},
  }};
  return r;
}

// Mixes a lattice point and a seed into 32 scrambled bits. The arithmetic is unsigned so that it
// wraps instead of overflowing, and negative coordinates convert cleanly. Changing a constant
// repaints every slime and alters every sound.
uint32_t hash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Keeps the low 24 bits, which a float holds exactly, so the result covers 0 to 1 with both ends
// included. Callers that turn it into an array position must allow for exactly 1.
float rand01(int x, int y, uint32_t seed) {
  return float(hash(x, y, seed) & 0xFFFFFF) / float(0xFFFFFF);
}

// Smooth value noise in [0, 1].
float noise(Vec2 p, uint32_t seed) {
  // floor rather than a plain cast keeps the fraction in 0 to 1 for negative points too: -0.25
  // lies in cell -1 with fraction 0.75.
  const int x0 = int(std::floor(p.x)), y0 = int(std::floor(p.y));
  const float fx = p.x - float(x0), fy = p.y - float(y0);
  // Smoothstep weights have zero slope at both ends of a cell, so neighbouring cells meet without
  // visible creases.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = rand01(x0, y0, seed), b = rand01(x0 + 1, y0, seed);
  const float c = rand01(x0, y0 + 1, seed), d = rand01(x0 + 1, y0 + 1, seed);
  return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}
// Three layers of noise, each finer and fainter than the one before. The weights 0.55, 0.3 and
// 0.15 add up to 1, so the sum stays in [0, 1]; each layer has its own seed so the patterns do not
// repeat one another.
float fbm(Vec2 p, uint32_t seed) {
  return 0.55f * noise(p, seed) + 0.3f * noise(p * 2.1f, seed + 1) + 0.15f * noise(p * 4.3f, seed + 2);
}

// Clamps t, so callers may pass a weight outside 0 to 1 and get one of the two end colours.
Color lerp(Color a, Color b, float t) {
  return glm::mix(a, b, std::clamp(t, 0.0f, 1.0f));
}

// Bright specks sprinkled over a picture: glitter, beads or stars.
void specks(Image& img, uint32_t seed, int count, float r0, float r1, const std::vector<Color>& colours, bool shiny) {
  // The second hash argument is a separate channel for x, y, radius and colour, which keeps them
  // independent for the same speck. The colour list must not be empty because its size is the
  // divisor of a remainder.
  for (int i = 0; i < count; ++i) {
    const Vec2 c(rand01(i, 1, seed) * float(img.width), rand01(i, 2, seed) * float(img.height));
    const float r = glm::mix(r0, r1, rand01(i, 3, seed));
    const Color col = colours[size_t(hash(i, 4, seed) % colours.size())];
    const Shape dot = art::circle(c, r);
    if (shiny) {
      // The highlight sits up and to the left of the centre, since y grows upwards in these
      // pictures.
      art::fill(img, dot, art::radial(c + Vec2(-r * 0.35f, r * 0.35f), r * 1.4f, lerp(col, Color(1), 0.7f), col));
    } else {
      art::fill(img, dot, col);
    }
  }
}

}  // namespace

// Builds the sheet in two passes: a noise-driven colour for each pixel, then specks or bubbles
// over the finished colours. The size is the width; the height follows at 16:9 in whole pixels, so
// 144 gives 256 and 48 gives 85.
Image slime_surface(int index, int size) {
  const Recipe& r = recipes()[size_t(std::clamp(index, 0, kSlimeCount - 1))];
  const int w = size, h = size * 16 / 9;
  Image img(w, h);
  // The seed uses the index before clamping, so an index past the table borrows the last recipe's
  // colours but gets a pattern of its own.
  const uint32_t seed = uint32_t(index) * 31u + 7u;
  // The width always spans 4 noise units, so the swirls keep their layout at any size. Specks and
  // bubbles are measured in pixels instead: a small sheet has fewer of them, and they look larger.
  const float sc = 4.0f / float(w);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Vec2 p(float(x) * sc, float(y) * sc);
      Color c = r.base;
      switch (r.kind) {
        case Kind::marble:
        case Kind::galaxy: {
          // The noise bends the stripes: warp runs from 0 to 4 and shifts the sine by up to 8.8
          // radians, well over a full cycle.
          const float warp = fbm(p * 0.8f, seed) * 4.0f;
          const float band = 0.5f + 0.5f * std::sin(p.x * 2.2f + p.y * 1.3f + warp * 2.2f);
          // The power thins the swirl into veins. At a band of 0.5 marble takes 0.125 of the
          // swirl, while galaxy takes only about 0.016.
          c = lerp(r.base, r.swirl, std::pow(band, r.kind == Kind::galaxy ? 6.0f : 3.0f));
          // Galaxy gets dark clouds as a second layer. Where the noise is below 0.3 the weight is
          // negative, lerp clamps it to 0 and the colour stays as it was.
          if (r.kind == Kind::galaxy)
            c = lerp(c, r.base * 0.55f + Color(0, 0, 0, 0.45f), fbm(p * 1.7f, seed + 9) - 0.3f);
          break;
        }
        case Kind::clear: {
          const float n = fbm(p * 1.2f, seed);
          c = lerp(r.base, r.swirl, n * 0.6f);
          break;
        }
        case Kind::butter: {
          const float n = fbm(p * 2.5f, seed);
          // Scaling the base also scales its alpha, and the added 0.06 makes up for that: 0.94 +
          // 0.06 = 1 for an opaque base.
          c = lerp(r.base * 0.94f + Color(0, 0, 0, 0.06f), r.swirl, n * 0.35f);
          break;
        }
        // Glossy, glitter and beads share this calm ground. Squaring the noise holds the swirl
        // back except at its peaks: noise of 0.5 gives a weight of 0.175.
        default: {
          const float n = fbm(p, seed);
          c = lerp(r.base * 0.9f + Color(0, 0, 0, 0.1f), r.swirl, n * n * 0.7f);
          break;
        }
      }
      c.a = 1;
      img.set(x, y, c);
    }
  // This has to follow the pixel loop, which writes each pixel outright and would wipe anything
  // drawn earlier. Marble, butter and glossy add nothing here.
  switch (r.kind) {
    case Kind::glitter:
      // The count grows with the area: a 144 by 256 sheet has 36864 pixels and gets 614 specks.
      specks(img, seed, w * h / 60, 0.5f, 1.2f, {Color(1), r.swirl, engine::rgb(0xFFE7A0)}, false);
      break;
    case Kind::galaxy:
      specks(img, seed, w * h / 120, 0.4f, 1.0f, {Color(1), engine::rgb(0xFFF0C0)}, false);
      break;
    case Kind::beads:
      specks(img, seed, w * h / 260, 1.6f, 3.2f,
             {engine::rgb(0xFFFFFF), engine::rgb(0xFF8FB8), engine::rgb(0x8FD8FF), engine::rgb(0xFFE14D)}, true);
      break;
    case Kind::clear: {
      // Air bubbles caught in clear slime.
      for (int i = 0; i < w * h / 500; ++i) {
        const Vec2 c(rand01(i, 5, seed) * float(w), rand01(i, 6, seed) * float(h));
        // Radii run from 1.2 to 4.7 pixels; a thin ring and a small glint at the upper left make
        // each circle read as a bubble.
        const float rad = 1.2f + rand01(i, 7, seed) * 3.5f;
        art::outline(img, art::circle(c, rad), 0.8f, Color(1, 1, 1, 0.7f));
        art::fill(img, art::circle(c + Vec2(-rad * 0.35f, rad * 0.35f), rad * 0.3f), Color(1, 1, 1, 0.8f));
      }
      break;
    }
    default:
      break;
  }
  return img;
}

Image slime_card(int index, int size) {
  const Recipe& r = recipes()[size_t(std::clamp(index, 0, kSlimeCount - 1))];
  Image img(size, size);
  const float s = float(size);
  // A dollop: a wide blob with two soft lobes on top.
  const Shape blob = art::smooth_unite(art::ellipse({s * 0.5f, s * 0.4f}, {s * 0.4f, s * 0.25f}),
                                       art::smooth_unite(art::circle({s * 0.4f, s * 0.55f}, s * 0.2f),
                                                         art::circle({s * 0.6f, s * 0.58f}, s * 0.17f), s * 0.08f),
                                       s * 0.1f);
  art::soft_shadow(img, blob, {.offset = {0, -s * 0.04f}, .blur = s * 0.06f, .opacity = 0.3f});
  const Image surface = slime_surface(index, 48);
  const Color rim = art::tone_of(r.base).rim;
  art::fill(img, blob, [&](Vec2 p) {
    // The surface is 48 by 85, so its last column and row are 47 and 84. These factors must change
    // along with the 48 above. The tall sheet is squeezed to fit the square card.
    const Color tex = surface.get(int(p.x / s * 47), int(p.y / s * 84));
    // The shade climbs from 0 at the blob's base, 0.15 of the size, to 1 at the top of its lobes,
    // 0.75. At the base the colour is about a third rim tone, at the top it is pure surface.
    const float shade = std::clamp((p.y - s * 0.15f) / (s * 0.6f), 0.0f, 1.0f);
    return lerp(lerp(rim, tex, 0.35f + 0.65f * shade), tex, 0.5f);
  });
  art::inner_rim(img, blob, s * 0.03f, Color(rim.r, rim.g, rim.b, 0.6f));
  art::gloss(img, blob, {.strength = 0.75f, .inset = 0.1f, .sparkle = true});
  return img;
}

Image decoration(int index, int size) {
  Image img(size, size);
  const float s = float(size);
  const Vec2 c(s * 0.5f);
  Shape shape;
  Color col;
  // The remainder of a negative number is negative in C++, so adding the count and taking it again
  // wraps any index: -1 becomes the last decoration.
  switch (((index % kEffectCount) + kEffectCount) % kEffectCount) {
    case 0:
      shape = art::star(c, s * 0.46f, s * 0.2f, 5, 90, s * 0.03f);
      col = engine::rgb(0xFFE14D);
      break;
    case 1:
      shape = art::circle(c, s * 0.4f);
      col = engine::rgb(0xFF5A7A);
      break;
    case 2:
      shape = art::heart(c, s * 0.8f);
      col = engine::rgb(0xFF7FC0);
      break;
    case 3:
      shape = art::circle(c, s * 0.36f);
      col = engine::rgb(0xFFF6EC);
      break;
    default:
      shape = art::capsule(c - Vec2(s * 0.28f, s * 0.12f), c + Vec2(s * 0.28f, s * 0.12f), s * 0.13f);
      col = engine::rgb(0x38B6FF);
      break;
  }
  const art::Tone t = art::tone_of(col);
  art::fill(img, shape, art::radial(c + Vec2(-s * 0.12f, s * 0.14f), s * 0.5f, t.highlight, t.rim));
  art::gloss(img, shape, {.strength = 0.85f, .inset = 0.12f, .sparkle = true});
  return img;
}

// The size is the width, so the result is a tall 16:9 picture and not a square.
Image picture_thumb(int index, int size) {
  return slime_surface(index, size);
}

engine::MeshData decoration_quad(float size) {
  engine::MeshData m;
  const float h = size * 0.5f;
  // The square is centred on the origin in the z = 0 plane. Corners, normals and uvs share one
  // order, and the triangles index into it, so they must be changed together.
  m.positions = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
  m.normals.assign(4, engine::Vec3(0, 0, -1));
  m.uvs = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  m.triangles = {0, 1, 2, 2, 3, 0};
  return m;
}

namespace {

// --- Sounds: loops made of whole cycles so they repeat without a seam ---

std::vector<float> one_pole_noise(size_t n, uint32_t seed, float keep) {
  std::vector<float> out(n);
  float y = 0;
  for (size_t i = 0; i < n; ++i) {
    const float white = rand01(int(i), 0, seed) * 2 - 1;
    // A low-pass filter: the nearer keep is to 1, the deeper the noise, from 0.4 for rain's hiss
    // to 0.99 for the forest's breeze. The two weights add up to 1, so the output stays within -1
    // to 1, but deep noise comes out quiet and relies on normalise.
    y = keep * y + (1 - keep) * white;
    out[i] = y;
  }
  return out;
}

// Fades the loop's end into its start so it wraps smoothly.
void seam(std::vector<float>& s, size_t fade) {
  const size_t n = s.size();
  for (size_t i = 0; i < fade; ++i) {
    const float t = float(i) / float(fade);
    // At i = 0 the sample is wholly s[n - fade], the one that followed the last sample kept, so
    // the jump from end to start is continuous. The fade must not be longer than the buffer.
    s[i] = s[i] * t + s[n - fade + i] * (1 - t);
  }
  s.resize(n - fade);
}

void normalise(std::vector<float>& s, float peak) {
  // The tiny starting peak keeps a silent buffer from dividing by zero.
  float m = 1e-6f;
  for (float v : s) m = std::max(m, std::fabs(v));
  for (float& v : s) v *= peak / m;
}

// Synthesises one mono loop; kind matches the numbers in provide_assets, and any other value gives
// rain. Each case fills the longer buffer, then seam trims it and normalise sets its loudness.
engine::ClipPtr loop_clip(const art::SoundOptions& o, int kind) {
  const int rate = 22050;
  const float seconds = kind == 0 ? 1.6f : 3.0f;
  const size_t n = size_t(float(rate) * seconds), fade = size_t(rate / 5);
  // The extra fifth of a second is the tail that seam folds into the start, leaving exactly n
  // samples.
  std::vector<float> s(n + fade, 0.0f);
  const uint32_t seed = 17u + uint32_t(kind);
  switch (kind) {
    case 0: {  // the squelch: wet bursts of low noise with a sucking sweep
      std::vector<float> base = one_pole_noise(s.size(), seed, 0.93f);
      for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / float(rate);
        // A burst starts every 0.4 seconds, so the 1.6 second loop holds four whole bursts and
        // keeps its beat when it repeats.
        const float phase = std::fmod(t * 2.5f, 1.0f);
        const float env = std::exp(-phase * 6.0f) * (0.6f + 0.4f * std::sin(t * 7.1f));
        const float gurgle = std::sin(2 * kPi * (180 - 120 * phase) * t);
        s[i] = base[i] * env * (1.0f + 0.6f * gurgle);
      }
      break;
    }
    case 1: {  // waves: a slow swell of deep noise
      std::vector<float> base = one_pole_noise(s.size(), seed, 0.985f);
      for (size_t i = 0; i < s.size(); ++i) {
        const float t = float(i) / float(rate);
        // The swell's period equals the 3 second loop, so it completes one cycle. The gain moves
        // between 0.35 and 1, and squaring the wave makes the quiet stretch longer than the crest.
        s[i] = base[i] * (0.35f + 0.65f * std::pow(0.5f + 0.5f * std::sin(2 * kPi * t / 3.0f), 2.0f));
      }
      break;
    }
    case 2: {  // fire: a low roar with crackles
      std::vector<float> base = one_pole_noise(s.size(), seed, 0.97f);
      for (size_t i = 0; i < s.size(); ++i) s[i] = base[i] * 0.6f;
      for (int k = 0; k < 40; ++k) {
        const size_t at = size_t(rand01(k, 1, seed) * float(n));
        // Each crackle dies away within 300 samples. The bound check is needed because one may
        // start as late as n and the buffer ends at n + fade.
        for (size_t j = 0; j < 300 && at + j < s.size(); ++j)
          s[at + j] += (rand01(k, int(j), seed + 3) * 2 - 1) * std::exp(-float(j) / 40.0f) * 2.0f;
      }
      break;
    }
    case 3: {  // forest: a breeze and birds
      std::vector<float> base = one_pole_noise(s.size(), seed, 0.99f);
      for (size_t i = 0; i < s.size(); ++i) s[i] = base[i] * 0.8f;
      for (int k = 0; k < 6; ++k) {
        // The latest start is a quarter second before n and a chirp lasts an eighth, so the loop
        // below needs no bound check. A longer chirp must keep to that margin.
        const size_t at = size_t(rand01(k, 1, seed) * float(n - size_t(rate / 4)));
        const float f0 = 2400 + 1600 * rand01(k, 2, seed);
        for (size_t j = 0; j < size_t(rate / 8); ++j) {
          const float t = float(j) / float(rate);
          // The pitch glides up, because time also multiplies the frequency: it rises by 18000 Hz
          // per second, about 2250 Hz over the chirp. The half sine brings the volume from zero
          // and back, which avoids clicks.
          s[at + j] += 0.12f * std::sin(2 * kPi * (f0 + 9000 * t) * t) * std::sin(kPi * float(j) / float(rate / 8));
        }
      }
      break;
    }
    default: {  // rain: a hiss with drops
      std::vector<float> base = one_pole_noise(s.size(), seed, 0.4f);
      for (size_t i = 0; i < s.size(); ++i) s[i] = base[i] * 0.25f;
      for (int k = 0; k < 120; ++k) {
        const size_t at = size_t(rand01(k, 1, seed) * float(n));
        const float f = 900 + 1500 * rand01(k, 2, seed);
        for (size_t j = 0; j < 400 && at + j < s.size(); ++j)
          s[at + j] += 0.3f * std::sin(2 * kPi * f * float(j) / float(rate)) * std::exp(-float(j) / 60.0f);
      }
      break;
    }
  }
  // The seam comes first because its blending can change the loudest sample. normalise then sets
  // the final peak, at most 0.72: a volume of 1 is capped to 0.9 and multiplied by 0.8.
  seam(s, fade);
  normalise(s, std::min(o.volume, 0.9f) * 0.8f);
  return engine::AudioClip::from_samples(o.name, rate, 1, std::move(s));
}

engine::Image veil_with_window(int w, int h, Vec2 centre, float radius) {
  Image img(w, h);
  const art::Gradient g{engine::rgb(0xFFE9F3), engine::rgb(0xE9DDFF)};
  art::fill_vertical_gradient(img, g);
  const Shape hole = art::circle(centre, radius);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The shape returns a signed distance to its edge in pixels, negative inside. Used as alpha
      // it makes the hole fully clear and ramps to opaque across one pixel, giving a smooth edge.
      const float d = hole(Vec2(float(x) + 0.5f, float(y) + 0.5f));
      if (d < 1) {
        Color c = img.get(x, y);
        c.a = std::clamp(d, 0.0f, 1.0f);
        img.set(x, y, c);
      }
    }
  // The rings are drawn after the hole is cut, so the cut cannot erase them.
  art::outline(img, art::circle(centre, radius + 6), 10, Color(1, 1, 1, 0.95f));
  art::outline(img, art::circle(centre, radius + 13), 4, engine::rgb(0xFF8FB8));
  return img;
}

}  // namespace

void provide_assets() {
  // One material stands for the whole set: once it is registered, later calls return at once and
  // nothing is provided twice.
  if (engine::Resources::provides<engine::Material>("Materials/food")) return;
  for (int i = 0; i < kSlimeCount; ++i) {
    // The index is captured by value, so each painter keeps its own number after the loop variable
    // has moved on.
    art::provide_texture("Textures/" + std::to_string(i), [i] { return slime_surface(i, 144); });
    art::provide_sprite("Sprites/food" + std::to_string(i), [i] { return slime_card(i, 128); });
  }
  for (int i = 0; i < kEffectCount; ++i) {
    art::provide_texture("Textures/effect" + std::to_string(i), [i] { return decoration(i, 64); });
    art::provide_sprite("Sprites/img_eff" + std::to_string(i), [i] { return decoration(i, 48); });
  }
  art::provide_material("Materials/food", [] {
    engine::Material m;
    m.color = Color(1);
    m.specular = 0.9f;
    m.shininess = 70;
    m.emission = Color(0.2f, 0.18f, 0.2f, 0);  // light seems to come from inside the slime
    m.double_sided = true;
    return m;
  });
  art::provide_material("Materials/effect", [] {
    engine::Material m;
    m.lit = false;  // painted with its own light and gloss
    m.transparent = true;
    m.specular = 0.8f;
    m.shininess = 40;
    m.double_sided = true;
    return m;
  });
  const std::pair<const char*, int> loops[] = {
      {"Sounds/slime", 0}, {"Sounds/waves", 1}, {"Sounds/fire", 2}, {"Sounds/forest", 3}, {"Sounds/rain", 4}};
  for (const auto& [path, kind] : loops) {
    // Each case passes its kind as a literal, so the lambdas capture nothing. A new loop needs a
    // row above, a case here and a case in loop_clip, or it will sound like rain.
    switch (kind) {
      case 0:
        art::provide_sound(path, [](const art::SoundOptions& o) { return loop_clip(o, 0); });
        break;
      case 1:
        art::provide_sound(path, [](const art::SoundOptions& o) { return loop_clip(o, 1); });
        break;
      case 2:
        art::provide_sound(path, [](const art::SoundOptions& o) { return loop_clip(o, 2); });
        break;
      case 3:
        art::provide_sound(path, [](const art::SoundOptions& o) { return loop_clip(o, 3); });
        break;
      default:
        art::provide_sound(path, [](const art::SoundOptions& o) { return loop_clip(o, 4); });
        break;
    }
  }
}

// --- The screens' pieces ---

engine::SpritePtr panel_sprite(engine::Engine& e) {
  auto s = scene::painted(e, "slime.panel", [] { return art::card_image(200, 200, 48, engine::rgb(0xFFFBFD)); });
  // A border of 80 on each side of the 200 pixel card covers its rounded corners and leaves 40
  // pixels in the middle to stretch.
  s->border = glm::vec4(80);
  return s;
}

engine::SpritePtr pill_sprite(engine::Engine& e, Color c) {
  // The colour is part of the key because the painting depends on it; pure red, for example,
  // becomes slime.pill.255.0.0.
  const std::string key = "slime.pill." + std::to_string(int(c.r * 255)) + "." + std::to_string(int(c.g * 255)) + "." +
                          std::to_string(int(c.b * 255));
  auto s = scene::painted(e, key, [c] { return art::glossy_button(220, 110, art::tone_of(c)); });
  s->border = glm::vec4(56, 40, 56, 40);
  return s;
}

engine::SpritePtr strip_sprite(engine::Engine& e) {
  auto s = scene::painted(e, "slime.strip", [] { return art::card_image(160, 160, 40, Color(1, 1, 1, 0.88f)); });
  s->border = glm::vec4(70);
  return s;
}

engine::SpritePtr slot_sprite(engine::Engine& e) {
  return scene::painted(e, "slime.slot", [] { return art::card_image(120, 120, 28, engine::rgb(0xFFF4FA)); });
}

engine::SpritePtr lock_sprite(engine::Engine& e) {
  return e.service<shell::artwork::ShellArt>().badge_ad();
}

engine::SpritePtr ring_sprite(engine::Engine& e) {
  return scene::painted(e, "slime.ring", [] {
    Image img(128, 128);
    art::outline(img, art::rounded_rect({64, 64}, {58, 58}, 30), 7, engine::rgb(0xFF5A9A));
    return img;
  });
}

engine::SpritePtr swatch_sprite(engine::Engine& e) {
  return scene::painted(e, "slime.swatch", [] {
    Image img(128, 128);
    const Shape drop = art::circle({64, 62}, 48);
    art::soft_shadow(img, drop, {});
    art::fill(img, drop, art::radial({50, 80}, 70, Color(1), engine::rgb(0xD8D8E0)));
    art::gloss(img, drop, {.strength = 0.8f});
    return img;
  });
}

engine::SpritePtr none_sprite(engine::Engine& e) {
  return scene::painted(e, "slime.none", [] {
    Image img(128, 128);
    const Shape drop = art::circle({64, 62}, 46);
    art::fill(img, drop, Color(1, 1, 1, 0.9f));
    art::outline(img, drop, 5, engine::rgb(0xB9B3CC));
    // The slash's ends lie about 40 pixels from the disc's centre, so with its thickness of 5 it
    // stays inside the radius of 46.
    art::fill(img, art::capsule({36, 34}, {92, 90}, 5), engine::rgb(0xFF5A7A));
    return img;
  });
}

engine::SpritePtr window_sprite(engine::Engine& e) {
  // 1080 x 1920 at a quarter: the window over the preview, centre (540, 1230), radius 413.
  return scene::painted(
      e, "slime.window.2",
      [] {
        // Screen measures divided by four: 540 becomes 135, 1230 becomes 307.5 and 413 becomes
        // about 103. If the preview moves on the screen, these must follow.
        return veil_with_window(270, 480, {135, 307.5f}, 103);
      },
      25);
}

engine::SpritePtr backdrop_sprite(engine::Engine& e) {
  return scene::painted(e, "slime.backdrop", [] {
    Image img(64, 128);
    art::fill_vertical_gradient(img, {engine::rgb(0xFFE9F3), engine::rgb(0xE9DDFF)});
    return img;
  });
}

engine::SpritePtr menu_icon(engine::Engine& e, int which) {
  return scene::painted(e, "slime.menu." + std::to_string(which), [which] {
    Image img(240, 240);
    const Shape round = art::circle({120, 124}, 96);
    const Color colours[] = {engine::rgb(0x4CD97B), engine::rgb(0xFF5A7A), engine::rgb(0x38B6FF),
                             engine::rgb(0x8A6CFF)};
    // Masking with 3 wraps any number onto the four icons, so 4 draws the same as 0, and the
    // colour and symbol stay paired.
    art::draw_body(img, round, art::tone_of(colours[which & 3]));
    const Color w(1);
    switch (which & 3) {
      case 0:  // a dollop of slime
        art::fill(img, art::smooth_unite(art::ellipse({120, 100}, {60, 30}), art::circle({120, 132}, 34), 18), w);
        break;
      case 1:  // a plus
        art::fill(img, art::rounded_rect({120, 124}, {14, 56}, 10), w);
        art::fill(img, art::rounded_rect({120, 124}, {56, 14}, 10), w);
        break;
      case 2:  // a picture with a sun and a hill
        art::outline(img, art::rounded_rect({120, 124}, {60, 46}, 10), 9, w);
        art::fill(img, art::circle({145, 145}, 12), w);
        art::fill(img, art::polygon({{70, 88}, {110, 130}, {150, 88}}), w);
        break;
      default:  // a note
        art::fill(img, art::circle({102, 96}, 20), w);
        art::fill(img, art::rounded_rect({118, 136}, {6, 44}, 3), w);
        art::fill(img, art::polygon({{112, 178}, {160, 162}, {160, 142}, {112, 158}}), w);
        break;
    }
    return img;
  });
}

engine::SpritePtr condition_sprite(engine::Engine& e, int which) {
  return scene::painted(e, "slime.condition." + std::to_string(which), [which] {
    const int looks[] = {3, 1, 4};  // loose: clear; thick: pink marble; putty: butter
    // Out-of-range conditions clamp to the nearest end, so they show the loose or the putty card.
    return slime_card(looks[std::clamp(which, 0, 2)], 160);
  });
}

engine::SpritePtr picture_sprite(engine::Engine& e, int which) {
  return scene::painted(e, "slime.picture." + std::to_string(which), [which] {
    Image img = slime_surface(which, 90);
    shell::artwork::round_corners(img, 16);
    return img;
  });
}

// Paints into the caller's image, taking its width as the scale for both axes, so the layout suits
// a square one.
void paint_thumbnail(Image& img) {
  const float s = float(img.width);
  art::fill_vertical_gradient(img, {engine::rgb(0xFFE9F3), engine::rgb(0xE9DDFF)});
  const Image surface = slime_surface(1, 180);
  const Shape sheet = art::rounded_rect({s * 0.5f, s * 0.5f}, {s * 0.42f, s * 0.42f}, s * 0.12f);
  art::soft_shadow(img, sheet, {.offset = {0, -s * 0.02f}, .blur = s * 0.04f, .opacity = 0.3f});
  const Vec2 dent(s * 0.56f, s * 0.46f);
  art::fill(img, sheet, [&](Vec2 p) {
    // The surface is 180 by 320, so 179 and 319 are its last column and row.
    Color c = surface.get(int(p.x / s * 179), int(p.y / s * 319));
    // Distance from the dent in units of its radius: 0 at the centre and 1 on the rim. Beyond the
    // rim the darkening is clamped away.
    const float d = glm::length(p - dent) / (s * 0.2f);
    // A finger's dent: deeper in colour inside, a bright crescent on its lower right rim.
    c = lerp(c * Color(0.84f, 0.5f, 0.7f, 1), c, std::clamp(d * d, 0.0f, 1.0f));
    // The first factor peaks on the rim and falls to about 0.37 a quarter radius away; the second
    // is zero on the upper left side, which leaves only the lower right arc lit.
    const float crescent =
        std::exp(-std::pow((d - 1.0f) * 4.0f, 2.0f)) * std::clamp(((p - dent).x - (p - dent).y) / s * 6, 0.0f, 1.0f);
    return lerp(c, Color(1), crescent * 0.7f);
  });
  art::gloss(img, sheet, {.strength = 0.55f, .inset = 0.06f, .sparkle = true});
  for (int i = 0; i < 14; ++i) {
    // Fixed seeds keep the sparkles in the same places each time, and the range 0.18 to 0.82 keeps
    // their centres on the sheet.
    const Vec2 c(s * (0.18f + 0.64f * rand01(i, 1, 5)), s * (0.18f + 0.64f * rand01(i, 2, 5)));
    art::fill(img, art::star(c, s * 0.022f, s * 0.009f, 4), Color(1, 1, 1, 0.9f));
  }
  for (int i = 0; i < 6; ++i) {
    const Vec2 c(s * (0.2f + 0.6f * rand01(i, 3, 6)), s * (0.2f + 0.6f * rand01(i, 4, 6)));
    // The sixth bead's index is wrapped by decoration if there are fewer kinds. Beads are 24
    // pixels at any picture size, and the 12 taken off below centres them on their point.
    const Image bead = decoration(i, 24);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) img.blend(int(c.x) + x - 12, int(c.y) + y - 12, bead.get(x, y));
  }
}

}  // namespace toys::slime_sim_art
