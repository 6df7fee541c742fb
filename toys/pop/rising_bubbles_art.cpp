/*
 * Paints the bubbles, their burst, the backdrop and the menu picture in code, and makes the pop
 * sound. paint_bubble does the central work: each bubble sprite calls it with a radius and hue
 * from the two tables, and the menu picture calls it with sizes of its own. The sprite functions
 * hand a name, a painting function and a pixel density to scene::painted, while the thumbnail
 * draws straight into the caller's image. Rows count upward, so a larger y lies higher in the
 * picture.
 */
#include "toys/pop/rising_bubbles_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/canvas.h"
#include "art/palette.h"
#include "art/sounds.h"
#include "toys/common/scene_objects.h"

namespace toys::bubbles {

namespace {

using engine::Color;
using Vec2 = glm::vec2;

constexpr float kPixelsPerUnit = 100;
constexpr float kTau = 6.2831853f;
constexpr float kRadii[kBubbleKinds] = {0.85f, 0.68f, 0.52f};
constexpr float kHues[kBubbleKinds] = {0.0f, 0.33f, 0.66f};
// The burst picture's width in world units: its ring of droplets matches the biggest bubble.
constexpr float kBurstAcross = 2.2f;

// The film's colour at hue h (0..1 around the wheel), kept light: soap
// films show pastel bands, not pure paint.
Color sheen(float h) {
  // Hues wrap around the wheel, so callers may pass sums outside 0..1: 1.2 becomes 0.2 and -0.25
  // becomes 0.75.
  h -= std::floor(h);
  // Each channel is a clamped ramp over six sectors: h = 0 gives pure red, h = 1/3 pure green.
  const float r = std::clamp(std::abs(h * 6 - 3) - 1, 0.0f, 1.0f);
  const float g = std::clamp(2 - std::abs(h * 6 - 2), 0.0f, 1.0f);
  const float b = std::clamp(2 - std::abs(h * 6 - 4), 0.0f, 1.0f);
  return art::mix(Color(r, g, b, 1), Color(1), 0.35f);
}

// Eases from 0 at e0 to 1 at e1, flat at both ends. It divides by e1 - e0, so the two must differ.
float smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A tiny repeatable random stream for scattered details.
struct Scatter {
  uint32_t seed;
  float next() {
    // The product wraps at 32 bits by design. The top 24 bits are kept because a float holds them
    // exactly, so the result stays below 1.
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1 << 24);
  }
};

engine::Image bubble_image(size_t kind) {
  const float r = kRadii[kind] * kPixelsPerUnit;
  // Four spare pixels leave two on each side for the soft edge: the biggest bubble, 85 pixels in
  // radius, gets a 174 pixel square.
  const int size = int(std::ceil(2 * r)) + 4;
  engine::Image img(size, size);
  paint_bubble(img, float(size) * 0.5f, float(size) * 0.5f, r, kHues[kind]);
  return img;
}

}  // namespace

float bubble_radius(size_t kind) {
  // A kind past the end takes the smallest bubble's radius instead of reading beyond the table.
  return kRadii[std::min(kind, kBubbleKinds - 1)];
}

// Works out each pixel from its offset to the centre divided by r, so d is 0 in the middle and 1
// at the rim and the look scales with the radius, which must be above zero.
void paint_bubble(engine::Image& img, float cx, float cy, float r, float hue) {
  // The box is cut to the image, so a bubble may hang over its border.
  const int x0 = std::max(0, int(cx - r - 2)), x1 = std::min(img.width - 1, int(cx + r + 2));
  const int y0 = std::max(0, int(cy - r - 2)), y1 = std::min(img.height - 1, int(cy + r + 2));
  // The light comes from the upper left: a soft window there, a small glint
  // opposite, and the film's bands swirl with the angle and thicken at the rim.
  const Vec2 window(-0.42f, 0.45f), glint(0.5f, -0.42f);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const Vec2 p((float(x) + 0.5f - cx) / r, (float(y) + 0.5f - cy) / r);
      const float d = glm::length(p);
      // The soft edge has already reached zero at 1 + 1.2 / r, so skipping beyond 1.5 / r loses
      // nothing visible.
      if (d > 1 + 1.5f / r) continue;
      const float edge = 1 - smooth(1 - 1.2f / r, 1 + 1.2f / r, d);
      const float angle = std::atan2(p.y, p.x) / kTau;
      // The angle jumps by a whole turn at the left side, but the hue wraps and the sine gets two
      // full periods, so no seam shows there.
      const float band = hue + angle + d * d * 0.9f + 0.08f * std::sin(d * 9 + angle * kTau * 2);
      Color c = sheen(band);
      // Nearly clear in the middle and dense at the rim: 0.07 at d = 0, about 0.09 at d = 0.5 and
      // 0.89 at d = 1.
      float a = 0.07f + 0.6f * std::pow(d, 5.0f) + 0.22f * smooth(0.9f, 1.0f, d);
      // The outer rim reads as a thin bright line.
      const float rim = smooth(0.93f, 0.985f, d) * (1 - smooth(0.985f, 1.0f, d));
      c = art::mix(c, Color(1), rim * 0.6f);
      a = std::max(a, rim * 0.9f);
      // The window of light and the glint.
      const Vec2 w = (p - window) / Vec2(0.3f, 0.17f);
      const Vec2 wr(w.x * 0.8f + w.y * 0.6f, -w.x * 0.6f + w.y * 0.8f);
      const float shine = 1 - smooth(0.55f, 1.0f, glm::length(wr));
      const float small = 1 - smooth(0.3f, 1.0f, glm::length((p - glint) / 0.09f));
      const float light = std::max(shine, small * 0.8f);
      c = art::mix(c, Color(1), light);
      // The light raises the opacity too, since white on the nearly clear middle would hardly
      // show.
      a = std::max(a, light * 0.95f);
      img.blend(x, y, art::with_alpha(c, a * edge));
    }
}

