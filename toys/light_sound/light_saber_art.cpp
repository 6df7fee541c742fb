/*
 * Paints the saber's pictures and synthesises its sounds in code, with no asset files read here.
 * Small shading and distance helpers at the top feed the painters, each of which fills an Image
 * from sizes given in pixels, with y running upward. The sprite functions at the end hand those
 * painters to scene::painted as callbacks, together with a name, a scale and sometimes a pivot,
 * while the sound functions build sample buffers that clips() collects. Randomness comes from
 * fixed seeds, so a picture or sound comes out alike on every run. Several constants are shared
 * between a painter and the sprite function that places its result, so the two have to change
 * together.
 */
#include "toys/light_sound/light_saber_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include "art/palette.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "toys/common/scene_objects.h"

namespace toys::saber_art {

namespace {

using engine::rgb;
constexpr float pi = std::numbers::pi_v<float>;

// Smoothstep from 0 at e0 to 1 at e1. The edges may be given in falling order, which many callers
// use to fade out with distance: smooth(r + 1.2, r - 1.2, d) is 1 well inside r, 0.5 at d = r and
// 0 outside. The two edges must differ, as their difference is the divisor.
float smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Integer hash to a repeatable fraction from 0 to 1, both ends included. The low 24 bits are kept
// because a float holds them exactly.
float hash01(uint32_t n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27d4eb2du;
  n ^= n >> 15;
  return float(n & 0xFFFFFFu) / float(0xFFFFFF);
}

// The hue is in turns and wraps, so -0.25 means 0.75; callers rely on this and pass negative hues.
// Saturation mixes from white toward the pure hue, then v scales the result.
Color hsv(float h, float s, float v) {
  h = h - std::floor(h);
  const float r = std::clamp(std::abs(h * 6 - 3) - 1, 0.0f, 1.0f);
  const float g = std::clamp(2 - std::abs(h * 6 - 2), 0.0f, 1.0f);
  const float b = std::clamp(2 - std::abs(h * 6 - 4), 0.0f, 1.0f);
  const glm::vec3 c = glm::mix(glm::vec3(1), glm::vec3(r, g, b), s) * v;
  return {c.r, c.g, c.b, 1};
}

float segment_distance(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  // The clamp keeps the nearest point between a and b, which gives the line round ends. The lower
  // bound on the divisor lets a equal b: t is then 0 and the result is the plain distance to a
  // point.
  const float t = std::clamp(glm::dot(p - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t));
}

// Puts light on a pixel: rgb added, alpha raised.
void add_light(Image& img, int x, int y, glm::vec3 light, float alpha) {
  if (!img.contains(x, y)) return;
  const Color d = img.get(x, y);
  // Pixels hold colour not multiplied by alpha, so the old colour is weighted by its alpha, the
  // light added, and the sum divided by the new alpha. Light 0.5 with alpha 0.5 on an empty pixel
  // is stored as colour 1 with alpha 0.5. The test for a > 0 avoids a division by zero.
  const float a = std::max(d.a, std::clamp(alpha, 0.0f, 1.0f));
  const glm::vec3 lit = glm::vec3(d) * d.a + light;
  img.set(x, y, Color(a > 0 ? glm::min(lit / a, glm::vec3(1)) : glm::vec3(0), a));
}

// --- Hilts ---

// The curved design leans its grip aside; the others stand straight.
struct Bend {
  float amount = 0;  // px at the pommel
  float top = 1;     // y above which the body is straight
  // Maps a point of the bent picture back to the straight one, so shapes and paints are sampled at
  // the returned point. The shift grows with the square of the depth below top: with amount 19.2
  // and top 198.4, it is 0 at y = 198.4, 4.8 at y = 99.2 and 19.2 at y = 0.
  [[nodiscard]] Vec2 unbend(Vec2 p) const {
    const float u = std::max(0.0f, (top - p.y) / top);
    return {p.x - amount * u * u, p.y};
  }
};

art::Shape bent(const art::Shape& s, const Bend& b) {
  if (b.amount == 0) return s;
  art::Bounds bounds = s.bounds;
  // The bounds have to enclose the moved shape. Only the right side grows, so the amount must not
  // be negative.
  bounds.max.x += b.amount;
  return {[s, b](Vec2 p) { return s(b.unbend(p)); }, bounds};
}

// Bends the shading by the same mapping as the shape, so highlights follow the curve instead of
// staying in a straight column.
art::Paint bent(const art::Paint& paint, const Bend& b) {
  if (b.amount == 0) return paint;
  return [paint, b](Vec2 p) { return paint(b.unbend(p)); };
}

// Brushed metal round a cylinder of half width `half` about x = cx, lit from the left.
art::Paint cylinder(Color base, float cx, float half, float specular = 0.55f) {
  return [=](Vec2 p) {
    // t runs from -1 at the left edge to 1 at the right.
    const float t = std::clamp((p.x - cx) / half, -1.0f, 1.0f);
    // The root gives the round falloff and the last term tilts it to the left: 1.0 in the middle,
    // 0.64 at the left edge, 0.36 at the right. The streak below peaks at t = -0.4.
    const float shade = 0.5f + 0.5f * std::sqrt(std::max(0.0f, 1 - t * t)) - 0.14f * t;
    const float streak = specular * std::exp(-((t + 0.4f) / 0.14f) * ((t + 0.4f) / 0.14f));
    // One hash per thin row, independent of x, gives horizontal brush lines of up to 0.03 either
    // way.
    const float brushed = (hash01(uint32_t(p.y * 1.7f) + 17u) - 0.5f) * 0.06f;
    glm::vec3 c = glm::vec3(base) * (shade + brushed) + glm::vec3(streak);
    return Color(glm::clamp(c, glm::vec3(0.04f, 0.04f, 0.08f), glm::vec3(1)), base.a);
  };
}

// Glass facets: flat bands across the body, brighter toward the light.
art::Paint facets(Color base, float cx, float half) {
  return [=](Vec2 p) {
    // The upper limit stays just under 1 so that the band index ends at 4: 1.999 * 2.5 is 4.99,
    // whereas t = 1 would give 5 and read past the five shades.
    const float t = std::clamp((p.x - cx) / half, -1.0f, 0.999f);
    const int band = int((t + 1) * 2.5f);
    const float shades[] = {1.25f, 1.0f, 0.82f, 0.66f, 0.55f};
    glm::vec3 c = glm::vec3(base) * shades[band];
    // Distance from the middle of the band, 0 at its centre and 0.5 at its borders, so the next
    // line brightens a thin line where two facets meet.
    const float edge = std::abs(std::fmod((t + 1) * 2.5f, 1.0f) - 0.5f);
    c += glm::vec3(0.5f) * smooth(0.4f, 0.5f, edge);
    return Color(glm::clamp(c, glm::vec3(0), glm::vec3(1)), 0.9f);
  };
}

// Shape, paint and rim go through one bend, which keeps them aligned. Parts painted later cover
// earlier ones.
void part(Image& img, const art::Shape& s, const art::Paint& paint, Color rim, const Bend& b, float rim_width = 2.5f) {
  const art::Shape shape = bent(s, b);
  art::fill(img, shape, bent(paint, b));
  art::inner_rim(img, shape, rim_width, rim);
}

}  // namespace

// The order matters: hilt_sprite takes an index into this list and paint_thumbnail uses entry 0.
// The list is built on the first call and the same one is returned afterwards.
const std::vector<HiltDesign>& designs() {
  static const std::vector<HiltDesign> list = {
      {"Classic", HiltShape::straight, rgb(0xC9D1DE), rgb(0x3E3A56), rgb(0xB4BDCC), rgb(0xFF5A7A)},
      {"Onyx Gold", HiltShape::flared, rgb(0x4C4862), rgb(0xE8B64A), rgb(0xF0C65C), rgb(0x4CD97B)},
      {"Red Guard", HiltShape::straight, rgb(0xD5DCE6), rgb(0xE0394F), rgb(0xE0394F), rgb(0xFFE14D), true},
      {"Curved", HiltShape::curved, rgb(0xCF9163), rgb(0x5A3A34), rgb(0xE3B07E), rgb(0x38B6FF)},
      {"Twin Band", HiltShape::banded, rgb(0xEEF1F7), rgb(0x38B6FF), rgb(0xBFC8D6), rgb(0xFFB340)},
      {"Crystal", HiltShape::crystal, rgb(0x9C82FF), rgb(0xDCE3EE), rgb(0xDCE3EE), rgb(0xFF8AD8)},
  };
  return list;
}

// Stacks the hilt from the pommel at the bottom to the emitter at the top. Positions are fractions
// of the height and widths are multiples of bw, so the proportions hold at any size; corner radii,
// rims and the bend-free margins of a few pixels do not scale.
Image hilt_image(const HiltDesign& d, int width, int height) {
  Image img(width, height);
  const float W = float(width), H = float(height);
  // The curved body stands left of the middle to leave room for its pommel, which the bend moves
  // right by up to 0.16 W, from 0.42 W to 0.58 W.
  const float cx = d.shape == HiltShape::curved ? W * 0.42f : W * 0.5f;
  const float bw = W * 0.25f;  // half width of the body
  Bend bend;
  // The bend ends at 0.62 H, just below the control box, whose lower edge is at 0.622 H. The knob,
  // opening, vents and fin are drawn without the bend and line up only because they lie above that
  // height.
  if (d.shape == HiltShape::curved) bend = {W * 0.16f, H * 0.62f};
  const Color metal_rim = art::darken(d.metal, 0.45f);
  const Color grip_rim = art::darken(d.grip, 0.4f);
  const Color emit_rim = art::darken(d.emitter, 0.45f);
  const Color slot = rgb(0x2A2440);

  // Pommel.
  const float pommel_half = d.shape == HiltShape::crystal ? bw * 0.8f : bw * 1.14f;
  part(img, art::rounded_rect({cx, H * 0.05f}, {pommel_half, H * 0.04f}, 6), cylinder(d.emitter, cx, pommel_half),
       emit_rim, bend);

  // Body.
  const art::Shape body = d.shape == HiltShape::crystal ? art::polygon({{cx - bw * 0.7f, H * 0.08f},
                                                                        {cx + bw * 0.7f, H * 0.08f},
                                                                        {cx + bw, H * 0.16f},
                                                                        {cx + bw, H * 0.8f},
                                                                        {cx - bw, H * 0.8f},
                                                                        {cx - bw, H * 0.16f}})
                                                        : art::rounded_rect({cx, H * 0.45f}, {bw, H * 0.37f}, 4);
  part(img, body, d.shape == HiltShape::crystal ? facets(d.metal, cx, bw) : cylinder(d.metal, cx, bw), metal_rim, bend);

  // Grip: rings, or two broad bands.
  if (d.shape == HiltShape::banded) {
    for (float y : {0.24f, 0.44f})
      part(img, art::rounded_rect({cx, H * y}, {bw * 1.06f, H * 0.055f}, 4), cylinder(d.grip, cx, bw * 1.06f), grip_rim,
           bend);
  } else {
    // Seven rings run from 0.14 H to 0.488 H, or three from 0.14 H to 0.38 H on the crystal, both
    // ending below the accent line at 0.58 H.
    const int rings = d.shape == HiltShape::crystal ? 3 : 7;
    const float step = d.shape == HiltShape::crystal ? 0.12f : 0.058f;
    for (int i = 0; i < rings; ++i)
      part(img, art::rounded_rect({cx, H * (0.14f + step * float(i))}, {bw * 1.08f, H * 0.017f}, 3),
           cylinder(d.grip, cx, bw * 1.08f, 0.35f), grip_rim, bend, 1.5f);
  }

  // Accent lines and the control box with its button.
  for (float y : {0.58f, 0.76f})
    part(img, art::rounded_rect({cx, H * y}, {bw * 1.03f, H * 0.008f}, 2), cylinder(d.grip, cx, bw), grip_rim, bend, 1);
  const Vec2 btn{cx + bw * 0.12f, H * 0.67f};
  part(img, art::rounded_rect(btn, {bw * 0.5f, H * 0.048f}, 5), cylinder(art::darken(d.metal, 0.25f), cx, bw),
       metal_rim, bend);
  const art::Tone bt = art::tone_of(d.button);
  const art::Shape knob = art::circle(btn, bw * 0.3f);
  art::fill(img, knob, art::radial(btn + Vec2(-2, 3), bw * 0.4f, bt.highlight, bt.base));
  art::inner_rim(img, knob, 2, bt.rim);
  art::gloss(img, knob, {0.7f, 0.1f, true});

  // Emitter shroud, flaring to the top, with its opening and vents.
  const float flare = d.shape == HiltShape::flared ? 1.5f : d.shape == HiltShape::crystal ? 1.15f : 1.3f;
  // The shroud starts at 0.79 H, below the body's top edge, so the overlap hides the joint.
  const art::Shape shroud = art::polygon({{cx - bw * 1.04f, H * 0.79f},
                                          {cx + bw * 1.04f, H * 0.79f},
                                          {cx + bw * flare, H * 0.985f},
                                          {cx - bw * flare, H * 0.985f}});
  part(img, shroud, cylinder(d.emitter, cx, bw * flare), emit_rim, bend);
  art::fill(img, art::rounded_rect({cx, H * 0.982f}, {bw * (flare - 0.22f), H * 0.011f}, 3), slot);
  for (float dx : {-0.45f, 0.0f, 0.45f})
    art::fill(img, art::rounded_rect({cx + bw * dx, H * 0.87f}, {bw * 0.1f, H * 0.035f}, 2), slot);
  // The tip reaches 1.9 bw, or 0.475 W, from the centre line. That fits a body centred at 0.5 W,
  // but at the curved design's 0.42 W it would pass the left edge of the image.
  if (d.fin) {
    // A guard fin on the shroud.
    art::fill(img,
              art::polygon({{cx - bw * 1.2f, H * 0.82f}, {cx - bw * 1.9f, H * 0.95f}, {cx - bw * 1.25f, H * 0.95f}}),
              art::linear({cx - bw * 1.9f, H * 0.95f}, art::lighten(d.grip, 0.2f), {cx - bw, H * 0.82f}, grip_rim));
  }
  return img;
}

// Paints the blade's solid centre in white, with its form held in the alpha. The emitter line is
// base_margin pixels up, and the extra width / 2 at the top leaves room for the feather round the
// tip.
Image blade_core_image(int width, int length, int base_margin) {
  const int h = base_margin + length + width / 2;
  Image img(width, h);
  const float cx = float(width) * 0.5f;
  const float r = float(width) * 0.3f;
  // The lower end lies below the image, so the blade is cut flat at the bottom instead of rounded.
  // The upper end stops r short, so the round tip peaks exactly at base_margin + length.
  const Vec2 a{cx, -float(width)}, b{cx, float(base_margin + length) - r};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < width; ++x) {
      const float d = segment_distance({float(x) + 0.5f, float(y) + 0.5f}, a, b);
      const float core = smooth(r + 1.2f, r - 1.2f, d);
      // A faint skirt from alpha 0.45 at the core's edge down to 0 at half the image's width.
      // Taking the larger of the two below keeps the core solid.
      const float feather = smooth(float(width) * 0.5f, r, d) * 0.45f;
      const float alpha = std::max(core, feather);
      if (alpha > 0) img.set(x, y, Color(1, 1, 1, alpha));
    }
  return img;
}

