/*
 * Paints the spinners' pictures and gathers their sounds. A design index picks a row of a fixed
 * table; geometry() turns that row into an outline and bearing places for a picture of a given
 * side, and the body and cap painters draw from those. The shadow and the blur disc are worked out
 * from a finished body picture and keep its size, so the layers line up when stacked. sprites()
 * hands all of this to the shared sprite store under one key per design and layer. Nearly all
 * lengths are parts of the side, so the same code draws the large layers, the cards and the menu
 * picture.
 */
#include "toys/mechanical/fidget_spinners_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <vector>

#include "art/canvas.h"
#include "art/painted_sprites.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "toys/common/scene_objects.h"

namespace toys::spinner_art {

namespace {

using art::Shape;
using art::Tone;
using art::Vec2;
using engine::Color;
using engine::Image;
using engine::rgb;

constexpr float pi = std::numbers::pi_v<float>;

// Chooses the outline in geometry() and the cap size in cap_radius(); a new form needs a case in
// both.
enum class Form { lobed, wheel, shuriken };
// Chooses the body's finish in paint_body(). Rainbow and anodised share one branch there, and
// rainbow alone also gives the cap a metal finish.
enum class Skin { plastic, chrome, rainbow, anodised };

// One row of the design table. `lobes` counts lobes, rim knobs or blades, depending on the form,
// and so also the outer bearings. `rounding` has no effect on a shuriken, whose fillet is fixed in
// geometry().
struct Design {
  const char* name;
  Form form;
  int lobes;
  Skin skin;
  Color body;
  Color cap;
  float rounding;  // how softly the lobes flow into the hub, of the side
};

// The row order is the design index used by callers. The array's length is kDesignCount: with
// fewer rows than that the rest would be zero-filled, leaving a null name for design_name() to
// read. The table is static, so references to its rows stay good, which paint_body() relies on.
const std::array<Design, kDesignCount>& designs() {
  static const std::array<Design, kDesignCount> d = {{
      {"Candy Tri", Form::lobed, 3, Skin::plastic, rgb(0xFF5A7A), rgb(0xFFE14D), 0.09f},
      {"Chrome Tri", Form::lobed, 3, Skin::chrome, rgb(0x9FB4D8), rgb(0x38B6FF), 0.035f},
      {"Clover Quad", Form::lobed, 4, Skin::plastic, rgb(0x4CD97B), rgb(0xFFB340), 0.07f},
      {"Hex Wheel", Form::wheel, 6, Skin::plastic, rgb(0xFFB340), rgb(0x8A6CFF), 0.03f},
      {"Rainbow", Form::lobed, 3, Skin::rainbow, rgb(0x8A6CFF), rgb(0xC9D1DE), 0.06f},
      {"Shuriken", Form::shuriken, 4, Skin::anodised, rgb(0x6C5CE0), rgb(0xFF5A7A), 0.0f},
  }};
  return d;
}

// Out-of-range indices are clamped to the nearest row: -1 gives Candy Tri and 9 gives Shuriken.
const Design& design_of(int i) {
  return designs()[size_t(std::clamp(i, 0, kDesignCount - 1))];
}

// A union whose seams are filleted by k pixels.
Shape smooth_union(const Shape& a, const Shape& b, float k) {
  return art::smooth_unite(a, b, k);
}

// The shape's distances sampled once on a grid of `step` pixels and read back
// bilinearly: a spinner's outline is a deep tree of unions (or a long
// polygon), and every layer painted over it asks for it again at each pixel.
Shape baked(const Shape& s, float margin, float step) {
  const art::Bounds b = s.bounds.grown(margin);
  // The two extra samples carry the grid past the far edge and guarantee at least two per axis,
  // which the bilinear read needs.
  const int w = int(std::ceil(b.size().x / step)) + 2, h = int(std::ceil(b.size().y / step)) + 2;
  // The returned shape's lambda holds this pointer, so copies of the shape share one grid and keep
  // it alive.
  auto grid = std::make_shared<std::vector<float>>(size_t(w) * size_t(h));
  std::vector<float> xs(static_cast<size_t>(w));
  for (int x = 0; x < w; ++x) xs[size_t(x)] = b.min.x + float(x) * step;
  for (int y = 0; y < h; ++y) art::row_distances(s, xs.data(), b.min.y + float(y) * step, w, &(*grid)[size_t(y) * size_t(w)]);
  const Vec2 origin = b.min;
  return Shape{[grid, origin, step, w, h](Vec2 p) {
                 const float fx = (p.x - origin.x) / step, fy = (p.y - origin.y) / step;
                 const float cx = std::clamp(fx, 0.0f, float(w - 1)), cy = std::clamp(fy, 0.0f, float(h - 1));
                 // Stops one short of the last sample because the read also takes ix + 1 and iy +
                 // 1. At the far edge, cx = w - 1 gives ix = w - 2 and tx = 1, which is exactly
                 // the last sample.
                 const int ix = std::min(int(cx), w - 2), iy = std::min(int(cy), h - 2);
                 const float tx = cx - float(ix), ty = cy - float(iy);
                 const auto at = [&](int x, int y) { return (*grid)[size_t(y) * size_t(w) + size_t(x)]; };
                 const float low = at(ix, iy) * (1 - tx) + at(ix + 1, iy) * tx;
                 const float top = at(ix, iy + 1) * (1 - tx) + at(ix + 1, iy + 1) * tx;
                 // Beyond the grid the distance keeps growing.
                 return low * (1 - ty) + top * ty + std::hypot(fx - cx, fy - cy) * step;
               },
               s.bounds};
}

Vec2 polar(Vec2 c, float radius, float degrees) {
  const float r = degrees * pi / 180.0f;
  return c + radius * Vec2(std::cos(r), std::sin(r));
}

// Lobe 0 points straight up and the rest follow anticlockwise: three lobes sit at 90, 210 and 330
// degrees.
float lobe_angle(const Design& d, int i) {
  return 90.0f + 360.0f * float(i) / float(d.lobes);
}

// Large pictures sample their outline every other pixel: smooth enough for the
// bilinear read, and a quarter of the work.
float grid_step(float side) {
  return side > 200 ? 2.0f : 1.0f;
}

// Everything here is in pixels of the target picture, already placed round its centre, so it holds
// for one centre and side only.
struct Geometry {
  Shape outline;
  std::vector<Vec2> bearings;
  float bearing_radius = 0;
};

// Where the lobes and their bearings sit, for a picture of side s centred at c.
Geometry geometry(const Design& d, Vec2 c, float s) {
  Geometry g;
  const float reach = kReach * s;
  switch (d.form) {
    case Form::lobed: {
      const float lobe_r = d.lobes == 3 ? 0.165f * s : 0.148f * s;
      // Puts the lobe circle's far edge exactly at the reach. With three lobes of radius 0.165 s
      // the centres sit at 0.465 s - 0.165 s = 0.3 s.
      const float dist = reach - lobe_r;
      Shape shape = art::circle(c, 0.17f * s);
      for (int i = 0; i < d.lobes; ++i) {
        const Vec2 at = polar(c, dist, lobe_angle(d, i));
        Shape lobe = art::circle(at, lobe_r);
        // Slim arms between hub and lobes give the waist its curve.
        lobe = smooth_union(lobe, art::capsule(c, at, 0.085f * s), d.rounding * s * 0.6f);
        shape = smooth_union(shape, lobe, d.rounding * s);
        g.bearings.push_back(at);
      }
      g.outline = baked(shape, 0.03f * s, grid_step(s));
      g.bearing_radius = lobe_r * 0.7f;
      break;
    }
    case Form::wheel: {
      const float knob_r = 0.085f * s;
      const float corner = reach - knob_r;
      // A hexagonal ring whose band straddles the knob centres: it extends 0.55 of a knob radius
      // outside them and 0.7 inside, so the knobs bulge out past the rim.
      const Shape rim = art::subtract(art::regular_polygon(c, corner + knob_r * 0.55f, 6, 90, 0.04f * s),
                                      art::regular_polygon(c, corner - knob_r * 0.7f, 6, 90, 0.02f * s));
      Shape shape = smooth_union(rim, art::circle(c, 0.16f * s), d.rounding * s);
      for (int i = 0; i < d.lobes; ++i) {
        const Vec2 at = polar(c, corner, lobe_angle(d, i));
        shape = smooth_union(shape, art::circle(at, knob_r), d.rounding * s);
        // Spokes go to every other knob only, so the six-knob wheel has three, at 90, 210 and 330
        // degrees.
        if (i % 2 == 0) shape = smooth_union(shape, art::capsule(c, at, 0.035f * s), d.rounding * s);
        g.bearings.push_back(at);
      }
      g.outline = baked(shape, 0.03f * s, grid_step(s));
      g.bearing_radius = knob_r * 0.78f;
      break;
    }
    case Form::shuriken: {
      // Curved blades: the outline's radius rises slowly to a tip, then drops back.
      std::vector<Vec2> pts;
      const int steps = 32 * d.lobes;
      const float inner = 0.2f * s;
      for (int k = 0; k < steps; ++k) {
        const float t = float(k) / float(steps);
        // u runs from 0 to 1 within each blade. The radius climbs to the tip at u = 0.82 and falls
        // back in a straight ramp over the rest. With 32 samples per blade, k = 26 gives u =
        // 0.8125 and a radius of about 0.461 s, and k = 27 already drops to about 0.430 s, so the
        // drawn tip ends just short of the 0.465 s reach.
        const float u = std::fmod(t * float(d.lobes), 1.0f);
        const float rise = u < 0.82f ? std::pow(u / 0.82f, 1.7f) : 1.0f - (u - 0.82f) / 0.18f;
        const float r = inner + (reach - inner) * rise;
        pts.push_back(polar(c, r, 90.0f + t * 360.0f));
      }
      g.outline = baked(smooth_union(art::polygon(pts), art::circle(c, 0.2f * s), 0.02f * s), 0.03f * s, grid_step(s));
      // Each bearing sits 0.62 of the way through its blade, where the outline's radius is about
      // 0.365 s; the bearing's far edge is at 0.27 s + 0.062 s = 0.332 s, so it stays on the
      // metal.
      for (int i = 0; i < d.lobes; ++i)
        g.bearings.push_back(polar(c, 0.27f * s, 90.0f + (float(i) + 0.62f) * 360.0f / float(d.lobes)));
      g.bearing_radius = 0.062f * s;
      break;
    }
  }
  return g;
}

Color hue(float h) {
  // Wraps any value into one turn, so negative angles work: -0.25 becomes 0.75, which gives red
  // 0.5, green 0 and blue 1, a violet, before softening.
  h = h - std::floor(h);
  const float r = std::clamp(std::abs(h * 6 - 3) - 1, 0.0f, 1.0f);
  const float gr = std::clamp(2 - std::abs(h * 6 - 2), 0.0f, 1.0f);
  const float b = std::clamp(2 - std::abs(h * 6 - 4), 0.0f, 1.0f);
  // Softened toward the palette's candy tones.
  return art::mix(Color(r, gr, b, 1), art::ink::white, 0.18f);
}

// A bright ball bearing: outer race, a ring of balls, inner race and hole.
void bearing(Image& img, Vec2 c, float r) {
  const Color steel = art::ink::silver;
  const Color dark = art::mix(art::ink::slate, art::ink::plum, 0.3f);
  art::fill(img, art::circle(c, r), art::radial(c + Vec2(-0.35f, 0.4f) * r, r * 1.7f, art::ink::white, art::darken(steel, 0.3f)));
  art::outline(img, art::circle(c, r), std::max(1.0f, r * 0.07f), art::with_alpha(dark, 0.7f), -r * 0.03f);
  // The dark groove the balls lie in. The layers go from the outside in, each painted over the
  // last, so their order matters.
  art::fill(img, art::circle(c, r * 0.8f), art::radial(c, r * 0.8f, art::darken(steel, 0.5f), dark));
  const int balls = 7;
  for (int i = 0; i < balls; ++i) {
    // Balls of radius 0.2 r centred at 0.57 r span 0.37 r to 0.77 r, which fits between the inner
    // race at 0.36 r and the groove's edge at 0.8 r. Seven of them have centres about 0.49 r
    // apart, so neighbours don't touch.
    const Vec2 at = polar(c, r * 0.57f, 90.0f + 360.0f * float(i) / float(balls));
    const float br = r * 0.2f;
    art::fill(img, art::circle(at, br),
              art::radial(at + Vec2(-0.4f, 0.45f) * br, br * 1.6f, art::ink::white, art::darken(steel, 0.25f)));
  }
  art::fill(img, art::circle(c, r * 0.36f),
            art::radial(c + Vec2(-0.3f, 0.35f) * r * 0.36f, r * 0.6f, art::lighten(steel, 0.4f), art::darken(steel, 0.2f)));
  art::fill(img, art::circle(c, r * 0.17f), art::mix(dark, art::ink::plum, 0.4f));
  // The specular glint on the outer race.
  art::fill(img, art::intersect(art::ring(c, r * 0.9f, r * 0.12f), art::circle(c + Vec2(-0.6f, 0.6f) * r, r * 0.55f)),
            art::with_alpha(art::ink::white, 0.85f));
}

// `d` must be a row of designs() itself, not a copy, because its index is found further down by
// subtracting addresses. The finishes are drawn without a shadow, since a shadow painted into the
// body would turn with it.
void paint_body(Image& img, const Design& d, Vec2 c, float s) {
  const Geometry g = geometry(d, c, s);
  const Tone tone = art::tone_of(d.body);
  switch (d.skin) {
    case Skin::plastic:
      art::draw_body(img, g.outline, tone, {.finish = art::Finish::glossy, .shadow = false});
      break;
    case Skin::chrome:
      art::draw_body(img, g.outline, tone, {.finish = art::Finish::metal, .shadow = false});
      break;
    case Skin::rainbow:
    case Skin::anodised: {
      const bool rainbow = d.skin == Skin::rainbow;
      const float rim = std::max(1.5f, s * 0.03f);
      art::fill(img, g.outline, rainbow ? art::darken(d.body, 0.35f) : tone.rim);
      const Shape inner = art::grow(g.outline, -rim);
      // The colour depends only on the angle round the centre. atan2 jumps by a full turn on the
      // left side, but hue() wraps whole turns and the sheen uses twice the angle, so both sides
      // of the jump get the same colour.
      art::fill(img, inner, [c, rainbow, tone](Vec2 p) {
        const Vec2 v = p - c;
        const float a = std::atan2(v.y, v.x) / (2 * pi);
        const float sheen = 0.5f + 0.5f * std::cos(std::atan2(v.y, v.x) * 2 - 2.3f);
        const Color base = rainbow ? hue(a + 0.05f) : art::mix(tone.rim, tone.highlight, 0.25f + 0.5f * sheen);
        return rainbow ? art::mix(base, art::ink::white, 0.25f * sheen) : base;
      });
      art::inner_rim(img, inner, rim * 2, art::with_alpha(art::ink::plum, 0.3f));
      // Anodised metal shows a bright specular band like brushed steel.
      art::fill(img, art::intersect(inner, art::capsule(c + Vec2(-0.4f, 0.45f) * s, c + Vec2(0.45f, -0.4f) * s, 0.045f * s)),
                art::with_alpha(art::ink::white, 0.3f));
      art::gloss(img, inner, {0.45f, 0.08f, true});
      break;
    }
  }
  // Seats round the bearings, then the bearings.
  for (Vec2 b : g.bearings) {
    art::outline(img, art::circle(b, g.bearing_radius), std::max(1.5f, s * 0.012f),
                 art::with_alpha(art::ink::plum, 0.35f), s * 0.008f);
    bearing(img, b, g.bearing_radius);
  }
  // The centre bearing's race shows round the cap.
  const float cap_r = cap_radius(int(&d - designs().data())) * s;
  // Wider than the cap by 16 percent, so a ring of the bearing stays visible once the cap is laid
  // on top.
  bearing(img, c, cap_r * 1.16f);
}

void paint_cap(Image& img, const Design& d, Vec2 c, float r) {
  const Tone t = art::tone_of(d.cap);
  const bool metal = d.skin == Skin::rainbow;
  art::draw_body(img, art::circle(c, r), t,
                 {.finish = metal ? art::Finish::metal : art::Finish::glossy, .shadow = false});
  // Two engraved rings, then a soft dimple in the middle for the thumb.
  art::outline(img, art::circle(c, r * 0.7f), std::max(1.0f, r * 0.05f), art::with_alpha(t.rim, 0.45f));
  // The bright spot is at the lower right, opposite the highlights on the bearings, which makes
  // the disc look sunken instead of raised.
  art::fill(img, art::circle(c, r * 0.42f),
            art::radial(c + Vec2(0.25f, -0.25f) * r, r * 0.6f, art::with_alpha(t.highlight, 0.5f), art::with_alpha(t.rim, 0.35f)));
  art::gloss(img, art::circle(c, r), {0.7f, 0.1f, true});
}

}  // namespace

float cap_radius(int design) {
  switch (design_of(design).form) {
    case Form::lobed:
      return 0.105f;
    case Form::wheel:
      return 0.1f;
    case Form::shuriken:
      return 0.11f;
  }
  // Reached only if the form holds none of the listed values.
  return 0.1f;
}

std::string design_name(int design) {
  return design_of(design).name;
}

Image body(int design, int size) {
  Image img(size, size);
  const float s = float(size);
  paint_body(img, design_of(design), Vec2(s * 0.5f), s);
  return img;
}

Image cap(int design, int size) {
  const float r = cap_radius(design) * float(size);
  // Leaves about three pixels of room on each side for the soft edge. For design 0 at size 448 the
  // radius is 47.04, so the side is 95 + 6 = 101.
  const int side = int(std::ceil(2 * r)) + 6;
  Image img(side, side);
  paint_cap(img, design_of(design), Vec2(float(side) * 0.5f), r);
  return img;
}

// Only the body's alpha is used; its colours are dropped. The picture isn't enlarged for the blur:
// the body's reach of 0.465 leaves 0.035 of the side free, about 15 pixels at 448, for the soft
// edge to fade in.
Image shadow_of(const Image& b) {
  const int w = b.width, h = b.height;
  std::vector<float> a(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) a[size_t(y) * size_t(w) + size_t(x)] = float(b.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3]) / 255.0f;
  art::blur(a, w, h, float(w) * 0.022f);
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      out.set(x, y, art::with_alpha(art::ink::shadow, 0.32f * a[size_t(y) * size_t(w) + size_t(x)]));
  return out;
}

