/*
 * Paints the candy toy's pictures, makes its sounds and works out where the candy's parts and
 * trace zones lie. The candy is described by shapes centred on its middle, y up, whose value is
 * negative inside and grows outward. Masks cut the disc into segments around the pressed shape;
 * layout measures those masks once, and the painters use the same masks and boxes, so the pictures
 * and the zones agree. Sprites are painted under string keys through scene::painted, and the
 * sounds are made on first use.
 */
#include "toys/cut/candy_needle_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "art/palette.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "toys/common/scene_objects.h"

namespace toys::candy_art {

namespace {

using engine::Color;
using engine::rgb;
constexpr float pi = std::numbers::pi_v<float>;
// Also given to the sprites as their pixels per unit, which undoes the reduction: 200 units are
// painted on 100 pixels and drawn 200 units wide again.
constexpr float kScale = 0.5f;  // picture pixels per world unit

float smooth(float e0, float e1, float x) {
  // The edges may come in falling order, which turns the ramp round: smooth(5, 1.5, x) is 0 from x
  // = 5 up, 0.5 at 3.25 and 1 from 1.5 down. Equal edges would divide by zero.
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float hash01(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps on overflow and takes negative cells too, so a cell and seed give
  // the same value in whichever picture they are asked for.
  uint32_t n = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  n = (n ^ (n >> 13)) * 1274126177u;
  // Only 24 bits are kept, as many as a float holds exactly; the result runs from 0 to 1, both
  // included.
  return float((n ^ (n >> 16)) & 0xFFFFFFu) / float(0xFFFFFF);
}

Vec2 dir(float a) {
  return {std::cos(a), std::sin(a)};
}

art::Shape disc() {
  return art::circle({0, 0}, kCandyRadius);
}

// The wedge of segment i, a hair narrower than its share so the cracks show.
art::Shape wedge(int i) {
  const float step = 2 * pi / float(kSegments);
  const float a0 = step * float(i), a1 = a0 + step;
  // The side corners lie at twice the radius and the middle one at 2.4 times, so the wedge's
  // straight outer edges stay clear of the disc and the disc alone forms the rim.
  const float far = kCandyRadius * 2;
  const art::Shape w = art::polygon({{0, 0}, dir(a0) * far, dir((a0 + a1) * 0.5f) * far * 1.2f, dir(a1) * far});
  // Each wedge gives up 1.5 units on its side, which leaves a crack 3 units wide between
  // neighbours.
  return art::grow(w, -1.5f);
}

art::Shape piece_mask(int shape, int i) {
  const art::Shape s = pressed_shape(shapes()[size_t(shape)].shape);
  // The segment stops 1.5 units outside the pressed edge and inner_mask 1.5 units inside it, so a
  // gap of 3 units follows the outline.
  return art::subtract(art::intersect(disc(), wedge(i)), art::grow(s, 1.5f));
}

art::Shape inner_mask(int shape) {
  return art::grow(pressed_shape(shapes()[size_t(shape)].shape), -1.5f);
}

// Where a mask lies, in candy space (sampled, then padded).
void measure(const art::Shape& mask, Vec2& centre, Vec2& size) {
  // The limits start inverted so the first sample inside sets both. A mask that no sample hits
  // would leave them that way, so a mask must be wider than the 4 unit grid.
  Vec2 lo(1e9f), hi(-1e9f);
  constexpr float step = 4;
  for (float y = -kCandyRadius - 8; y <= kCandyRadius + 8; y += step)
    for (float x = -kCandyRadius - 8; x <= kCandyRadius + 8; x += step)
      if (mask({x, y}) < 0) {
        lo = glm::min(lo, Vec2(x, y));
        hi = glm::max(hi, Vec2(x, y));
      }
  // The real edge can lie up to a step beyond the last sample that hit, hence the step plus 4
  // spare units. Samples from -100 to 100 give a box from -108 to 108, 216 wide.
  lo -= Vec2(step + 4);
  hi += Vec2(step + 4);
  centre = (lo + hi) * 0.5f;
  size = hi - lo;
}

// The shape's edge along the ray at angle a from the middle.
Vec2 edge_at(const art::Shape& s, float a) {
  // Halves the interval between a point inside and a point outside until they meet. This needs the
  // middle to be inside the shape, the edge to lie within the candy, and the ray to cross it just
  // once, as it does for the shapes pressed here.
  float in = 0, out = kCandyRadius;
  for (int i = 0; i < 30; ++i) {
    const float mid = (in + out) * 0.5f;
    (s(dir(a) * mid) < 0 ? in : out) = mid;
  }
  return dir(a) * ((in + out) * 0.5f);
}

// Honeycomb toffee: a golden disc, caramelised toward its rim, full of small
// bubbles; the pressed groove darker with a light lip on its far side.
Color candy_color(Vec2 p, const art::Shape& pressed) {
  const float r = glm::length(p) / kCandyRadius;
  Color c = art::mix(rgb(0xF8CF74), rgb(0xDD9732), smooth(0.25f, 1.0f, r));
  constexpr float cell = 15;
  // floor, not a plain cast, which would round toward zero and make the cells around the middle
  // twice as wide.
  const int gx = int(std::floor(p.x / cell)), gy = int(std::floor(p.y / cell));
  float nearest = 1e9f;
  for (int oy = -1; oy <= 1; ++oy)
    for (int ox = -1; ox <= 1; ++ox) {
      // Each cell holds one bubble, placed between 0.15 and 0.85 of its width. A bubble shows for
      // 7 units at most and a cell is 15 wide, so the eight cells around this one are as far as
      // the search must go.
      const int cx = gx + ox, cy = gy + oy;
      const Vec2 f{(float(cx) + 0.15f + 0.7f * hash01(cx, cy, 1)) * cell,
                   (float(cy) + 0.15f + 0.7f * hash01(cx, cy, 2)) * cell};
      nearest = std::min(nearest, glm::length(p - f));
    }
  // The pit is full within 1.5 units of the bubble's middle and gone at 5; the lip is strongest
  // there and fades out by 7.
  const float pit = smooth(5.0f, 1.5f, nearest);
  const float lip = smooth(7.0f, 5.0f, nearest) * (1 - pit);
  c = art::mix(c, rgb(0xB46E1C), 0.5f * pit);
  c = art::mix(c, rgb(0xFFE7A8), 0.25f * lip);
  c = art::mix(c, rgb(0xFFF1C9), 0.08f * hash01(int(p.x * 2), int(p.y * 2), 3));
  // The rim: darker, a bright line toward the light.
  const float rim = smooth(kCandyRadius - 16, kCandyRadius, glm::length(p));
  c = art::mix(c, rgb(0xB8701E), 0.5f * rim);
  // The tiny offset keeps normalize from dividing by zero in the exact middle. The light comes
  // from the upper left.
  const float lit = std::max(0.0f, glm::dot(glm::normalize(p + Vec2(1e-3f)), glm::normalize(Vec2(-1, 1))));
  // The last factor takes the bright line away over the outermost units: whole at 9 units from the
  // edge, gone at 5, so it sits just inside the rim.
  c = art::mix(c, rgb(0xFFF4D6), 0.35f * rim * lit * smooth(kCandyRadius - 5, kCandyRadius - 9, glm::length(p)));
  // The groove.
  const float d = pressed(p);
  // A bell curve around the pressed edge: 0.55 on the edge itself and about 0.2 at 4 units to
  // either side. The light lip below peaks 7 units outside it.
  c = art::mix(c, rgb(0x9A5A16), 0.55f * std::exp(-(d / 4) * (d / 4)));
  c = art::mix(c, rgb(0xFFEDB8), 0.35f * std::exp(-((d - 7) / 3) * ((d - 7) / 3)));
  c.a = 1;
  return c;
}

// A part's picture: the candy inside its mask, with a darker broken edge.
engine::Image part_image(int shape, const art::Shape& mask, Vec2 centre, Vec2 size) {
  // Rounded up with two spare pixels, so a part 200 units wide gets 102 pixels.
  const int w = int(std::ceil(size.x * kScale)) + 2, h = int(std::ceil(size.y * kScale)) + 2;
  engine::Image img(w, h);
  // Counted from the rounded pixel size, not from size, so the middle of the picture falls exactly
  // on centre and the sprite's middle pivot can be placed there.
  const Vec2 lo = centre - Vec2(float(w), float(h)) * (0.5f / kScale);
  const auto to_candy = [lo](Vec2 q) { return lo + q / kScale; };
  // Points go to candy space for the test and the result is scaled back, so the rim width below is
  // measured in pixels.
  const art::Shape local([mask, to_candy](Vec2 q) { return mask(to_candy(q)) * kScale; },
                         art::Bounds{{0, 0}, {float(w), float(h)}});
  const art::Shape pressed = pressed_shape(shapes()[size_t(shape)].shape);
  art::fill(img, local, [pressed, to_candy](Vec2 q) { return candy_color(to_candy(q), pressed); });
  art::inner_rim(img, local, 1.5f, art::with_alpha(rgb(0xA5641A), 0.8f));
  return img;
}

engine::Image outline_image(int shape) {
  // Covers the whole candy with its middle in the middle of the picture, so unlike the parts this
  // one needs no offset of its own.
  const int n = int(std::ceil(2 * kCandyRadius * kScale)) + 4;
  engine::Image img(n, n);
  const float c = float(n) * 0.5f;
  const art::Shape pressed = pressed_shape(shapes()[size_t(shape)].shape);
  const art::Shape local([pressed, c](Vec2 q) { return pressed((q - Vec2(c)) / kScale) * kScale; },
                         art::Bounds{{0, 0}, {float(n), float(n)}});
  art::outline(img, local, 2.2f, art::with_alpha(rgb(0x8A4E12), 0.85f));
  return img;
}

engine::Image tin_image(int size) {
  engine::Image img(size, size);
  const float n = float(size), c = n * 0.5f;
  const art::Shape tin = art::circle({c, c}, c * 0.96f);
  art::soft_shadow(img, tin, {{0, -n * 0.02f}, n * 0.03f, 0.32f, art::ink::shadow});
  art::fill(img, tin, art::linear({c * 0.2f, n * 0.95f}, rgb(0xF2F5FA), {n * 0.9f, c * 0.1f}, rgb(0x9AA4B8)));
  const art::Shape floor = art::circle({c, c}, c * 0.84f);
  // The floor's gradient runs against the wall's, dark at the upper left and light at the lower
  // right, which makes the floor look sunk.
  art::fill(img, floor, art::linear({c * 0.3f, n * 0.85f}, rgb(0xB6BFCF), {n * 0.85f, c * 0.2f}, rgb(0xE6EBF3)));
  art::outline(img, floor, 2, art::with_alpha(rgb(0x6F7A90), 0.6f));
  art::gloss(img, tin, {0.35f, 0.08f, true});
  return img;
}

engine::Image tablecloth(int w, int h) {
  engine::Image img(w, h);
  // Pink gingham: broad stripes both ways over a cream cloth.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Stripes are 24 pixels wide. Where two cross, the pink is mixed in twice and reaches 1 -
      // 0.65 * 0.65, about 58 percent.
      const bool sx = (x / 24) % 2 == 0, sy = (y / 24) % 2 == 0;
      Color c = rgb(0xFFF4E6);
      if (sx) c = art::mix(c, rgb(0xFF9DB0), 0.35f);
      if (sy) c = art::mix(c, rgb(0xFF9DB0), 0.35f);
      // Darkens toward the top and bottom: 1 in the middle row, 0.88 at the ends.
      const float v = 1 - 0.12f * std::pow(std::abs(float(y) / float(h) - 0.5f) * 2, 2.0f);
      c = Color(glm::vec3(c) * v, 1);
      img.set(x, y, c);
    }
  return img;
}

void draw_needle(engine::Image& img, Vec2 tip, Vec2 head, float width) {
  // Tip and head must differ, or there is no direction to normalize. The shaft narrows from width
  // at the head to a point at the tip.
  const Vec2 d = glm::normalize(head - tip);
  const Vec2 side{-d.y, d.x};
  const art::Shape shaft = art::polygon({tip, head + side * (width * 0.5f), head - side * (width * 0.5f)});
  art::soft_shadow(img, shaft, {{width * 0.8f, -width * 1.2f}, width, 0.3f, art::ink::shadow});
  art::fill(img, shaft, art::linear(tip + side * width, rgb(0xFFFFFF), tip - side * width, rgb(0x7D879C)));
  const float ball = width * 2.6f;
  const art::Shape head_ball = art::circle(head, ball);
  art::soft_shadow(img, head_ball, {{width * 0.8f, -width * 1.2f}, width, 0.3f, art::ink::shadow});
  const art::Tone pink = art::tone(art::Candy::pink);
  art::fill(img, head_ball,
            art::radial(head + Vec2(-ball * 0.35f, ball * 0.35f), ball * 1.3f, pink.highlight, pink.rim));
  art::gloss(img, head_ball, {0.5f, 0.16f, true});
}

}  // namespace

const std::vector<ShapeInfo>& shapes() {
  // The position in this list is the shape number used by layout and the sprite keys, and
  // paint_thumbnail counts on the star being number 2.
  static const std::vector<ShapeInfo> list = {
      {"Circle", CandyShape::circle},
      {"Triangle", CandyShape::triangle},
      {"Star", CandyShape::star},
      {"Heart", CandyShape::heart},
  };
  return list;
}

art::Shape pressed_shape(CandyShape s) {
  switch (s) {
    case CandyShape::circle:
      return art::circle({0, 0}, 150);
    case CandyShape::triangle:
      return art::regular_polygon({0, -20}, 200, 3, 90, 10);
    case CandyShape::star:
      return art::star({0, 0}, 205, 95, 5, 90, 6);
    case CandyShape::heart:
      return art::heart({0, -5}, 360);
  }
  // Reached only by a value that no case names.
  return art::circle({0, 0}, 150);
}

const CandyLayout& layout(int shape) {
  // All shapes are measured together on the first call and kept; later calls only look them up.
  static std::vector<CandyLayout> made = [] {
    std::vector<CandyLayout> all;
    for (int s = 0; s < int(shapes().size()); ++s) {
      CandyLayout l;
      const art::Shape pressed = pressed_shape(shapes()[size_t(s)].shape);
      const float step = 2 * pi / float(kSegments);
      for (int i = 0; i < kSegments; ++i) {
        CandyPartLayout p;
        measure(piece_mask(s, i), p.centre, p.size);
        // A segment leaves along the middle of its own wedge, so neighbours spread apart.
        p.away = dir(step * (float(i) + 0.5f)) * 820.0f;
        l.pieces.push_back(p);
      }
      // The trace zones along the edge, each in the segment its angle falls in.
      for (int k = 0; k < kOutlineZones; ++k) {
        // The half step sets each zone in the middle of its share of the turn. With 40 zones and 8
        // segments, zones 0 to 4 fall in segment 0 and zone 5 is the first of segment 1.
        const float a = 2 * pi * (float(k) + 0.5f) / float(kOutlineZones);
        // The limit catches a last angle that rounding would push into a segment that does not
        // exist.
        const int seg = std::min(kSegments - 1, int(a / step));
        l.pieces[size_t(seg)].zones.push_back(edge_at(pressed, a));
      }
      // The shape's own zones stand well inside it, clear of a careful trace.
      measure(inner_mask(s), l.inner.centre, l.inner.size);
      // Tries a grid of points 50 units apart and keeps those more than 42 units inside the edge.
      // For the circle of radius 150 that means closer than 108 to the middle.
      for (float y = -kCandyRadius; y <= kCandyRadius; y += 50)
        for (float x = -kCandyRadius; x <= kCandyRadius; x += 50)
          if (pressed({x, y}) < -42) l.inner.zones.push_back({x, y});
      l.inner.away = {0, -1100};
      all.push_back(std::move(l));
    }
    return all;
  }();
  // A number out of range gets the nearest shape there is.
  return made[size_t(std::clamp(shape, 0, int(made.size()) - 1))];
}

engine::SpritePtr piece_sprite(engine::Engine& e, int shape, int piece) {
  // The lambda looks the layout up only when the picture is painted. Mask and box come from the
  // same shape and piece, so the picture's middle is the centre that layout reports.
  return scene::painted(
      e, "candy " + std::to_string(shape) + " piece " + std::to_string(piece),
      [shape, piece] {
        const CandyPartLayout& p = layout(shape).pieces[size_t(piece)];
        return part_image(shape, piece_mask(shape, piece), p.centre, p.size);
      },
      kScale);
}

engine::SpritePtr inner_sprite(engine::Engine& e, int shape) {
  return scene::painted(
      e, "candy " + std::to_string(shape) + " inner",
      [shape] {
        const CandyPartLayout& p = layout(shape).inner;
        return part_image(shape, inner_mask(shape), p.centre, p.size);
      },
      kScale);
}

engine::SpritePtr outline_sprite(engine::Engine& e, int shape) {
  return scene::painted(
      e, "candy " + std::to_string(shape) + " outline", [shape] { return outline_image(shape); }, kScale);
}

engine::SpritePtr candy_shadow_sprite(engine::Engine& e) {
  // The density stretches the 96 pixel blot over 760 units.
  return scene::painted(
      e, "candy shadow", [] { return art::soft_shadow_image(96, 96, 0.6f); }, 96.0f / 760.0f);
}

engine::SpritePtr tin_sprite(engine::Engine& e) {
  return scene::painted(
      e, "candy tin", [] { return tin_image(460); }, 0.5f);
}

engine::SpritePtr tablecloth_sprite(engine::Engine& e) {
  // 10.7 x 19 units at 30 pixels each.
  return scene::painted(
      e, "candy tablecloth", [] { return tablecloth(321, 570); }, 30);
}

engine::SpritePtr needle_sprite(engine::Engine& e) {
  // Painted at half size: the point at the picture's lower left.
  return scene::painted(e, "candy needle",
                        [] {
                          engine::Image img(200, 170);
                          // The tip at (8, 8) is also the pivot given below as a fraction of the
                          // picture, so placing the object places the point. Change both together.
                          draw_needle(img, {8, 8}, {170, 138}, 6);
                          return img;
                        },
                        0.5f, {8.0f / 200.0f, 8.0f / 170.0f});
}

engine::SpritePtr next_button_sprite(engine::Engine& e) {
  return scene::painted(e, "candy next button", [] {
    constexpr int n = 140;
    engine::Image img(n, n);
    const float c = n * 0.5f;
    const art::Shape body = art::circle({c, c}, n * 0.42f);
    art::soft_shadow(img, body, {{0, -5}, 7, 0.35f, art::ink::shadow});
    const art::Tone t = art::tone(art::Candy::orange);
    art::fill(img, body, art::radial({c - 14, c + 18}, n * 0.5f, t.highlight, t.base));
    art::inner_rim(img, body, 4, t.rim);
    art::gloss(img, body, {0.5f, 0.14f, true});
    // Three rounded strokes: the shaft and the two barbs, which meet in the arrow's tip 22 pixels
    // right of the middle.
    const art::Shape arrow = art::unite(
        art::capsule({c - 28, c}, {c + 18, c}, 9),
        art::unite(art::capsule({c + 22, c}, {c + 2, c + 22}, 9), art::capsule({c + 22, c}, {c + 2, c - 22}, 9)));
    art::fill(img, arrow, Color(1));
    return img;
  });
}

engine::SpritePtr card_picture(engine::Engine& e, int shape) {
  return scene::painted(e, "candy card " + std::to_string(shape), [shape] {
    constexpr int n = 120;
    engine::Image img(n, n);
    // Pixels per candy unit, chosen so that the disc fits with 10 units to spare on each side.
    const float k = float(n) / (2 * kCandyRadius + 20);
    const art::Shape pressed = pressed_shape(shapes()[size_t(shape)].shape);
    const Vec2 c(float(n) * 0.5f);
    const art::Shape local(
        [k, c](Vec2 q) {
          return art::circle({0, 0}, kCandyRadius)((q - c) / k) * k;
        },
        art::Bounds{{0, 0}, {float(n), float(n)}});
    art::soft_shadow(img, local, {{0, -2}, 3, 0.3f, art::ink::shadow});
    art::fill(img, local, [k, c, pressed](Vec2 q) { return candy_color((q - c) / k, pressed); });
    const art::Shape groove([k, c, pressed](Vec2 q) { return pressed((q - c) / k) * k; },
                            art::Bounds{{0, 0}, {float(n), float(n)}});
    art::outline(img, groove, 1.6f, rgb(0x8A4E12));
    return img;
  });
}

engine::SpritePtr card_face(engine::Engine& e) {
  return scene::painted(e, "candy card face", [] { return art::card_image(150, 150, 30, rgb(0xFFFBF5)); });
}

engine::TexturePtr confetti_texture(engine::Engine& e) {
  return scene::painted(e, "candy confetti",
                        [] {
                          engine::Image img(24, 16);
                          // Painted white so that a tint shows in its own colour.
                          art::fill(img, art::rounded_rect({12, 8}, {10, 6}, 2), Color(1));
                          return img;
                        })
      ->texture;
}

engine::TexturePtr crumb_texture(engine::Engine& e) {
  return scene::painted(e, "candy crumb",
                        [] {
                          engine::Image img(24, 24);
                          const art::Shape crumb = art::regular_polygon({12, 12}, 10, 5, 20, 2);
                          art::fill(img, crumb, art::radial({9, 15}, 12, rgb(0xFFE2A0), rgb(0xD08A2C)));
                          return img;
                        })
      ->texture;
}

void paint_thumbnail(engine::Image& img) {
  // Sizes and places are taken from the width, height included, so the composition expects a
  // square image.
  const float n = float(img.width);
  img = tablecloth(img.width, img.height);
  const float k = n * 0.42f / kCandyRadius;
  const Vec2 c{n * 0.46f, n * 0.5f};
  const art::Shape pressed = pressed_shape(CandyShape::star);
  const art::Shape tin = art::circle(c, n * 0.46f);
  art::soft_shadow(img, tin, {{0, -n * 0.02f}, n * 0.03f, 0.32f, art::ink::shadow});
  art::fill(img, tin,
            art::linear(c + Vec2(-n * 0.4f, n * 0.4f), rgb(0xF2F5FA), c + Vec2(n * 0.4f, -n * 0.4f), rgb(0x9AA4B8)));
  // The candy with one segment broken off and slid aside.
  for (int i = 0; i < kSegments; ++i) {
    // On a picture 200 pixels wide segment 1 moves by (14, 12). The offset is taken off for both
    // mask and colour, so bubbles and groove travel with the segment.
    const Vec2 off = i == 1 ? Vec2(n * 0.07f, n * 0.06f) : Vec2(0);
    const art::Shape m = piece_mask(2, i);
    const art::Shape local([m, c, k, off](Vec2 q) { return m((q - c - off) / k) * k; }, art::Bounds{{0, 0}, {n, n}});
    art::fill(img, local, [pressed, c, k, off](Vec2 q) { return candy_color((q - c - off) / k, pressed); });
  }
  const art::Shape in = inner_mask(2);
  const art::Shape inner([in, c, k](Vec2 q) { return in((q - c) / k) * k; }, art::Bounds{{0, 0}, {n, n}});
  art::fill(img, inner, [pressed, c, k](Vec2 q) { return candy_color((q - c) / k, pressed); });
  draw_needle(img, c + Vec2(n * 0.17f, -n * 0.02f), c + Vec2(n * 0.44f, n * 0.36f), n * 0.018f);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Makes the whole picture opaque, whatever alpha the layers left behind.
      Color col = img.get(x, y);
      col.a = 1;
      img.set(x, y, col);
    }
}