// Uses the same radius, edge and feather as blade_core_image, so a cap of equal width matches the
// blade's round end. Change both together.
Image blade_cap_image(int width) {
  Image img(width, width);
  const float c = float(width) * 0.5f, r = float(width) * 0.3f;
  for (int y = 0; y < width; ++y)
    for (int x = 0; x < width; ++x) {
      const float d = glm::length(Vec2(float(x) + 0.5f - c, float(y) + 0.5f - c));
      const float alpha = std::max(smooth(r + 1.2f, r - 1.2f, d), smooth(c, r, d) * 0.45f);
      if (alpha > 0) img.set(x, y, Color(1, 1, 1, alpha));
    }
  return img;
}

// Gaussian falloff round the blade's axis: at distance sigma the alpha is peak * 0.37. Both ends
// are round, unlike the core's flat foot, and the lower one needs base_margin large enough to fade
// out in.
Image blade_glow_image(int width, int length, int base_margin, float sigma, float peak) {
  const int h = base_margin + length + width / 2;
  Image img(width, h);
  const float cx = float(width) * 0.5f;
  const Vec2 a{cx, float(base_margin)}, b{cx, float(base_margin + length) - sigma * 0.3f};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < width; ++x) {
      const float d = segment_distance({float(x) + 0.5f, float(y) + 0.5f}, a, b) / sigma;
      const float alpha = peak * std::exp(-d * d);
      if (alpha > 0.002f) img.set(x, y, Color(1, 1, 1, alpha));
    }
  return img;
}