engine::SpritePtr bubble_sprite(engine::Engine& e, size_t kind) {
  // Clamped before the name is built, so kind 7 asks for the same name and picture as kind 2.
  kind = std::min(kind, kBubbleKinds - 1);
  return scene::painted(e, "rising bubble " + std::to_string(kind), [kind] { return bubble_image(kind); },
                        kPixelsPerUnit);
}

engine::SpritePtr burst_sprite(engine::Engine& e) {
  return scene::painted(e, "rising bubble burst", [] {
    constexpr int size = 128;
    constexpr float c = size * 0.5f, ring = size * 0.36f;
    engine::Image img(size, size);
    Scatter s{23};
    // Droplets flung outward, each with its own tint of the film, and a faint
    // broken ring where the film was.
    for (int i = 0; i < 14; ++i) {
      // Each droplet strays by at most half of its slot of about 26 degrees, so the ring looks
      // uneven without large holes.
      const float a = kTau * (float(i) + s.next() * 0.5f) / 14;
      // The farthest droplet centre is about 53 pixels out and the largest radius is 9, which just
      // fits the 64 pixels from centre to border.
      const float at = ring * (0.85f + 0.3f * s.next());
      const Vec2 p(c + std::cos(a) * at, c + std::sin(a) * at);
      const float rad = 4.5f + s.next() * 4.5f;
      art::fill(img, art::circle(p, rad), art::with_alpha(sheen(float(i) / 14), 0.9f));
      art::fill(img, art::circle(p + Vec2(-rad * 0.3f, rad * 0.3f), rad * 0.35f), art::with_alpha(Color(1), 0.9f));
    }
    for (int i = 0; i < 6; ++i) {
      // Each dash spans 33 of its 60 degrees, which leaves the gaps that break the ring.
      const float a0 = kTau * (float(i) + 0.15f) / 6, a1 = a0 + kTau / 6 * 0.55f;
      const Vec2 p0(c + std::cos(a0) * ring * 0.7f, c + std::sin(a0) * ring * 0.7f);
      const Vec2 p1(c + std::cos(a1) * ring * 0.7f, c + std::sin(a1) * ring * 0.7f);
      art::fill(img, art::capsule(p0, p1, 1.6f), art::with_alpha(Color(1), 0.7f));
    }
    art::outline(img, art::circle(Vec2(c), ring * 0.8f), 2.5f, art::with_alpha(Color(1), 0.45f));
    return img;
  }, 128 / kBurstAcross);
}

engine::SpritePtr backdrop_sprite(engine::Engine& e) {
  return scene::painted(e, "rising bubbles backdrop", [] {
    constexpr int w = 216, h = 384;
    engine::Image img(w, h);
    const Color deep(0.12f, 0.45f, 0.78f, 1), mid(0.2f, 0.72f, 0.86f, 1), top(0.62f, 0.9f, 0.95f, 1);
    for (int y = 0; y < h; ++y) {
      const float t = float(y) / float(h - 1);
      // Both blends give mid at t = 0.55, so the two halves meet without a line.
      const Color row = t < 0.55f ? art::mix(deep, mid, t / 0.55f) : art::mix(mid, top, (t - 0.55f) / 0.45f);
      for (int x = 0; x < w; ++x) img.set(x, y, row);
    }
    // Soft shafts of light from the top, and blurred glints drifting in the water.
    for (int i = 0; i < 4; ++i) {
      const float x = 30.0f + 50.0f * float(i);
      art::fill(img, art::polygon({{x - 8, float(h)}, {x + 14, float(h)}, {x + 44, 0}, {x + 10, 0}}),
                art::vertical(0, art::with_alpha(Color(1), 0), float(h), art::with_alpha(Color(1), 0.12f)));
    }
    Scatter s{5};
    for (int i = 0; i < 26; ++i) {
      const Vec2 p(s.next() * w, s.next() * h);
      const float rad = 2.0f + s.next() * 7.0f;
      // The glow fades to nothing exactly at the circle's radius, which hides its outline.
      art::fill(img, art::circle(p, rad), art::radial(p, rad, art::with_alpha(Color(1), 0.25f), art::with_alpha(Color(1), 0)));
    }
    return img;
  }, 20);
}

engine::ClipPtr pop_clip() {
  // Made on the first call and shared by later ones.
  static const engine::ClipPtr clip = art::pop_sound({.seed = 31, .variation = 0.12f, .pitch = 1.6f, .volume = 0.7f,
                                                      .name = "rising_bubble_pop"});
  return clip;
}

void paint_thumbnail(engine::Image& img) {
  const Color deep(0.12f, 0.45f, 0.78f, 1), top(0.55f, 0.88f, 0.95f, 1);
  // The divisor is kept at 1 or more for an image one pixel high.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.set(x, y, art::mix(deep, top, float(y) / float(std::max(1, img.height - 1))));
  const float s = float(std::min(img.width, img.height));
  struct Spot {
    Vec2 at;
    float r, hue;
  };
  constexpr Spot spots[] = {{{0.32f, 0.62f}, 0.22f, 0.0f}, {{0.7f, 0.36f}, 0.17f, 0.33f}, {{0.72f, 0.78f}, 0.12f, 0.66f},
                            {{0.28f, 0.2f}, 0.1f, 0.5f}};
  // Spots are fractions of the shorter side: at 200 pixels the first bubble sits at (64, 124) with
  // a radius of 44.
  for (const Spot& b : spots) paint_bubble(img, b.at.x * s, b.at.y * s, b.r * s, b.hue);
}

}  // namespace toys::bubbles
