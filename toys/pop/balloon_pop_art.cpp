/*
 * Paints the toy's pictures in code: balloons, bursts, the sky and a thumbnail made of all three.
 * The painters take a centre in pixels and a scale s, the pixels in one world unit, and every
 * measure is multiplied by it, so the same code serves sprites and thumbnail. Later fills cover
 * earlier ones, which makes the order of the calls part of the picture. Randomness comes from a
 * small seeded generator, so a given seed repeats its picture.
 */
#include "toys/pop/balloon_pop_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/canvas.h"
#include "art/palette.h"
#include "toys/common/scene_objects.h"

namespace toys::balloon_art {

namespace {

// Picture sizes in world units, and where the body's centre sits in them.
constexpr Vec2 kBalloonSize{2.3f, 4.1f};
// The pivot leaves 0.7 * 4.1 = 2.87 units below the body's centre, enough for the knot at 1.2 and
// a string of 1.55, which end at 2.75.
constexpr Vec2 kBalloonPivot{0.5f, 0.7f};
// Half of this, 1.7 units, is also the farthest from the centre that a confetti piece is placed.
constexpr float kBurstSize = 3.4f;

struct Rng {
  unsigned s;
  float next() {
    // Unsigned overflow wraps, which the generator relies on. Adding or removing a draw shifts
    // every later value, and so changes the rest of a picture.
    s = s * 1664525u + 1013904223u;
    // The 24 bits kept fit a float exactly, so the result can be 0 but never reaches 1.
    return float(s >> 8) / float(1 << 24);
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

Vec2 rotated(Vec2 v, float a) {
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}

// A small rectangle at `at`, turned by `a` radians.
art::Shape strip(Vec2 at, Vec2 half, float a) {
  return art::polygon({at + rotated({-half.x, -half.y}, a), at + rotated({half.x, -half.y}, a),
                       at + rotated({half.x, half.y}, a), at + rotated({-half.x, half.y}, a)});
}

art::Shape body_shape(Vec2 c, float s) {
  // An oval narrowing a little towards the knot.
  return art::smooth_unite(art::ellipse(c, kBodyRadii * s), art::ellipse(c + Vec2(0, -0.72f * s), Vec2(0.42f * s)),
                           0.3f * s);
}

}  // namespace

const std::vector<Color>& balloon_colours() {
  // Built once and then shared by reference. The order matters: sprites and thumbnail pick colours
  // by index, and the thumbnail reaches index 4.
  static const std::vector<Color> colours = [] {
    std::vector<Color> out;
    for (int i = 0; i < int(art::Candy::count); ++i) out.push_back(art::tone(art::candy(i)).base);
    out.push_back(engine::rgb(0xFF4D6D));  // a party red
    return out;
  }();
  return colours;
}

// There are twelve places, as many as BalloonSpawner::kSetEvery, so a sky filled from this list
// and emptied once meets the twelfth burst and the last balloon together.
const std::vector<Vec2>& balloon_places() {
  // Four staggered rows of three, nudged off the grid so the sky looks loose.
  static const std::vector<Vec2> places = {
      {-3.2f, 3.8f},  {0.1f, 4.2f},  {3.3f, 3.7f},  {-1.7f, 0.8f},  {1.7f, 1.1f},  {-3.9f, 0.4f},
      {3.9f, 0.5f},   {-2.9f, -2.7f}, {0.2f, -2.3f}, {3.1f, -2.8f}, {-1.5f, -5.7f}, {1.8f, -5.5f}};
  return places;
}

void paint_balloon(engine::Image& img, Vec2 c, float s, Color colour) {
  const Color deep = art::darken(colour, 0.3f);
  // The string first, curling down from the knot.
  const Vec2 knot = c + Vec2(0, -1.2f * s);
  Vec2 prev = knot;
  for (int i = 1; i <= 24; ++i) {
    const float t = float(i) / 24;
    // The sway is multiplied by t, so the string leaves the knot without a jump and swings wider
    // further down. Each piece starts where the last ended, and the rounded ends close the joints.
    const Vec2 p = knot + Vec2(0.14f * s * std::sin(t * 6.5f) * t, -1.55f * s * t);
    art::fill(img, art::capsule(prev, p, 0.022f * s), art::with_alpha(engine::rgb(0x8A8FA8), 0.9f));
    prev = p;
  }
  const art::Shape body = body_shape(c, s);
  art::soft_shadow(img, body, {.offset = Vec2(0.06f, -0.08f) * s, .blur = 0.16f * s, .opacity = 0.18f});
  // Lit from the upper left: bright there, deep at the far edge.
  art::fill(img, body,
            art::radial(c + Vec2(-0.3f, 0.38f) * s, 1.6f * s, art::lighten(colour, 0.28f), art::darken(colour, 0.28f)));
  // The rim goes over the body colour but under the shine, so it does not dull the highlights.
  art::inner_rim(img, body, 0.14f * s, art::with_alpha(deep, 0.45f));
  // Light bounced up from below, then the glossy shine.
  art::fill(img, art::intersect(body, art::ellipse(c + Vec2(0.25f, -0.75f) * s, Vec2(0.5f, 0.22f) * s)),
            art::with_alpha(art::lighten(colour, 0.4f), 0.2f));
  art::gloss(img, body, {.strength = 0.55f, .inset = 0.1f, .sparkle = false});
  art::fill(img, art::ellipse(c + Vec2(-0.42f, 0.46f) * s, Vec2(0.13f, 0.27f) * s),
            art::with_alpha(art::ink::white, 0.85f));
  art::fill(img, art::circle(c + Vec2(-0.2f, 0.8f) * s, 0.06f * s), art::with_alpha(art::ink::white, 0.8f));
  // The knot.
  art::fill(img, art::regular_polygon(knot + Vec2(0, 0.05f * s), 0.12f * s, 3, 90, 0.03f * s), art::darken(colour, 0.15f));
}

void paint_burst(engine::Image& img, Vec2 c, float s, Color colour, unsigned seed) {
  // The multiplication spreads neighbouring seeds far apart, since callers pass small numbers such
  // as a colour index; the 17 keeps seed 0 from starting at zero.
  Rng rng{seed * 2654435761u + 17};
  // The flash where the balloon was.
  art::fill(img, art::star(c, 0.95f * s, 0.38f * s, 9, 90, 0.05f * s), art::with_alpha(art::ink::white, 0.55f));
  art::fill(img, art::star(c, 0.55f * s, 0.24f * s, 7, 70, 0.04f * s), art::with_alpha(art::lighten(colour, 0.6f), 0.8f));
  // Shreds of the skin, flung a little way.
  for (int i = 0; i < 6; ++i) {
    // Six directions 60 degrees apart, each shifted by up to 0.3 radians (about 17 degrees), so
    // neighbours never swap places.
    const float a = float(i) / 6 * 6.2832f + rng.range(-0.3f, 0.3f);
    const Vec2 at = c + rotated({rng.range(0.45f, 0.75f) * s, 0}, a);
    const Vec2 dir = rotated({1, 0}, a);
    const Vec2 side(-dir.y, dir.x);
    const float len = rng.range(0.16f, 0.26f) * s, w = rng.range(0.07f, 0.11f) * s;
    // The outer tip is shortened to 0.8 and one side to 0.6, which makes the shred lopsided, like
    // torn skin.
    const art::Shape shred =
        art::polygon({at - dir * len, at + side * w, at + dir * len * 0.8f, at - side * w * 0.6f});
    art::fill(img, shred, colour);
    art::inner_rim(img, shred, 0.03f * s, art::with_alpha(art::darken(colour, 0.3f), 0.6f));
  }
  // Confetti: strips and dots in every colour.
  const std::vector<Color>& all = balloon_colours();
  for (int i = 0; i < 38; ++i) {
    const float a = rng.range(0, 6.2832f);
    // The square root spreads pieces over the area instead of crowding the middle, and the added
    // 0.2 leaves the very centre free. A draw of 0.25 gives 0.5 * 1.5 + 0.2 = 0.95 units.
    const float r = std::sqrt(rng.next()) * 1.5f * s + 0.2f * s;
    const Vec2 at = c + rotated({r, 0}, a);
    const Color k = art::lighten(all[size_t(rng.next() * float(all.size())) % all.size()], 0.1f);
    if (rng.next() < 0.6f)
      art::fill(img, strip(at, Vec2(0.085f, 0.04f) * s, rng.range(0, 3.1416f)), k);
    else
      art::fill(img, art::circle(at, rng.range(0.035f, 0.06f) * s), k);
  }
}

engine::SpritePtr balloon_sprite(engine::Engine& e, size_t colour) {
  // The remainder lets a caller pass any index; colours repeat after the last one.
  const Color k = balloon_colours()[colour % balloon_colours().size()];
  return scene::painted(
      e, "balloon pop balloon " + std::to_string(colour),
      [k] {
        const glm::ivec2 size(kBalloonSize * kPixelsPerUnit);
        engine::Image img(size.x, size.y);
        // The painter uses the same pivot as the sprite, so the object's position falls on the
        // body's centre, not on the middle of the picture.
        paint_balloon(img, Vec2(size) * kBalloonPivot, kPixelsPerUnit, k);
        return img;
      },
      kPixelsPerUnit, kBalloonPivot);
}

engine::SpritePtr burst_sprite(engine::Engine& e, size_t colour) {
  const Color k = balloon_colours()[colour % balloon_colours().size()];
  return scene::painted(
      e, "balloon pop burst " + std::to_string(colour),
      [k, colour] {
        const int size = int(kBurstSize * kPixelsPerUnit);
        engine::Image img(size, size);
        // The colour index doubles as the seed, so each colour scatters its confetti differently.
        paint_burst(img, Vec2(float(size) * 0.5f), kPixelsPerUnit, k, unsigned(colour));
        return img;
      },
      kPixelsPerUnit);
}

namespace {

void paint_sky(engine::Image& img, float unit, unsigned seed) {
  art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::sky));
  Rng rng{seed};
  const float w = float(img.width), h = float(img.height);
  for (int i = 0; i < 6; ++i) {
    // Centres may fall right at the side edges, where the picture cuts the cloud off.
    const Vec2 at(rng.range(0, w), rng.range(0.1f * h, 0.95f * h));
    const float r = rng.range(0.5f, 0.9f) * unit;
    art::Shape cloud = art::ellipse(at, Vec2(2.2f * r, 0.8f * r));
    cloud = art::smooth_unite(cloud, art::circle(at + Vec2(-0.7f * r, 0.45f * r), 0.85f * r), 0.3f * r);
    cloud = art::smooth_unite(cloud, art::circle(at + Vec2(0.6f * r, 0.6f * r), 1.05f * r), 0.3f * r);
    // The gradient runs from the cloud's bluish underside to a nearly opaque white top.
    art::fill(img, cloud, art::vertical(at.y - r, art::with_alpha(engine::rgb(0xE3EEFF), 0.7f), at.y + 1.6f * r,
                                        art::with_alpha(art::ink::white, 0.85f)));
  }
}

}  // namespace

engine::SpritePtr backdrop_sprite(engine::Engine& e) {
  return scene::painted(e, "balloon pop sky", [] {
    // At 20 pixels a unit this covers 14 by 24 world units.
    engine::Image img(280, 480);
    paint_sky(img, 20, 7);
    return img;
  }, 20);
}

void paint_thumbnail(engine::Image& img) {
  const float size = float(std::min(img.width, img.height));
  paint_sky(img, size / 10, 3);
  // The shorter side spans 6.5 units, so the balloons at -1.9 and 1.8 stay inside its half of
  // 3.25.
  const float s = size / 6.5f;
  const Vec2 mid = Vec2(float(img.width), float(img.height)) * 0.5f;
  const std::vector<Color>& k = balloon_colours();
  paint_balloon(img, mid + Vec2(-1.9f, 0.9f) * s, s * 0.9f, k[0]);
  paint_balloon(img, mid + Vec2(1.8f, 1.3f) * s, s * 0.85f, k[4]);
  paint_burst(img, mid + Vec2(1.0f, -1.5f) * s, s * 0.8f, k[2], 5);
  // Painted last so that the largest balloon stands in front of the others.
  paint_balloon(img, mid + Vec2(-0.2f, -0.4f) * s, s, k[1]);
}

}  // namespace toys::balloon_art