// Layers are painted back to front: gradient, two hazes, stars, then the light on the floor, which
// therefore also veils the lowest stars.
Image night_backdrop(int width, int height) {
  Image img = art::gradient_image(width, height, {rgb(0x22357A), rgb(0x0B1436)});
  const float W = float(width), H = float(height);
  // A faint violet haze high up, and a cool glow where the saber stands.
  art::fill(img, art::circle({W * 0.25f, H * 0.78f}, W * 0.7f),
            art::radial({W * 0.25f, H * 0.78f}, W * 0.7f, art::with_alpha(rgb(0x7A5CFF), 0.22f),
                        art::with_alpha(rgb(0x7A5CFF), 0)));
  art::fill(img, art::circle({W * 0.5f, H * 0.45f}, W * 0.8f),
            art::radial({W * 0.5f, H * 0.45f}, W * 0.8f, art::with_alpha(rgb(0x3E63C9), 0.3f),
                        art::with_alpha(rgb(0x3E63C9), 0)));
  // Stars.
  const int stars = width * height / 700;
  // The count follows the area, so 300 by 534 pixels gives 228 stars. Each star takes its x and y
  // from different hash inputs, which keeps the two from lining up along a diagonal.
  for (int i = 0; i < stars; ++i) {
    const Vec2 p{hash01(uint32_t(i) * 3u + 1u) * W, hash01(uint32_t(i) * 3u + 2u) * H};
    const float size = 0.5f + 1.2f * hash01(uint32_t(i) * 7u + 5u);
    // The last factor grows from 0.4 at the bottom to 1 at the top, so stars near the floor are
    // dimmer. The result stays between 0.35 and 0.95.
    const float bright = 0.35f + 0.6f * hash01(uint32_t(i) * 11u + 3u) * (0.4f + 0.6f * p.y / H);
    art::fill(img, art::circle(p, size * 2.2f),
              art::radial(p, size * 2.2f, art::with_alpha(rgb(0xE8F0FF), bright), art::with_alpha(rgb(0xE8F0FF), 0)));
  }
  // A floor of soft light under the hilt.
  art::fill(img, art::ellipse({W * 0.5f, H * 0.12f}, {W * 0.6f, H * 0.14f}),
            art::radial({W * 0.5f, H * 0.12f}, W * 0.6f, art::with_alpha(rgb(0x2C4796), 0.55f),
                        art::with_alpha(rgb(0x2C4796), 0)));
  return img;
}

