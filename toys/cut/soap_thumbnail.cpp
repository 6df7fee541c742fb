// The menu picture of the soap cutting: a pink bar on a marble stand, its top
// layer sliced into blocks by a steel knife, cubes tumbling off.
#include <cmath>

#include "art/canvas.h"
#include "art/palette.h"
#include "art/sprites.h"
#include "toys/cut/soap_cutting_scene.h"

namespace toys {

namespace {

using art::Vec2;
using engine::Color;
using engine::rgb;

void block(engine::Image& img, Vec2 c, Vec2 half, float s, const art::Tone& t, Color cut) {
  const art::Shape b = art::rounded_rect(c, half, 4 * s);
  art::soft_shadow(img, b, {{0, -4 * s}, 6 * s, 0.22f});
  art::fill(img, b, art::vertical(c.y - half.y, t.rim, c.y + half.y, t.base));
  art::fill(img, art::rounded_rect(c + Vec2(0, half.y * 0.45f), {half.x - 2 * s, half.y * 0.45f}, 3 * s), cut);
}

}  // namespace

void paint_soap_cutting_thumbnail(engine::Image& img) {
  const float s = float(img.width) / 320.0f;
  art::fill_vertical_gradient(img, {rgb(0xBDEFEA), rgb(0x86D6D3)});
  // Wall tiles.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 5; ++i) {
      const Vec2 c((float(i) * 68 + 26) * s, (float(j) * 68 + 190) * s);
      art::fill(img, art::rounded_rect(c, Vec2(30 * s), 7 * s), art::with_alpha(rgb(0xE4FAF7), 0.75f));
    }
  // The counter and the marble stand.
  art::fill(img, art::rounded_rect({160 * s, 44 * s}, {200 * s, 80 * s}, 10 * s),
            art::vertical(0, rgb(0xC9B8EC), 124 * s, rgb(0xE2D7F7)));
  const art::Shape stand = art::rounded_rect({160 * s, 98 * s}, {112 * s, 24 * s}, 10 * s);
  art::soft_shadow(img, stand, {{0, -8 * s}, 12 * s, 0.35f});
  art::fill(img, stand, art::vertical(74 * s, rgb(0xD9D1EA), 122 * s, rgb(0xFBF9FF)));
  art::fill(img, art::capsule({82 * s, 102 * s}, {206 * s, 110 * s}, 2 * s), art::with_alpha(rgb(0xB6AECF), 0.8f));

  const art::Tone pink = art::tone_of(rgb(0xFF8FB0));
  const Color cut = rgb(0xFFE1EA);
  // The bar: two whole layers with their blocks, and the top layer sliced apart.
  const art::Shape bar = art::rounded_rect({160 * s, 152 * s}, {104 * s, 30 * s}, 12 * s);
  art::soft_shadow(img, bar, {{0, -6 * s}, 10 * s, 0.35f});
  art::fill(img, bar, art::vertical(122 * s, pink.rim, 182 * s, pink.highlight));
  for (int i = 1; i < 6; ++i) {
    const float x = (56 + float(i) * 34.7f) * s;
    art::fill(img, art::intersect(art::capsule({x, 124 * s}, {x, 180 * s}, 1.2f * s), bar), art::with_alpha(pink.rim, 0.8f));
  }
  art::fill(img, art::intersect(art::capsule({56 * s, 152 * s}, {264 * s, 152 * s}, 1.2f * s), bar),
            art::with_alpha(pink.rim, 0.8f));
  art::gloss(img, bar, {0.45f, 0.1f, false});
  for (int i = 0; i < 4; ++i) block(img, {(float(i) * 40 + 120) * s, 199 * s}, {17 * s, 14 * s}, s, pink, cut);
  // Tumbling blocks.
  block(img, {40 * s, 132 * s}, {16 * s, 13 * s}, s, pink, cut);
  block(img, {62 * s, 82 * s}, {15 * s, 12 * s}, s, pink, cut);
  block(img, {282 * s, 70 * s}, {15 * s, 12 * s}, s, pink, cut);

  // The knife: a steel blade in the top layer and a candy handle.
  const art::Shape blade = art::polygon({{22 * s, 198 * s}, {104 * s, 198 * s}, {110 * s, 186 * s}, {22 * s, 184 * s}});
  art::soft_shadow(img, blade, {{0, -4 * s}, 5 * s, 0.3f});
  art::fill(img, blade, art::vertical(184 * s, rgb(0x7F8AA0), 198 * s, rgb(0xEEF2F8)));
  art::fill(img, art::capsule({24 * s, 197 * s}, {104 * s, 197 * s}, 1.5f * s), art::ink::white);
  art::fill(img, art::capsule({26 * s, 194 * s}, {32 * s, 214 * s}, 4 * s), rgb(0xB8C0CE));
  const art::Tone handle = art::tone(art::Candy::violet);
  const art::Shape grip = art::capsule({34 * s, 222 * s}, {60 * s, 268 * s}, 12 * s);
  art::soft_shadow(img, grip, {{0, -4 * s}, 6 * s, 0.3f});
  art::fill(img, grip, art::vertical(206 * s, handle.rim, 270 * s, handle.highlight));
  art::gloss(img, grip, {0.6f, 0.1f, true});
  // Soap crumbs.
  for (int i = 0; i < 10; ++i) {
    const Vec2 at((float(i * 29 % 120) + 120) * s, (float(i * 17 % 36) + 222) * s);
    art::fill(img, art::circle(at, 3.2f * s), art::with_alpha(art::ink::white, 0.95f));
  }
}

}  // namespace toys
