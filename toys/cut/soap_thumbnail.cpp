// The menu picture of the soap cutting: a smooth pink bar on a marble stand, a
// kitchen knife slicing its top, a curl peeling off and slices tumbling down.
#include <cmath>
#include <vector>

#include "art/canvas.h"
#include "art/palette.h"
#include "art/sprites.h"
#include "toys/cut/soap_cutting_scene.h"

namespace toys {

namespace {

using art::Vec2;
using engine::Color;
using engine::rgb;

// A point turned by `degrees` about `c`.
Vec2 turned(Vec2 p, Vec2 c, float degrees) {
  const float a = degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
  const Vec2 d = p - c;
  return c + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}

// A fallen slice: a thin block turned by `degrees`, its skin below and its light cut face on top.
void slice(engine::Image& img, Vec2 c, Vec2 half, float degrees, const art::Tone& t, Color cut) {
  const auto quad = [&](float y0, float y1) {
    return art::polygon({turned(c + Vec2(-half.x, y0), c, degrees), turned(c + Vec2(half.x, y0), c, degrees),
                         turned(c + Vec2(half.x, y1), c, degrees), turned(c + Vec2(-half.x, y1), c, degrees)});
  };
  const art::Shape body = art::grow(quad(-half.y, half.y), -1.5f);
  art::soft_shadow(img, body, {{0, -4}, 6, 0.22f});
  art::fill(img, art::grow(body, 1.5f), t.rim);
  art::fill(img, art::grow(quad(-half.y, half.y * 0.1f), -0.5f), t.base);
  art::fill(img, art::grow(quad(half.y * 0.1f, half.y), -0.5f), cut);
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

  const art::Tone pink = art::tone_of(rgb(0xFFA9C2));
  const Color cut = rgb(0xFFDCE6);
  // The bar: one smooth block, its top layer cut away at the left where the knife has been.
  const art::Shape whole = art::rounded_rect({160 * s, 148 * s}, {104 * s, 26 * s}, 12 * s);
  const art::Shape bar =
      art::subtract(whole, art::rounded_rect({100 * s, 176 * s}, {50 * s, 10 * s}, 3 * s));
  art::soft_shadow(img, bar, {{0, -6 * s}, 10 * s, 0.35f});
  art::fill(img, bar, art::vertical(122 * s, pink.rim, 174 * s, pink.highlight));
  art::inner_rim(img, bar, 5 * s, art::with_alpha(pink.rim, 0.5f));
  // The fresh cut left on the lower layers, lighter and matte.
  art::fill(img, art::intersect(art::rounded_rect({100 * s, 163 * s}, {46 * s, 3 * s}, 2 * s), bar), cut);
  art::gloss(img, whole, {0.4f, 0.12f, false});

  // Slices tumbling off the front.
  slice(img, {36 * s, 136 * s}, {20 * s, 7 * s}, 28, pink, cut);
  slice(img, {52 * s, 60 * s}, {20 * s, 7 * s}, -18, pink, cut);
  slice(img, {280 * s, 52 * s}, {20 * s, 7 * s}, 12, pink, cut);

  // The knife: a long steel blade with a bright edge and a darker spine, a bolster and a candy handle.
  std::vector<Vec2> outline;
  constexpr int steps = 12;
  for (int i = 0; i <= steps; ++i) {  // the edge, heel to tip
    const float t = float(i) / steps;
    outline.push_back(Vec2((96 + 150 * t) * s, (174 + 20 * std::pow(std::max(0.0f, (t - 0.45f) / 0.55f), 2.0f)) * s));
  }
  for (int i = steps; i >= 0; --i) {  // the spine, tip to heel
    const float t = float(i) / steps;
    outline.push_back(Vec2((96 + 150 * t) * s, (198 - 4 * std::pow(std::max(0.0f, (t - 0.7f) / 0.3f), 1.5f)) * s));
  }
  const art::Shape blade = art::polygon(outline);
  art::soft_shadow(img, blade, {{0, -4 * s}, 5 * s, 0.3f});
  art::fill(img, blade, art::vertical(174 * s, rgb(0xE9EEF5), 198 * s, rgb(0x98A2B4)));
  art::fill(img, art::intersect(art::rounded_rect({170 * s, 191 * s}, {80 * s, 7 * s}, 0), blade),
            art::with_alpha(rgb(0x7E889B), 0.55f));
  art::fill(img, art::intersect(art::capsule({98 * s, 176 * s}, {236 * s, 183 * s}, 2 * s), blade), art::ink::white);
  const art::Shape bolster = art::rounded_rect({92 * s, 186 * s}, {5 * s, 14 * s}, 3 * s);
  art::fill(img, bolster, art::vertical(172 * s, rgb(0x9EA8B8), 200 * s, rgb(0xEEF2F8)));
  const art::Tone handle = art::tone(art::Candy::pink);
  const art::Shape grip = art::rounded_rect({54 * s, 187 * s}, {34 * s, 11 * s}, 9 * s);
  art::soft_shadow(img, grip, {{0, -4 * s}, 6 * s, 0.3f});
  art::fill(img, grip, art::vertical(176 * s, handle.rim, 198 * s, handle.highlight));
  art::gloss(img, grip, {0.6f, 0.1f, true});
  for (float x : {36.0f, 54.0f, 72.0f}) art::fill(img, art::circle({x * s, 187 * s}, 3 * s), rgb(0xF3F5FA));

  // The curl peeling off the top past the blade's tip.
  const Vec2 curl_c(266 * s, 190 * s);
  const art::Shape curl = art::intersect(art::ring(curl_c, 16 * s, 9 * s),
                                         art::subtract(art::circle(curl_c, 30 * s),
                                                       art::rounded_rect(curl_c + Vec2(14 * s, -14 * s), Vec2(14 * s), 0)));
  art::soft_shadow(img, curl, {{0, -3 * s}, 5 * s, 0.25f});
  art::fill(img, curl, art::vertical(curl_c.y - 16 * s, pink.rim, curl_c.y + 16 * s, pink.highlight));
  art::fill(img, art::intersect(art::ring(curl_c, 13.5f * s, 3 * s), curl), cut);

  // Soap crumbs.
  for (int i = 0; i < 8; ++i) {
    const Vec2 at((float(i * 29 % 90) + 170) * s, (float(i * 17 % 30) + 206) * s);
    art::fill(img, art::circle(at, 3 * s), art::with_alpha(art::ink::white, 0.95f));
  }
}

}  // namespace toys