Image soft_glow(int size, float peak) {
  Image img(size, size);
  const float c = float(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = glm::length(Vec2(float(x) + 0.5f - c, float(y) + 0.5f - c)) / c;
      // The Gaussian alone would still be about 0.011 of the peak at the rim; the second factor
      // brings it to 0 there, so a large, stretched glow shows no edge.
      const float a = peak * std::exp(-d * d * 4.5f) * smooth(1.0f, 0.85f, d);
      if (a > 0.002f) img.set(x, y, Color(1, 1, 1, a));
    }
  return img;
}

// When pressed, the face drops by 0.01 of the size and the glyph by 0.012, the gradient darkens
// and the gloss goes. The bezel is the same in both states, so swapping the pictures moves only
// the face.
Image ignition_button(int size, bool pressed) {
  Image img(size, size);
  const float s = float(size), c = s * 0.5f;
  const Vec2 centre{c, c};
  const art::Shape bezel = art::circle(centre, s * 0.44f);
  art::soft_shadow(img, bezel, {{0, -s * 0.025f}, s * 0.05f, 0.45f, art::ink::shadow});
  art::fill(img, bezel, art::linear({c, s * 0.94f}, rgb(0xE6ECF5), {c, s * 0.06f}, rgb(0x5E6A86)));
  art::inner_rim(img, bezel, s * 0.02f, rgb(0x3C4460));
  const art::Shape face = art::circle(centre + Vec2(0, pressed ? -s * 0.01f : 0), s * 0.34f);
  art::fill(img, art::grow(face, s * 0.02f), rgb(0x2A3253));
  art::fill(img, face,
            art::radial(centre + Vec2(-s * 0.08f, s * 0.1f), s * 0.45f, pressed ? rgb(0x33477F) : rgb(0x4A66B8),
                        pressed ? rgb(0x18213F) : rgb(0x1C2650)));
  art::inner_rim(img, face, s * 0.025f, rgb(0x121A36));
  if (!pressed) art::gloss(img, face, {0.45f, 0.12f, true});
  // The power glyph.
  const Vec2 g = centre + Vec2(0, pressed ? -s * 0.012f : 0);
  // A wedge with its point at the glyph's centre cuts the top out of the ring, and the bar stands
  // in that gap.
  const art::Shape arc =
      art::subtract(art::ring(g, s * 0.13f, s * 0.035f),
                    art::polygon({{g.x, g.y}, {g.x - s * 0.12f, g.y + s * 0.22f}, {g.x + s * 0.12f, g.y + s * 0.22f}}));
  const art::Shape bar = art::capsule(g + Vec2(0, s * 0.01f), g + Vec2(0, s * 0.17f), s * 0.018f);
  const Color glyph = pressed ? rgb(0xBFE9FF) : rgb(0xF4FBFF);
  art::fill(img, art::unite(arc, bar), glyph);
  return img;
}

// The radius is reduced by the thickness so that the stroke does not run off the image.
Image power_ring(int size, float thickness) {
  Image img(size, size);
  art::fill(img, art::ring(Vec2(float(size) * 0.5f), float(size) * 0.5f - thickness, thickness), Color(1));
  return img;
}