Image blur_disc(const Image& b) {
  const int w = b.width, h = b.height;
  const float cx = float(w) * 0.5f, cy = float(h) * 0.5f;
  // Enough rings to reach the corners: a 448-pixel square has a half diagonal of about 316.8,
  // giving 319 rings. The clamp to rings - 1 below is a guard for the index.
  const int rings = int(std::ceil(std::hypot(cx, cy))) + 2;
  // Premultiplied colour and coverage summed per one-pixel ring.
  std::vector<std::array<double, 5>> sum(size_t(rings), {0, 0, 0, 0, 0});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float r = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
      const Color c = b.get(x, y);
      auto& s = sum[size_t(std::min(int(r), rings - 1))];
      // Weighting by alpha keeps clear pixels from tinting the ring. If half of a ring is opaque
      // red and half is empty, the sums divide back to pure red at alpha 0.5, not to a darkened
      // red.
      s[0] += c.r * c.a;
      s[1] += c.g * c.a;
      s[2] += c.b * c.a;
      s[3] += c.a;
      // Counts every pixel of the ring, clear ones too, so that alpha comes out as the covered
      // share of the ring.
      s[4] += 1;
    }
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float r = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
      const auto& s = sum[size_t(std::min(int(r), rings - 1))];
      // A ring with no coverage has no colour to divide out, so its pixels stay as the new image
      // has them.
      if (s[3] <= 0 || s[4] <= 0) continue;
      const float alpha = float(s[3] / s[4]);
      out.set(x, y, Color(float(s[0] / s[3]), float(s[1] / s[3]), float(s[2] / s[3]), alpha));
    }
  return out;
}