// --- Sounds ---

namespace {

// Sugar under a needle: bright grainy noise in little ticks, every tick
// inside the loop so it has no seam.
engine::ClipPtr scratch_loop() {
  constexpr int rate = art::sound_rate;
  // One second of sound, as many samples as the rate.
  constexpr int n = rate;
  std::vector<float> s(static_cast<size_t>(n), 0.0f);
  // A fixed seed, so the scratch does not change from run to run.
  std::mt19937 rng(12);
  std::uniform_real_distribution<float> white(-1, 1), u(0, 1);
  float lp = 0, prev = 0;
  for (int i = 0; i < n; ++i) {
    const float x = white(rng);
    // Smoothing the noise and then taking the difference between neighbours leaves a thin hiss
    // without its deep part, as a bed under the ticks.
    lp += (x - lp) * 0.55f;
    const float hp = lp - prev;
    prev = lp;
    s[size_t(i)] = 0.25f * hp;
  }
  for (int t = 0; t < 160; ++t) {
    // A tick starts no later than 800 samples before the end and lasts 600, so it neither writes
    // past the buffer nor is cut at the loop point.
    const int at = int(u(rng) * float(n - 800));
    const float amp = 0.4f + 0.6f * u(rng);
    // The tick fades by a factor e every 90 samples and is near 0.001 of its strength when it
    // stops, too quiet to click.
    for (int j = 0; j < 600; ++j) s[size_t(at + j)] += amp * white(rng) * std::exp(-float(j) / 90.0f);
  }
  // Starts just above zero so that a silent buffer would not divide by zero. A peak of 2.4 would
  // scale everything by 0.25, bringing the loudest sample to 0.6.
  float top = 1e-6f;
  for (float v : s) top = std::max(top, std::abs(v));
  for (float& v : s) v *= 0.6f / top;
  return engine::AudioClip::from_samples("candy_scratch", rate, 1, std::move(s));
}

}  // namespace

const Sounds& sounds() {
  // Made once, on the first call. The values fill the fields of Sounds by position, so their order
  // must match: scratch, snap, cheer.
  static const Sounds made{
      scratch_loop(),
      art::crack_sound({.seed = 21, .variation = 0, .pitch = 1.3f, .volume = 0.8f, .name = "candy_snap"}),
      art::chime_sound({.seed = 22, .variation = 0, .pitch = 1.0f, .volume = 0.7f, .name = "candy_cheer"})};
  return made;
}

}  // namespace toys::candy_art