Image color_wheel_button(int size) {
  Image img(size, size);
  const float s = float(size), c = s * 0.5f;
  const art::Shape bezel = art::circle({c, c}, s * 0.43f);
  art::soft_shadow(img, bezel, {{0, -s * 0.03f}, s * 0.05f, 0.45f, art::ink::shadow});
  art::fill(img, bezel, art::linear({c, s * 0.93f}, rgb(0xE6ECF5), {c, s * 0.07f}, rgb(0x5E6A86)));
  const art::Shape wheel = art::circle({c, c}, s * 0.34f);
  art::fill(img, wheel, [c](Vec2 p) {
    // atan2 gives -0.5 to 0.5 turns; hsv wraps the negative half.
    const float angle = std::atan2(p.y - c, p.x - c) / (2 * pi);
    // 0.68 c is the wheel's radius, 0.34 s, so r is 1 at its rim. Saturation rises from white at
    // the centre and stops at 0.85, from about r = 0.77 outward.
    const float r = glm::length(p - Vec2(c)) / (c * 0.68f);
    return hsv(angle, std::clamp(r * 1.1f, 0.0f, 0.85f), 1);
  });
  art::inner_rim(img, wheel, s * 0.02f, art::with_alpha(rgb(0x3C4460), 0.6f));
  art::gloss(img, wheel, {0.4f, 0.12f, true});
  return img;
}

Image rainbow_strip(int width, int height) {
  Image img(width, height);
  for (int y = 0; y < height; ++y) {
    const float t = (float(y) + 0.5f) / float(height);
    // The hue falls from 0.6 at the bottom to -0.25 at the top: blue, green, yellow, red, then
    // violet at 0.75. Covering 0.85 of a turn rather than a whole one keeps the two ends different
    // colours.
    const Color c = hsv(0.6f - 0.85f * t, 0.88f, 1);
    for (int x = 0; x < width; ++x) img.set(x, y, c);
  }
  return img;
}

Image strip_bezel(int width, int height) {
  Image img(width, height);
  const float w = float(width), h = float(height);
  // The corner radius equals the half width, which makes the ends semicircles. The 4 pixels left
  // free all round hold the outline.
  const art::Shape body = art::rounded_rect({w * 0.5f, h * 0.5f}, {w * 0.5f - 4, h * 0.5f - 4}, w * 0.5f - 4);
  art::fill(img, body, art::with_alpha(rgb(0x141D40), 0.82f));
  art::outline(img, body, 3, art::with_alpha(rgb(0xA9C4FF), 0.65f), -2);
  return img;
}

Image knob_ring(int size) {
  Image img(size, size);
  const float c = float(size) * 0.5f;
  const art::Shape ring = art::ring({c, c}, c * 0.7f, c * 0.2f);
  // The shadow is that of a full disc rather than of the ring, and goes down first so that the
  // ring lies on top.
  art::soft_shadow(img, art::circle({c, c}, c * 0.8f), {{0, -2}, 6, 0.5f, art::ink::shadow});
  art::fill(img, ring, art::linear({c, c * 1.8f}, Color(1), {c, c * 0.2f}, rgb(0xC9D4E8)));
  art::outline(img, art::circle({c, c}, c * 0.8f), 1.5f, rgb(0x3C4460));
  return img;
}

Image bolt_image(uint32_t seed) {
  Image img(96, 32);
  std::vector<Vec2> points;
  for (int i = 0; i <= 6; ++i) {
    // The ends stay at mid height and the five inner points move up to 11 pixels either way,
    // between 5 and 27. With the halo's radius of 4.5 that still fits the 32 rows.
    const float y = i == 0 || i == 6 ? 16 : 16 + (hash01(seed * 31u + uint32_t(i)) - 0.5f) * 22;
    points.push_back({6 + float(i) * 14, y});
  }
  // The whole halo is painted before any of the bright core; in a single pass each segment's halo
  // would cover the end of the core before it.
  for (size_t i = 0; i + 1 < points.size(); ++i)
    art::fill(img, art::capsule(points[i], points[i + 1], 4.5f), art::with_alpha(Color(1), 0.3f));
  for (size_t i = 0; i + 1 < points.size(); ++i) art::fill(img, art::capsule(points[i], points[i + 1], 1.6f), Color(1));
  return img;
}

// The corner radius scales with the size, but the 8 pixel margin, the shadow, rim and outline are
// fixed, so size must be well above 16.
Image design_card(int size) {
  Image img(size, size);
  const float s = float(size);
  const art::Shape card = art::rounded_rect({s * 0.5f, s * 0.5f}, {s * 0.5f - 8, s * 0.5f - 8}, s * 0.17f);
  art::soft_shadow(img, card, {{0, -4}, 8, 0.45f, art::ink::shadow});
  art::fill(img, card, art::vertical(0, rgb(0x1B2754), s, rgb(0x34488E)));
  art::inner_rim(img, card, 4, rgb(0x152046));
  art::outline(img, card, 2, art::with_alpha(rgb(0x8FB2FF), 0.5f), -1);
  art::gloss(img, card, {0.22f, 0.1f, false});
  return img;
}