// Paints over whatever is in `img`, from the bottom layer up: shadow, body, cap. The shadow falls
// to the right and down, as row 0 is at the bottom.
void paint_whole(Image& img, int design, float cx, float cy, float size, bool shadow) {
  const Design& d = design_of(design);
  const Vec2 c(cx, cy);
  if (shadow) {
    const Geometry g = geometry(d, c, size);
    art::soft_shadow(img, g.outline, {{size * 0.025f, -size * 0.045f}, size * 0.045f, 0.3f, art::ink::shadow});
  }
  paint_body(img, d, c, size);
  paint_cap(img, d, c, cap_radius(design) * size);
}

Sprites sprites(engine::Engine& e, int design, float ppu) {
  auto& kit = e.service<art::PaintedSprites>();
  const std::string key = "fidget spinner " + std::to_string(design);
  // The shadow and the blur disc are made from the body: it is painted once.
  std::optional<Image> painted_body;
  // Paints on the first call and returns the same picture afterwards, so nothing is painted if no
  // painter asks for it. The painters below that use it hold references to locals of this
  // function, so they must run before it returns.
  auto body_image = [&]() -> const Image& {
    if (!painted_body) painted_body = body(design, kBodyPixels);
    return *painted_body;
  };
  Sprites out;
  out.body = kit.get(key + " body", [&] { return art::Painted{body_image()}; });
  out.shadow = kit.get(key + " shadow", [&] { return art::Painted{shadow_of(body_image())}; });
  out.blur = kit.get(key + " blur", [&] { return art::Painted{blur_disc(body_image())}; });
  out.cap = kit.get(key + " cap", [design] { return art::Painted{cap(design, kBodyPixels)}; });
  out.card_picture = kit.get(key + " card", [design] {
    Image img(160, 160);
    // Centred two pixels above the middle, which leaves more room below, where the shadow falls:
    // about 12 pixels under the spinner against 8 above it.
    paint_whole(img, design, 80, 82, 150, true);
    return art::Painted{std::move(img)};
  });
  // Writes through to the shared sprites, so a later call for the same design with another ppu
  // also rescales them for those who already hold them. The card picture is left out and keeps its
  // own scale.
  for (const engine::SpritePtr& s : {out.body, out.shadow, out.blur, out.cap}) s->pixels_per_unit = ppu;
  return out;
}

