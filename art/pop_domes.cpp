/*
 * Draws the popper's dome and finishing wash into images, and makes its sound clips. Pixels are
 * laid down in layers, so the order of the calls decides what covers what. Offsets and widths on a
 * dome are shares of its radius, so it scales. The clips are built on the first call and shared by
 * later callers.
 */
#include "art/pop_domes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "art/palette.h"
#include "art/sounds.h"

namespace art {

using engine::Color;
using Vec2 = glm::vec2;

void paint_pop_dome(engine::Image& img, Vec2 at, float r, Color color, bool pressed) {
  const Shape dome = circle(at, r);
  // Lit the opposite way round from a standing dome, and it casts no shadow.
  if (pressed) {
    // Sunk in: the far-left wall is in shade, the near-right one catches the light.
    fill(img, dome, radial(at + Vec2(r * 0.4f, -r * 0.4f), r * 1.5f, lighten(color, 0.25f), darken(color, 0.25f)));
    outline(img, dome, std::max(1.0f, r * 0.14f), lighten(color, 0.3f), -r * 0.07f);
    return;
  }
  // Goes first, so the dome's fill covers the part of the shadow under it.
  soft_shadow(img, dome, {{r * 0.18f, -r * 0.26f}, r * 0.3f, 0.35f, ink::shadow});
  fill(img, dome, radial(at + Vec2(-r * 0.35f, r * 0.35f), r * 1.55f, lighten(color, 0.4f), darken(color, 0.12f)));
  inner_rim(img, dome, r * 0.2f, with_alpha(darken(color, 0.3f), 0.35f));
  fill(img, ellipse(at + Vec2(-r * 0.3f, r * 0.34f), Vec2(r * 0.32f, r * 0.2f)), with_alpha(ink::white, 0.55f));
}

engine::Image paint_pop_wash(int w, int h) {
  engine::Image img(w, h);
  const float crest = float(h) - 22;
  // The two waves add up to at most 11 pixels either way: for h = 256 the crest stays between 223
  // and 245.
  auto wave = [crest](float x) { return crest + 7 * std::sin(x * 0.11f) + 4 * std::sin(x * 0.047f + 1.3f); };
  // Negative, so inside, below the crest; the value is the vertical gap to the wave, not the
  // shortest distance.
  const Shape body{[wave](Vec2 p) { return p.y - wave(p.x); }, {Vec2(0), Vec2(float(w), float(h))}};
  const Color pink = tone(Candy::pink).base, yellow = tone(Candy::yellow).highlight;
  const Color blue = tone(Candy::blue).base, violet = tone(Candy::violet).base;
  fill(img, body, [=](Vec2 p) {
    const float t = p.y / float(h);
    // Three bands from the bottom up; the last is 0.34 high so that it ends at 1. At t = 0.5 the
    // colour is 0.52 of the way from blue to pink.
    const Color c = t < 0.33f   ? mix(violet, blue, t / 0.33f)
                    : t < 0.66f ? mix(blue, pink, (t - 0.33f) / 0.33f)
                                : mix(pink, yellow, (t - 0.66f) / 0.34f);
    // The trailing edge fades out, so the wash leaves without a seam.
    return with_alpha(c, 0.82f * std::clamp(t / 0.14f, 0.0f, 1.0f));
  });
  // White foam along the crest and a few bubbles in the wash.
  outline(img, body, 5, with_alpha(ink::white, 0.85f), -2);
  const Vec2 dots[] = {{22, 60}, {90, 110}, {40, 170}, {104, 40}, {70, 200}, {14, 130}};
  // Radii repeat 4, 6, 8; the centres are fixed pixels and don't follow w and h.
  for (size_t i = 0; i < std::size(dots); ++i)
    fill(img, circle(dots[i], 4.0f + float(i % 3) * 2), with_alpha(ink::white, 0.35f));
  return img;
}

const std::vector<engine::ClipPtr>& pop_dome_clips() {
  static const std::vector<engine::ClipPtr> clips = {
      pop_sound({.seed = 21, .pitch = 1.15f, .volume = 0.62f, .name = "popit_pop"}),
      pop_sound({.seed = 33, .pitch = 1.0f, .volume = 0.62f, .name = "popit_pop_low"}),
      pop_sound({.seed = 47, .pitch = 1.3f, .volume = 0.58f, .name = "popit_pop_high"}),
      pop_sound({.seed = 58, .pitch = 1.22f, .volume = 0.6f, .name = "popit_pop_soft"}),
  };
  return clips;
}

const engine::ClipPtr& pop_success_clip() {
  static const engine::ClipPtr clip = chime_sound({.seed = 4, .pitch = 1.1f, .volume = 0.7f, .name = "popit_success"});
  return clip;
}

}  // namespace art