void add_glow_line(Image& img, Vec2 a, Vec2 b, float core_radius, float glow_radius, Color glow) {
  // At 2.6 radii the glow is down to about 0.001, below the 0.003 cut-off in the loop, so the box
  // loses nothing visible. It is sized from the glow alone, so the core has to be narrower than
  // this reach.
  const float reach = glow_radius * 2.6f;
  const int x0 = std::max(0, int(std::min(a.x, b.x) - reach)),
            x1 = std::min(img.width - 1, int(std::max(a.x, b.x) + reach));
  const int y0 = std::max(0, int(std::min(a.y, b.y) - reach)),
            y1 = std::min(img.height - 1, int(std::max(a.y, b.y) + reach));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = segment_distance({float(x) + 0.5f, float(y) + 0.5f}, a, b);
      const float g = std::exp(-(d / glow_radius) * (d / glow_radius));
      const float core = smooth(core_radius + 1, core_radius - 1, d);
      // The coloured glow and the white core add up, so the middle of the line burns out to white
      // while the colour shows at its sides.
      const glm::vec3 light = glm::vec3(glow) * g * 0.95f + glm::vec3(1) * core;
      if (g > 0.003f || core > 0) add_light(img, x, y, light, std::max(g, core));
    }
}

namespace {

// Draws src turned by `degrees` about its centre, scaled, with its centre at `at`.
void blit_rotated(Image& dst, const Image& src, Vec2 at, float degrees, float scale) {
  // Works backward from each target pixel to the source pixel under it, so turning leaves no
  // holes. Positive degrees turn counter-clockwise with y upward. The nearest source pixel is
  // taken, without smoothing.
  const float a = degrees * pi / 180;
  const float ca = std::cos(a), sa = std::sin(a);
  // Half the scaled diagonal, which covers the source at any angle.
  const float reach = 0.5f * scale * std::sqrt(float(src.width * src.width + src.height * src.height));
  for (int y = std::max(0, int(at.y - reach)); y < std::min(dst.height, int(at.y + reach) + 1); ++y)
    for (int x = std::max(0, int(at.x - reach)); x < std::min(dst.width, int(at.x + reach) + 1); ++x) {
      const Vec2 d = (Vec2(float(x) + 0.5f, float(y) + 0.5f) - at) / scale;
      const Vec2 s{ca * d.x + sa * d.y + float(src.width) * 0.5f, -sa * d.x + ca * d.y + float(src.height) * 0.5f};
      const int sx = int(std::floor(s.x)), sy = int(std::floor(s.y));
      if (!src.contains(sx, sy)) continue;
      dst.blend(x, y, src.get(sx, sy));
    }
}

}  // namespace

// Distances and positions come from the width alone, so the layout expects a square image. What
// the image held before is replaced by the sky.
void paint_thumbnail(Image& img) {
  const float n = float(img.width);
  const Image sky = night_backdrop(img.width, img.height);
  img = sky;
  // The saber leans from the lower left to the upper right.
  const float lean = -34;  // degrees, clockwise from upright
  // The unit vector along the saber, about (0.56, 0.83). It must agree with the turn blit_rotated
  // makes for the same lean, or blade and hilt would point different ways.
  const Vec2 dir{std::sin(-lean * pi / 180), std::cos(-lean * pi / 180)};
  const Vec2 hilt_centre{n * 0.32f, n * 0.24f};
  const float hilt_len = n * 0.4f;
  // Just inside the hilt's top end, which is at 0.5 of its length from the centre. The blade is
  // drawn first, so the hilt then covers its foot.
  const Vec2 emitter = hilt_centre + dir * (hilt_len * 0.48f);
  const Color blue = rgb(0x38B6FF);
  add_glow_line(img, emitter, emitter + dir * (n * 0.58f), n * 0.022f, n * 0.07f, blue);
  // Painted at twice the wanted size and drawn at scale 0.5, giving a hilt hilt_len pixels long.
  const Image hilt = hilt_image(designs()[0], int(hilt_len * 0.36f) * 2, int(hilt_len) * 2);
  blit_rotated(img, hilt, hilt_centre, lean, 0.5f);
  // Crackles and sparkles along the blade.
  for (int i = 0; i < 7; ++i) {
    // The seven points lie from 0.1 n to 0.52 n along a blade 0.58 n long, so none reaches the
    // tip.
    const Vec2 p = emitter + dir * (n * (0.1f + 0.07f * float(i)));
    const Vec2 side{dir.y, -dir.x};
    const float off = (hash01(uint32_t(i) + 40u) - 0.5f) * n * 0.09f;
    add_glow_line(img, p, p + side * off + dir * (n * 0.03f), 0.6f, n * 0.008f, rgb(0x9FE2FF));
    const Vec2 dot = p - side * (n * 0.045f * (hash01(uint32_t(i) + 90u) - 0.3f));
    add_glow_line(img, dot, dot, 0.8f, n * 0.007f, rgb(0xCFF0FF));
  }
  // Forces the finished picture fully opaque, leaving its colours as they are.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Color c = img.get(x, y);
      c.a = 1;
      img.set(x, y, c);
    }
}

// --- Sounds ---