engine::SpritePtr backdrop(engine::Engine& e) {
  return scene::painted(e, "spinner backdrop", [] { return art::gradient_image(8, 256, art::backdrop(kBackdrop)); });
}

engine::SpritePtr glow(engine::Engine& e) {
  return scene::painted(e, "spinner glow", [] {
    Image img(256, 256);
    // The white fades to nothing at radius 127, so the disc shows no edge and ends one pixel
    // inside the picture.
    art::fill(img, art::circle(Vec2(128), 127),
              art::radial(Vec2(128), 127, art::with_alpha(art::ink::white, 0.8f), art::with_alpha(art::ink::white, 0)));
    return img;
  });
}

engine::SpritePtr card_face(engine::Engine& e, Vec2 size) {
  // Fractions of a pixel are cut off before the key is built, so sizes that differ only by a
  // fraction share one picture, while each whole-pixel size gets its own.
  const int w = int(size.x), h = int(size.y);
  return scene::painted(e, "spinner card " + std::to_string(w) + "x" + std::to_string(h),
                        [w, h] { return art::card_image(w, h, 30); });
}

// Nothing is kept here, unlike with the sprites: each call asks the sound kit for every clip
// again, so a scene should hold on to the result.
Sounds sounds() {
  Sounds s;
  s.grab_clicks =
      art::variations(art::click_sound, 4, {.seed = 20, .pitch = 0.8f, .volume = 0.7f, .name = "spinner_grab"});
  s.flick_whooshes =
      art::variations(art::whoosh_sound, 3, {.seed = 30, .pitch = 1.3f, .volume = 0.6f, .name = "spinner_flick"});
  s.card_taps =
      art::variations(art::click_sound, 3, {.seed = 40, .pitch = 1.2f, .volume = 0.6f, .name = "spinner_item"});
  s.whirr = art::hum_loop(140, 1.0f, {.seed = 11, .volume = 0.55f, .name = "spinner_whirr"});
  return s;
}

