// The press's menu picture: the orange frame with its chrome columns and
// cylinder, the polished head coming down on a flattened pink ball, a puff of
// air and a few sparks. Drawn at any square size; laid out on a 320 grid.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "art/canvas.h"
#include "art/palette.h"
#include "toys/cut/hydraulic_press_scene.h"

namespace toys {

namespace {

using art::Vec2;
using engine::Color;

// Brushed chrome across a vertical part: bright on the left (the light), a
// dark band, then a soft reflected edge.
art::Paint chrome_across(float x0, float x1) {
  return [x0, x1](Vec2 p) {
    const float t = (p.x - x0) / (x1 - x0);
    const Color light = engine::rgb(0xF4F7FC), mid = engine::rgb(0xB9C3D3), dark = engine::rgb(0x7C8599);
    if (t < 0.28f) return art::mix(mid, light, t / 0.28f);
    if (t < 0.62f) return art::mix(light, dark, (t - 0.28f) / 0.34f);
    return art::mix(dark, mid, (t - 0.62f) / 0.38f);
  };
}

// Polished steel seen from the front: a bright streak across the upper part.
art::Paint steel_down(float y0, float y1) {
  return [y0, y1](Vec2 p) {
    const float t = (p.y - y0) / (y1 - y0);  // 0 bottom, 1 top
    const Color low = engine::rgb(0x8E98AC), high = engine::rgb(0xDCE3EE), streak = engine::rgb(0xFFFFFF);
    if (t > 0.62f && t < 0.8f) return art::mix(high, streak, 1 - std::abs(t - 0.71f) / 0.09f);
    return art::mix(low, high, t);
  };
}

}  // namespace

void paint_hydraulic_press_thumbnail(engine::Image& img) {
  const float s = float(std::min(img.width, img.height)) / 320.0f;
  auto P = [s](float x, float y) { return Vec2(x * s, y * s); };
  auto S = [s](float v) { return v * s; };

  art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::sky));
  // A warm floor band the press stands on.
  art::fill(img, art::rounded_rect(P(160, 20), P(190, 44), S(10)),
            art::vertical(0, engine::rgb(0xFFD9B0), S(64), engine::rgb(0xFFEBD2)));

  const art::Tone frame = art::tone(art::Candy::orange);
  const art::Tone base = art::tone_of(engine::rgb(0x5B5F97));

  // Base plinth.
  const art::Shape plinth = art::rounded_rect(P(160, 58), P(118, 26), S(12));
  art::soft_shadow(img, plinth, {P(0, -6), S(10), 0.3f, art::ink::shadow});
  art::fill(img, plinth, art::vertical(S(32), base.rim, S(84), base.highlight));
  art::inner_rim(img, plinth, S(4), art::with_alpha(base.rim, 0.8f));

  // Columns.
  for (float cx : {66.0f, 254.0f}) {
    const art::Shape col = art::rounded_rect(P(cx, 170), P(11, 100), S(5));
    art::soft_shadow(img, col, {P(3, -3), S(6), 0.25f, art::ink::shadow});
    art::fill(img, col, chrome_across(S(cx - 11), S(cx + 11)));
  }

  // Cylinder on top of the crossbeam, and the piston rod below it.
  const art::Shape cyl = art::rounded_rect(P(160, 288), P(36, 26), S(8));
  art::soft_shadow(img, cyl, {P(2, -3), S(6), 0.25f, art::ink::shadow});
  art::fill(img, cyl, chrome_across(S(124), S(196)));
  art::fill(img, art::rounded_rect(P(160, 312), P(41, 6), S(3)), art::vertical(S(306), frame.rim, S(318), frame.base));
  const art::Shape rod = art::rounded_rect(P(160, 196), P(10, 50), S(3));
  art::fill(img, rod, chrome_across(S(150), S(170)));

  // Crossbeam.
  const art::Shape beam = art::rounded_rect(P(160, 254), P(116, 18), S(9));
  art::soft_shadow(img, beam, {P(0, -5), S(8), 0.3f, art::ink::shadow});
  art::fill(img, beam, art::vertical(S(236), frame.rim, S(272), art::mix(frame.base, frame.highlight, 0.35f)));
  art::inner_rim(img, beam, S(3), art::with_alpha(frame.rim, 0.7f));
  art::gloss(img, beam, {0.45f, 0.1f, false});

  // Bed with its hazard stripe.
  const art::Shape bed = art::rounded_rect(P(160, 90), P(92, 8), S(3));
  art::fill(img, bed, steel_down(S(82), S(98)));
  const art::Shape stripe = art::rounded_rect(P(160, 80), P(92, 4), S(2));
  art::fill(img, stripe, [s](Vec2 p) {
    const bool band = int(std::floor((p.x + p.y) / (10 * s))) % 2 == 0;
    return band ? engine::rgb(0xFFE14D) : engine::rgb(0x3B2A4D);
  });

  // The flattened beach ball, bulging out under the head.
  const art::Shape squashed = art::ellipse(P(160, 112), P(74, 16));
  art::soft_shadow(img, squashed, {P(0, -3), S(5), 0.3f, art::ink::shadow});
  const Color panels[] = {art::tone(art::Candy::pink).base,   art::ink::paper, art::tone(art::Candy::blue).base,
                          art::tone(art::Candy::yellow).base, art::ink::paper, art::tone(art::Candy::green).base};
  art::fill(img, squashed, [&](Vec2 p) {
    const float u = (p.x / s - 86) / 148;  // 0..1 across the ball
    const int i = std::clamp(int(u * 6), 0, 5);
    const float light = 1 - glm::length((p / s - Vec2(136, 124)) / Vec2(120, 40)) * 0.35f;
    return art::mix(art::darken(panels[i], 0.25f), panels[i], std::clamp(light, 0.0f, 1.0f));
  });
  art::inner_rim(img, squashed, S(4), art::with_alpha(art::tone(art::Candy::pink).rim, 0.55f));
  art::fill(img, art::ellipse(P(128, 120), P(20, 4)), art::with_alpha(art::ink::white, 0.6f));

  // The piston head, polished, pressing down.
  const art::Shape head = art::rounded_rect(P(160, 143), P(86, 15), S(6));
  art::soft_shadow(img, head, {P(0, -5), S(7), 0.3f, art::ink::shadow});
  art::fill(img, head, steel_down(S(128), S(158)));
  art::outline(img, head, S(2), art::with_alpha(engine::rgb(0x5E6679), 0.8f), -S(1));

  // Air puffs and sparks at the sides.
  for (auto [x, y, r] :
       {std::tuple{78.0f, 118.0f, 10.0f}, {62.0f, 128.0f, 7.0f}, {242.0f, 118.0f, 10.0f}, {258.0f, 128.0f, 7.0f}})
    art::fill(img, art::circle(P(x, y), S(r)), art::with_alpha(art::ink::white, 0.75f));
  const Color spark = engine::rgb(0xFFE14D);
  for (auto [x, y, r] :
       {std::tuple{70.0f, 146.0f, 9.0f}, {250.0f, 148.0f, 9.0f}, {84.0f, 160.0f, 5.0f}, {238.0f, 162.0f, 5.0f}})
    art::fill(img, art::star(P(x, y), S(r), S(r * 0.3f), 4, 90, 0.5f), spark);
}

}  // namespace toys