namespace {

constexpr float two_pi = 2 * pi;
constexpr int rate = art::sound_rate;

// A band-limited-enough saw: the naive ramp with its jump smoothed (polyBLEP).
struct Saw {
  // Position in the cycle, from 0 up to 1. One subtraction per sample wraps it, so the pitch must
  // be positive and below the sample rate.
  double phase = 0;
  float next(float hz) {
    const double dt = double(hz) / rate;
    phase += dt;
    if (phase >= 1) phase -= 1;
    double v = 2 * phase - 1;
    // Within one sample of the jump a parabola is subtracted so that both sides meet at 0: just
    // after the wrap -1 becomes 0, and just before it 1 becomes 0. Without it the hard step would
    // add harsh aliasing.
    if (phase < dt) {
      const double t = phase / dt;
      v -= t + t - t * t - 1;
    } else if (phase > 1 - dt) {
      const double t = (phase - 1) / dt;
      v -= t * t + t + t + 1;
    }
    return float(v);
  }
};

// A one-pole filter whose only state is its last output, so the cutoff may change with each
// sample, as sweep does.
struct Lowpass {
  float y = 0;
  float next(float x, float cutoff_hz) {
    const float a = 1 - std::exp(-two_pi * cutoff_hz / rate);
    y += (x - y) * a;
    return y;
  }
};

// Takes out the offset and scales the peak to `peak`.
engine::ClipPtr finish(const char* name, std::vector<float> s, float peak) {
  // The offset is removed before the peak is measured, so the final scaling really reaches the
  // wanted peak. The lower bounds on the count and on top keep empty or silent input from dividing
  // by zero.
  double mean = 0;
  for (float v : s) mean += v;
  mean /= double(std::max<size_t>(1, s.size()));
  float top = 1e-6f;
  for (float& v : s) {
    v -= float(mean);
    top = std::max(top, std::abs(v));
  }
  for (float& v : s) v *= peak / top;
  return engine::AudioClip::from_samples(name, rate, 1, std::move(s));
}

// Sweeps two detuned saws from f0 to f1 (the pitch curve shaped by `bend`),
// with a crackle of noise and a filter that opens with the pitch.
std::vector<float> sweep(float seconds, const std::function<float(float)>& pitch,
                         const std::function<float(float)>& gain, float crackle, uint32_t seed) {
  // t runs from 0 to just under 1 whatever the length, so the pitch and gain curves are written in
  // fractions of the sound, not seconds.
  const int n = int(seconds * rate);
  std::vector<float> out(static_cast<size_t>(n));
  Saw a, b, sub;
  Lowpass lp, noise_lp;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> white(-1, 1);
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / float(n);
    const float hz = pitch(t);
    // The two saws differ by 1.2 percent and beat slowly against each other. From sub only the
    // phase is used, as a sine an octave lower; the next line advances it and drops the saw value
    // it returns.
    const float tone = 0.5f * a.next(hz) + 0.5f * b.next(hz * 1.012f) + 0.35f * std::sin(float(sub.phase) * two_pi);
    sub.next(hz * 0.5f);
    // The cutoff follows the pitch: 1130 Hz at 70 Hz, 2210 Hz at 190 Hz, so a rising sweep also
    // grows brighter.
    const float body = lp.next(tone, 500 + hz * 9);
    // The noise flutters between 0.2 and 1 of its strength, about 14 times over the whole sound.
    const float fizz = noise_lp.next(white(rng), 2400) * crackle * (0.6f + 0.4f * std::sin(t * 90));
    out[size_t(i)] = (body + fizz) * gain(t);
  }
  return out;
}

// The pitch climbs from 70 to 190 Hz, fastest at the start. The gain is full after a thirtieth of
// the length, about 21 ms, holds until three quarters and then eases to 0.4, not to silence.
engine::ClipPtr ignition_sound() {
  auto s = sweep(
      0.62f, [](float t) { return 70 + 120 * std::pow(t, 0.6f); },
      [](float t) { return std::min(1.0f, t * 30) * (t < 0.75f ? 1 : 1 - (t - 0.75f) / 0.25f * 0.6f); }, 0.45f, 11);
  return finish("saber_ignition", std::move(s), 0.8f);
}

engine::ClipPtr hum_sound() {
  return art::hum_loop(92, 1.0f, {.seed = 5, .variation = 0, .volume = 0.45f, .name = "saber_hum"});
}

// The reverse of the ignition: from 185 down to 50 Hz, with a gain that fades all the way to 0.
engine::ClipPtr power_down_sound() {
  auto s = sweep(
      0.55f, [](float t) { return 185 - 135 * std::pow(t, 0.7f); },
      [](float t) { return std::min(1.0f, t * 40) * std::pow(1 - t, 1.4f); }, 0.25f, 13);
  return finish("saber_power_down", std::move(s), 0.75f);
}

// The pitch rises from 100 Hz to its peak at the middle and returns, and the gain is 0 at both
// ends. Variant 0 is shorter and higher; any other value gets the second set of figures.
engine::ClipPtr swing_sound(int variant) {
  const float peak_hz = variant == 0 ? 175.0f : 150.0f;
  const float length = variant == 0 ? 0.42f : 0.5f;
  auto s = sweep(
      length, [peak_hz](float t) { return 100 + (peak_hz - 100) * std::sin(t * std::numbers::pi_v<float>); },
      [](float t) { return std::sin(t * std::numbers::pi_v<float>) * (0.55f + 0.45f * std::sin(t * 3.1f)); }, 0.1f,
      uint32_t(21 + variant));
  // A rush of air through the swing.
  const auto air = art::whoosh_sound({.seed = uint32_t(31 + variant),
                                      .variation = 0,
                                      .pitch = variant == 0 ? 1.1f : 0.9f,
                                      .volume = 0.8f,
                                      .name = "saber_air"});
  const auto& w = air->samples();
  // Stops at the shorter of the two, so the swing keeps its own length. The air is mixed in before
  // finish, which then scales the sum to the peak.
  for (size_t i = 0; i < s.size() && i < w.size(); ++i) s[i] += w[i] * 0.9f;
  return finish(variant == 0 ? "saber_swing1" : "saber_swing2", std::move(s), 0.8f);
}

}  // namespace

// The values fill SaberClips by position, so this order must follow its fields. The sounds are
// computed on the first call only, which makes that call the slow one.
const SaberClips& clips() {
  static const SaberClips made{ignition_sound(), power_down_sound(), hum_sound(), swing_sound(0), swing_sound(1)};
  return made;
}

// --- The scene's art ---