namespace {

// Two soft arcs round a spinner: the menu picture's sense of motion.
void motion_arcs(Image& img, Vec2 c, float r, float width) {
  // The arcs run from 20 to 90 and from 200 to 270 degrees, half a turn apart.
  for (float start : {20.0f, 200.0f}) {
    const float a0 = start * pi / 180.0f, a1 = (start + 70.0f) * pi / 180.0f;
    std::vector<Vec2> wedge{c};
    for (int k = 0; k <= 8; ++k) {
      const float a = a0 + (a1 - a0) * float(k) / 8.0f;
      // The wedge's outer points lie at twice the ring's radius, so the straight edges between
      // them, spaced 8.75 degrees apart, stay well outside the ring and only the two sides of the
      // wedge cut it.
      wedge.push_back(c + 2.0f * r * Vec2(std::cos(a), std::sin(a)));
    }
    art::fill(img, art::intersect(art::ring(c, r, width), art::polygon(wedge)),
              art::with_alpha(art::ink::white, 0.85f));
  }
}

}  // namespace

}  // namespace toys::spinner_art

namespace toys {

void spinner_art::paint_thumbnail(engine::Image& img) {
  const float w = float(img.width), h = float(img.height);
  art::fill_vertical_gradient(img, art::backdrop(spinner_art::kBackdrop));
  art::fill(img, art::circle(art::Vec2(w * 0.5f, h * 0.52f), w * 0.46f),
            art::radial(art::Vec2(w * 0.5f, h * 0.52f), w * 0.46f, art::with_alpha(art::ink::white, 0.7f),
                        art::with_alpha(art::ink::white, 0)));
  const art::Vec2 c(w * 0.5f, h * 0.5f);
  // The arcs lie at 0.45 w, while the spinner reaches only 0.84 × 0.465 = 0.39 w, so they stay
  // clear of it.
  spinner_art::motion_arcs(img, c, w * 0.45f, w * 0.025f);
  spinner_art::paint_whole(img, 0, c.x, c.y, w * 0.84f, true);
}

}  // namespace toys
