/*
 * Paints the pod, pea and empty place from soft-edged shapes, and wraps them as sprites or
 * combines them into the menu picture. The painters take a centre and a scale in pixels (pixels
 * per pod unit for the pod, the radius for a pea or dimple), so the same code serves both uses.
 * Layers go on from back to front, and later fills cover earlier ones, so the order of calls is
 * part of the look.
 */
#include "toys/pop/pea_pods_art.h"

#include <algorithm>
#include <cmath>

#include "art/canvas.h"
#include "art/palette.h"
#include "toys/common/scene_objects.h"

namespace toys::peas {

namespace {

using art::Shape;
using engine::Color;
using Vec2 = glm::vec2;

constexpr Color kPodGreen = engine::rgb(0x4FB83A);
constexpr Color kPodDeep = engine::rgb(0x2E8A2C);
constexpr Color kInside = engine::rgb(0xD9F2A8);
constexpr Color kPea = engine::rgb(0x8BE35F);
constexpr Color kStem = engine::rgb(0x6B8E23);

// The pod body: a long rounded shell tapering to a point at each end.
Shape pod_shape(Vec2 c, float s) {
  // The ellipse stops at 0.72 of a unit (0.8 x 0.9); the two capsules, running from 0.48 to 0.8,
  // carry the shell on to its points. Both points lean slightly right, which bends the pod a
  // little.
  const Shape body = art::ellipse(c, Vec2(kPodHalfWidth, kPodHalfHeight * 0.9f) * s);
  const Shape tip_top = art::capsule(c + Vec2(0, kPodHalfHeight * 0.6f) * s, c + Vec2(0.03f, kPodHalfHeight) * s, 0.05f * s);
  const Shape tip_bottom =
      art::capsule(c - Vec2(0, kPodHalfHeight * 0.6f) * s, c - Vec2(-0.04f, kPodHalfHeight) * s, 0.04f * s);
  return art::smooth_unite(art::smooth_unite(body, tip_top, 0.1f * s), tip_bottom, 0.1f * s);
}

// The open seam: the pale inside where the peas lie.
Shape inside_shape(Vec2 c, float s) {
  // Half the seam's height is 0.608, while the end peas reach 0.5 + 0.115 = 0.615, so they just
  // cover its ends.
  return art::ellipse(c, Vec2(kPodHalfWidth * 0.62f, kPodHalfHeight * 0.76f) * s);
}

void paint_pod(engine::Image& img, Vec2 c, float s) {
  const Shape body = pod_shape(c, s);
  art::soft_shadow(img, body, {{0.02f * s, -0.04f * s}, 0.06f * s, 0.3f, art::ink::shadow});
  // The stem curls up from the top tip.
  art::fill(img, art::capsule(c + Vec2(0.02f, kPodHalfHeight * 0.95f) * s, c + Vec2(0.1f, kPodHalfHeight * 1.08f) * s,
                              0.025f * s),
            kStem);
  // Drawn after the stem, so the shell hides the stem's foot.
  art::fill(img, body, art::linear(c - Vec2(kPodHalfWidth * s, 0), kPodDeep, c + Vec2(kPodHalfWidth * s, 0),
                                   art::lighten(kPodGreen, 0.15f)));
  art::gloss(img, body, {0.35f, 0.1f, false});
  const Shape inside = inside_shape(c, s);
  // A slightly larger dark copy goes under the pale inside and shows as a lip 0.02 units wide
  // round the seam.
  art::fill(img, art::grow(inside, 0.02f * s), art::with_alpha(kPodDeep, 0.8f));
  art::fill(img, inside, art::radial(c + Vec2(-0.04f, 0.1f) * s, kPodHalfHeight * s, art::lighten(kInside, 0.2f),
                                     art::darken(kInside, 0.12f)));
  art::inner_rim(img, inside, 0.035f * s, art::with_alpha(art::ink::shadow, 0.25f));
  art::outline(img, body, 0.012f * s, art::with_alpha(art::darken(kPodDeep, 0.3f), 0.6f));
}

void paint_pea(engine::Image& img, Vec2 at, float r) {
  const Shape pea = art::circle(at, r);
  art::soft_shadow(img, pea, {{0.05f * r, -0.18f * r}, 0.25f * r, 0.35f, art::ink::shadow});
  // The light sits up and to the left, about 0.495 r from the centre. The far edge is then about
  // 1.495 r away, so the gradient of 1.5 r reaches its darkest tone just at the lower right rim.
  art::fill(img, pea, art::radial(at + Vec2(-0.35f, 0.35f) * r, 1.5f * r, art::lighten(kPea, 0.3f), art::darken(kPea, 0.3f)));
  art::gloss(img, pea, {0.75f, 0.12f, true});
}

void paint_dimple(engine::Image& img, Vec2 at, float r) {
  const Shape cup = art::circle(at, r * 0.85f);
  // The bright spot is at the lower right, opposite to a pea's, which makes the disc read as a
  // hollow.
  art::fill(img, cup, art::radial(at + Vec2(0.2f, -0.2f) * r, r, art::darken(kInside, 0.05f), art::darken(kInside, 0.3f)));
  art::inner_rim(img, cup, 0.25f * r, art::with_alpha(art::ink::shadow, 0.2f));
}

engine::Image square(float size) {
  // Rounded up so the picture is never smaller than asked: a pea needs 2.8 x 0.115 x 360 = 115.92,
  // giving 116 pixels.
  const int px = int(std::ceil(size));
  return engine::Image(px, px);
}

}  // namespace

engine::SpritePtr pod_sprite(engine::Engine& e) {
  return scene::painted(
      e, "pea pods pod",
      [] {
        const float s = kPixelsPerUnit;
        // The stem's end reaches about 0.89 units above the middle and the picture 1.0, so it is
        // not cut off. Painting scale and sprite scale are the same constant, which keeps one pod
        // unit equal to one local unit in the scene.
        engine::Image img(int(std::ceil(2.8f * kPodHalfWidth * s)), int(std::ceil(2.5f * kPodHalfHeight * s)));
        paint_pod(img, Vec2(float(img.width), float(img.height)) * 0.5f, s);
        return img;
      },
      kPixelsPerUnit);
}

engine::SpritePtr pea_sprite(engine::Engine& e) {
  return scene::painted(
      e, "pea pods pea",
      [] {
        // A side of 2.8 radii leaves 0.4 of a radius round the pea for its shadow; the dimple
        // casts none and gets by with 2.4.
        engine::Image img = square(2.8f * kPeaRadius * kPixelsPerUnit);
        paint_pea(img, Vec2(float(img.width) * 0.5f), kPeaRadius * kPixelsPerUnit);
        return img;
      },
      kPixelsPerUnit);
}

engine::SpritePtr empty_place_sprite(engine::Engine& e) {
  return scene::painted(
      e, "pea pods empty place",
      [] {
        engine::Image img = square(2.4f * kPeaRadius * kPixelsPerUnit);
        paint_dimple(img, Vec2(float(img.width) * 0.5f), kPeaRadius * kPixelsPerUnit);
        return img;
      },
      kPixelsPerUnit);
}

engine::SpritePtr backdrop_sprite(engine::Engine& e) {
  return scene::painted(
      e, "pea pods backdrop",
      [] {
        constexpr int w = 216, h = 384;
        engine::Image img(w, h);
        art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::mint));
        uint32_t seed = 7;
        auto next = [&seed] {
          // Unsigned arithmetic wraps, which the generator relies on. The top 24 bits divided by
          // 2^24 give a value from 0 up to but not including 1, and the fixed seed repeats the
          // same leaves at each painting.
          seed = seed * 1664525u + 1013904223u;
          return float(seed >> 8) / float(1 << 24);
        };
        // Soft leaves of light drifting behind the pods.
        for (int i = 0; i < 28; ++i)
          art::fill(img, art::ellipse(Vec2(next() * w, next() * h), Vec2(4 + next() * 6, 2 + next() * 3)),
                    art::with_alpha(art::ink::white, 0.18f + next() * 0.15f));
        return img;
      },
      20);
}

void paint_thumbnail(engine::Image& img) {
  art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::mint));
  const float size = float(std::min(img.width, img.height));
  // A pod is 1.6 units tall, so it fills 0.8 of the tile: on a 320 pixel tile s is 160 and the pod
  // 256 pixels high.
  const float s = size * 0.5f;
  const Vec2 mid(float(img.width) * 0.5f, float(img.height) * 0.5f);
  const Vec2 pods[2] = {mid + Vec2(-0.17f * size, -0.02f * size), mid + Vec2(0.19f * size, 0.0f)};
  for (int p = 0; p < 2; ++p) {
    paint_pod(img, pods[p], s);
    for (size_t i = 0; i < kPeaY.size(); ++i) {
      const Vec2 at = pods[p] + Vec2(0, kPeaY[i]) * s;
      // The right pod's second place from the top is left empty to match the pea painted in flight
      // below; change the two together.
      if (p == 1 && i == 1) paint_dimple(img, at, kPeaRadius * s);
      else paint_pea(img, at, kPeaRadius * s);
    }
  }
  // The taken pea, hopping out to the right.
  paint_pea(img, pods[1] + Vec2(0.3f, 0.36f) * s, kPeaRadius * s);
}

}  // namespace toys::peas