namespace {

// The halo and the inner glow are painted at half size, with this much of
// the halo's rounded end below the emitter (half-size pixels).
constexpr int kGlowBase = 60;
constexpr int kCoreWidth = 30;
constexpr int kCoreBase = 24;  // core pixels below the emitter
constexpr int kHiltWidth = 120, kHiltHeight = 320;

}  // namespace

// glow_h repeats the height blade_glow_image computes for a half-size picture, and the core's
// pivot repeats that of blade_core_image; a change there must be made here too. halo_top takes 8
// pixels more than the space above the blade because the glow's axis ends 0.3 * 26 = 7.8 pixels
// early, so the curve begins that much lower.
BladeSprites blade_sprites(engine::Engine& e) {
  constexpr int glow_h = kGlowBase + kBladeLength / 2 + kGlowWidth / 4;
  constexpr float halo_top = float(glow_h - kGlowBase - kBladeLength / 2) + 8;  // the rounded end, half-size px
  BladeSprites s;
  s.halo = scene::painted(e, "saber halo",
                          [] { return blade_glow_image(kGlowWidth / 2, kBladeLength / 2, kGlowBase, 26, 0.85f); }, 0.5f,
                          {0.5f, 0.0f});
  // Marks off the two round ends, so that slicing stretches only the even middle when the halo
  // changes length.
  s.halo->border = {0, float(kGlowBase), 0, halo_top};
  // Doubled to turn half-size pixels into full-size ones: 60 pixels below the emitter become 120.
  s.halo_below = 2.0f * kGlowBase;
  s.halo_ends = 2.0f * (float(kGlowBase) + halo_top);
  // The pivot is on the emitter line, kGlowBase pixels up, whereas the halo's is at its bottom
  // edge; halo_below gives the difference.
  s.inner_glow = scene::painted(e, "saber inner glow",
                                [] { return blade_glow_image(kGlowWidth / 2, kBladeLength / 2, kGlowBase, 9, 1.0f); },
                                0.5f, {0.5f, float(kGlowBase) / float(glow_h)});
  s.core = scene::painted(e, "saber core", [] { return blade_core_image(kCoreWidth, kBladeLength, kCoreBase); }, 1,
                          {0.5f, float(kCoreBase) / float(kCoreBase + kBladeLength + kCoreWidth / 2)});
  s.cap = scene::painted(
      e, "saber cap", [] { return blade_cap_image(kCoreWidth); }, 1);
  s.cap_glow = scene::painted(
      e, "saber cap glow", [] { return soft_glow(64, 0.9f); }, 64.0f / 120.0f);
  // The centre of the core's round end, 9 below the blade's full length: 0.3 of the core's width
  // is the radius blade_core_image uses.
  s.tip_y = float(kBladeLength) - kCoreWidth * 0.3f;
  return s;
}

// The index is not checked and must be within designs(). The pivot is the middle of the top edge,
// so the hilt hangs below the point where it is placed.
engine::SpritePtr hilt_sprite(engine::Engine& e, int index) {
  return scene::painted(e, "saber hilt " + std::to_string(index),
                        [index] { return hilt_image(designs()[size_t(index)], kHiltWidth, kHiltHeight); }, 1,
                        {0.5f, 1.0f});
}

// The sky is soft enough to be painted small: 300 pixels cover 1320 units, an enlargement of 4.4.
engine::SpritePtr sky_sprite(engine::Engine& e) {
  constexpr int w = 300, h = 534;
  return scene::painted(
      e, "saber sky", [] { return night_backdrop(w, h); }, float(w) / 1320.0f);
}

engine::SpritePtr sky_glow_sprite(engine::Engine& e) {
  return scene::painted(
      e, "saber sky glow", [] { return soft_glow(128, 0.8f); }, 128.0f / 900.0f);
}

engine::TexturePtr bolt_texture(engine::Engine& e) {
  return scene::painted(e, "saber bolt", [] { return bolt_image(3); })->texture;
}

engine::SpritePtr ignition_sprite(engine::Engine& e, bool pressed) {
  return scene::painted(e, pressed ? "saber ignition down" : "saber ignition",
                        [pressed] { return ignition_button(250, pressed); });
}

engine::SpritePtr button_glow_sprite(engine::Engine& e) {
  return scene::painted(e, "saber button glow", [] { return soft_glow(256, 0.9f); });
}

engine::SpritePtr power_ring_sprite(engine::Engine& e) {
  return scene::painted(e, "saber power ring", [] { return power_ring(200, 7); });
}

engine::SpritePtr color_button_sprite(engine::Engine& e) {
  return scene::painted(e, "saber colour button", [] { return color_wheel_button(150); });
}

engine::SpritePtr strip_bezel_sprite(engine::Engine& e) {
  return scene::painted(e, "saber strip bezel", [] { return strip_bezel(130, 760); });
}

// Eight columns are enough because each row has a single colour.
engine::SpritePtr strip_sprite(engine::Engine& e) {
  engine::SpritePtr s = scene::painted(e, "saber strip", [] { return rainbow_strip(8, 256); });
  // Blends neighbouring rows, so the 256 steps do not show as bands when the strip is stretched.
  s->texture->filter = engine::FilterMode::bilinear;
  return s;
}

engine::SpritePtr knob_sprite(engine::Engine& e) {
  return scene::painted(e, "saber knob", [] { return knob_ring(96); });
}

engine::SpritePtr card_sprite(engine::Engine& e) {
  return scene::painted(e, "saber card", [] { return design_card(150); });
}

// Painted at its own size rather than enlarged from the 150 pixel card, whose fixed-width rim and
// outline would grow thick and blurred.
engine::SpritePtr tutorial_card_sprite(engine::Engine& e) {
  return scene::painted(e, "saber tutorial card", [] { return design_card(440); });
}

}  // namespace toys::saber_art
