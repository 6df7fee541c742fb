#include "toys/pop/bubble_wrap_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/sounds.h"
#include "engine/render/particle_system.h"

namespace toys::bubble_art {

namespace {

using art::Color;
using art::Image;
using art::Shape;
using engine::rgb;

constexpr float pi = std::numbers::pi_v<float>;

// The light comes from the upper left.
const Vec2 kLight = glm::normalize(Vec2(-1, 1.1f));

// Plastic shades: the film's clear white-blue and the deeper blue of thick plastic seen edge-on.
constexpr Color kClear = rgb(0xF4F8FF);
constexpr Color kThick = rgb(0xBED3F4);
constexpr Color kShade = rgb(0x6A87B8);
constexpr Color kSeam = rgb(0x8AA5CF);
constexpr Color kCrease = rgb(0x6780AC);

// A small deterministic generator, so a seed always gives the same creases.
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  float next(float lo, float hi) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return lo + (hi - lo) * float(state_ % 10000u) / 9999.0f;
  }

 private:
  uint32_t state_;
};

Vec2 dir(float a) {
  return {std::cos(a), std::sin(a)};
}

float smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A soft white spot shaped as an ellipse turned by `angle` (radians), fading to its edge.
void soft_spot(Image& img, Vec2 c, Vec2 radii, float angle, float strength) {
  const Vec2 u = dir(angle), v(-u.y, u.x);
  art::fill(img, art::circle(c, std::max(radii.x, radii.y)), [=](Vec2 p) {
    const Vec2 d = p - c;
    const float t = glm::length(Vec2(glm::dot(d, u) / radii.x, glm::dot(d, v) / radii.y));
    const float a = strength * (1 - smooth(0.25f, 1.0f, t));
    return art::with_alpha(art::ink::white, a);
  });
}

// A fold of crumpled plastic from a to b: a soft ridge lit on the side toward
// the light, with a soft shaded trough on the other.
void fold(Image& img, const Shape& clip, Vec2 a, Vec2 b, float width, float strength) {
  const Vec2 ab = b - a;
  const float len2 = std::max(glm::dot(ab, ab), 1e-4f);
  Vec2 side = glm::normalize(Vec2(-ab.y, ab.x));
  if (glm::dot(side, kLight) < 0) side = -side;
  const Shape band = art::intersect(art::capsule(a, b, width * 1.6f), clip);
  art::fill(img, band, [=](Vec2 p) {
    const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
    const Vec2 off = p - (a + ab * t);
    const float fade = (1 - smooth(0.15f, 1.5f, glm::length(off) / width)) * strength;
    if (glm::dot(off, side) > 0) return art::with_alpha(art::ink::white, 0.55f * fade);  // toward the light
    return art::with_alpha(kCrease, 0.42f * fade);
  });
}

// A wobbly closed outline: a circle whose radius wanders smoothly by up to `wobble`.
std::vector<Vec2> wobbly_ring(Vec2 c, float r, float wobble, Dice& dice) {
  const float p1 = dice.next(0, 2 * pi), p2 = dice.next(0, 2 * pi), p3 = dice.next(0, 2 * pi);
  std::vector<Vec2> pts;
  constexpr int kPoints = 72;
  for (int i = 0; i < kPoints; ++i) {
    const float a = 2 * pi * float(i) / float(kPoints);
    const float w = 0.5f * std::sin(a * 3 + p1) + 0.3f * std::sin(a * 5 + p2) + 0.2f * std::sin(a * 9 + p3);
    pts.push_back(c + dir(a) * r * (1 + wobble * w));
  }
  return pts;
}

// A soft shadow of `caster` that stays outside `keep_clear`, so a clear body
// laid on top of it does not look murky in the middle.
void shadow_outside(Image& img, const Shape& caster, const Shape& keep_clear, const art::ShadowStyle& style) {
  glm::ivec2 at;
  const Image layer = art::soft_shadow_layer(caster, style, at);
  for (int ly = std::max(0, -at.y); ly < std::min(layer.height, img.height - at.y); ++ly)
    for (int lx = std::max(0, -at.x); lx < std::min(layer.width, img.width - at.x); ++lx) {
      Color c = layer.get(lx, ly);
      if (c.a <= 0) continue;
      const int x = at.x + lx, y = at.y + ly;
      const float inside = std::clamp(0.5f - keep_clear(Vec2(float(x) + 0.5f, float(y) + 0.5f)), 0.0f, 1.0f);
      c.a *= 1 - 0.9f * inside;
      img.blend(x, y, c);
    }
}

}  // namespace

std::vector<BubbleLook> bubble_looks() {
  return {
      {{-0.34f, 0.38f}, {0.36f, 0.22f}, 0.08f, 1.0f},
      {{-0.24f, 0.46f}, {0.32f, 0.17f}, 0.07f, 0.85f},
      {{-0.42f, 0.26f}, {0.38f, 0.24f}, 0.09f, 1.15f},
      {{-0.30f, 0.32f}, {0.27f, 0.19f}, 0.065f, 0.95f},
      {{-0.16f, 0.42f}, {0.40f, 0.19f}, 0.08f, 1.05f},
  };
}

art::Gradient backdrop_colors() {
  return {rgb(0xDCCDFF), rgb(0x9CC4FA)};
}

void paint_bubble(Image& img, Vec2 c, float r, const BubbleLook& look) {
  const Shape dome = art::circle(c, r);
  // The dome's shadow on the film, a little down and to the right.
  shadow_outside(img, art::circle(c + Vec2(0.07f, -0.12f) * r, r * 0.96f), dome,
                 {{0, 0}, r * 0.22f, 0.26f, art::ink::shadow});
  // The plastic: clear in the middle, thicker and bluer toward the edge.
  art::fill(img, dome,
            art::radial(c + Vec2(-0.1f, 0.12f) * r, r * 1.1f, art::with_alpha(kClear, 0.14f),
                        art::with_alpha(kThick, 0.66f)));
  // The dome's shaded lower right.
  art::fill(img, art::subtract(art::grow(dome, -r * 0.04f), art::circle(c + Vec2(-0.13f, 0.13f) * r, r * 0.92f)),
            art::with_alpha(kShade, 0.26f));
  // The seam where the bubble meets the film.
  art::outline(img, dome, r * 0.05f, art::with_alpha(kSeam, 0.55f), 0);
  // A bright white edge round the upper left, fading round the sides.
  const float reach = look.edge_reach;
  art::fill(img, art::ring(c, r * 0.885f, r * 0.085f), [=](Vec2 p) {
    const float k = glm::dot(glm::normalize(p - c), kLight);
    return art::with_alpha(art::ink::white, 0.92f * smooth(0.55f - 0.55f * reach, 0.95f, k));
  });
  // The faint light thrown back along the lower right.
  art::fill(img, art::ring(c, r * 0.8f, r * 0.05f), [=](Vec2 p) {
    const float k = -glm::dot(glm::normalize(p - c), kLight);
    return art::with_alpha(art::ink::white, 0.38f * smooth(0.45f, 0.95f, k));
  });
  // The inner highlight, lying along the dome's curve, and its sparkle.
  const Vec2 hc = c + look.highlight * r;
  const Vec2 off = look.highlight;
  const float along = std::atan2(off.y, off.x) + pi * 0.5f;
  soft_spot(img, hc, look.highlight_radii * r, along, 0.95f);
  art::fill(img, art::circle(hc + Vec2(-0.2f, 0.12f) * look.highlight_radii * r, look.sparkle * r),
            art::with_alpha(art::ink::white, 1.0f));
  art::fill(img, art::circle(c + Vec2(0.36f, -0.42f) * r, look.sparkle * r * 0.55f),
            art::with_alpha(art::ink::white, 0.6f));
}

void paint_popped(Image& img, Vec2 c, float r, uint32_t seed) {
  Dice dice(seed);
  // The flattened plastic spreads a little and crinkles at its edge.
  const Shape flat = art::polygon(wobbly_ring(c, r * 1.01f, 0.035f, dice));
  art::soft_shadow(img, flat, {{r * 0.02f, -r * 0.05f}, r * 0.1f, 0.12f, art::ink::shadow});
  art::fill(img, flat,
            art::radial(c + Vec2(-0.2f, 0.2f) * r, r * 1.2f, art::with_alpha(rgb(0xE3EBF8), 0.4f),
                        art::with_alpha(kThick, 0.5f)));
  const Shape inside = art::grow(flat, -r * 0.06f);
  // The folds: bent creases from near the middle out to the rim.
  const int folds = 5 + int(dice.next(0, 2.99f));
  const float turn = dice.next(0, 2 * pi);
  for (int k = 0; k < folds; ++k) {
    float a = turn + 2 * pi * float(k) / float(folds) + dice.next(-0.25f, 0.25f);
    Vec2 at = c + dir(a + dice.next(-1.2f, 1.2f)) * r * dice.next(0.05f, 0.22f);
    for (float reach = dice.next(0.38f, 0.5f);; reach += dice.next(0.22f, 0.34f)) {
      a += dice.next(-0.4f, 0.4f);
      const Vec2 to = c + dir(a) * r * std::min(reach, 0.95f);
      fold(img, inside, at, to, r * dice.next(0.07f, 0.1f), dice.next(0.8f, 1.0f));
      if (reach >= 0.95f) break;
      at = to;
    }
  }
  // Small wrinkles across the folds.
  for (int k = 0; k < 6; ++k) {
    const float a = dice.next(0, 2 * pi);
    const Vec2 mid = c + dir(a) * r * dice.next(0.25f, 0.72f);
    const Vec2 half = dir(a + pi * 0.5f + dice.next(-0.5f, 0.5f)) * r * dice.next(0.1f, 0.18f);
    fold(img, inside, mid - half, mid + half, r * 0.05f, 0.7f);
  }
  // The collapsed lip round the edge, lit on its upper left, and the seam.
  art::fill(img, art::subtract(flat, art::shifted(art::grow(flat, -r * 0.09f), Vec2(0.04f, -0.04f) * r)),
            art::with_alpha(art::ink::white, 0.32f));
  art::outline(img, flat, r * 0.05f, art::with_alpha(kSeam, 0.6f), 0);
  // Glints where ridges catch the light.
  for (int k = 0; k < 3; ++k) {
    const Vec2 at = c + dir(dice.next(0.6f, 2.6f)) * r * dice.next(0.25f, 0.7f);
    art::fill(img, art::circle(at, r * dice.next(0.025f, 0.04f)), art::with_alpha(art::ink::white, 0.7f));
  }
}

void paint_film(Image& img, art::Bounds sheet, float corner) {
  const Vec2 half = sheet.size() * 0.5f;
  const Vec2 mid = sheet.center();
  const Shape s = art::rounded_rect(mid, half, corner);
  const float unit = std::min(half.x, half.y);
  art::soft_shadow(img, s, {{0, -unit * 0.03f}, unit * 0.05f, 0.2f, art::ink::shadow});
  art::fill(img, s,
            art::linear(sheet.min + Vec2(0, sheet.size().y), art::with_alpha(art::ink::white, 0.42f), sheet.min + Vec2(sheet.size().x, 0),
                        art::with_alpha(rgb(0xDCE7FA), 0.3f)));
  // The sheen: broad soft diagonal bands of light across the plastic.
  const Vec2 across = glm::normalize(Vec2(1, 0.55f));
  art::fill(img, s, [=](Vec2 p) {
    const float d = glm::dot(p - mid, across) / unit;
    const float band = std::exp(-std::pow((d + 0.55f) / 0.16f, 2.0f)) * 0.2f + std::exp(-std::pow((d + 0.2f) / 0.06f, 2.0f)) * 0.14f +
                       std::exp(-std::pow((d - 0.75f) / 0.12f, 2.0f)) * 0.12f;
    return art::with_alpha(art::ink::white, band);
  });
  // A bright cut edge, and a faint darker line just outside it.
  art::outline(img, s, std::max(2.0f, unit * 0.012f), art::with_alpha(art::ink::white, 0.8f), -unit * 0.01f);
  art::outline(img, s, std::max(1.2f, unit * 0.006f), art::with_alpha(kSeam, 0.45f), unit * 0.004f);
}

void paint_backdrop(Image& img, art::Gradient colors) {
  art::fill_vertical_gradient(img, colors);
  const Vec2 size(float(img.width), float(img.height));
  // A few large, very faint glows, so the gradient does not read as flat paint.
  const Vec2 spots[] = {{0.15f, 0.85f}, {0.9f, 0.62f}, {0.25f, 0.3f}, {0.8f, 0.12f}};
  const float radii[] = {0.42f, 0.3f, 0.36f, 0.28f};
  for (int i = 0; i < 4; ++i) {
    const Vec2 c = spots[i] * size;
    const float rad = radii[i] * size.x;
    art::fill(img, art::circle(c, rad),
              art::radial(c, rad, art::with_alpha(art::ink::white, 0.16f), art::with_alpha(art::ink::white, 0.0f)));
  }
}

int bubble_image_side(int diameter) {
  return diameter + 2 * int(std::ceil(float(diameter) * 0.16f));
}

Image bubble_image(int diameter, const BubbleLook& look) {
  const int side = bubble_image_side(diameter);
  Image img(side, side);
  paint_bubble(img, Vec2(float(side) * 0.5f), float(diameter) * 0.5f, look);
  return img;
}

Image popped_image(int diameter, uint32_t seed) {
  const int side = bubble_image_side(diameter);
  Image img(side, side);
  paint_popped(img, Vec2(float(side) * 0.5f), float(diameter) * 0.5f, seed);
  return img;
}

Image film_image(int width, int height, int pad, float corner) {
  Image img(width + 2 * pad, height + 2 * pad);
  paint_film(img, {Vec2(float(pad)), Vec2(float(pad + width), float(pad + height))}, corner);
  return img;
}

Image air_puff_image(int size) {
  Image img(size, size);
  const Vec2 c(float(size) * 0.5f);
  const float r = float(size) * 0.46f;
  art::fill(img, art::circle(c, r),
            art::radial(c + Vec2(-0.2f, 0.2f) * r, r * 1.1f, art::with_alpha(art::ink::white, 0.95f),
                        art::with_alpha(rgb(0xB7CBEA), 0.75f)));
  art::outline(img, art::circle(c, r), std::max(1.0f, r * 0.12f), art::with_alpha(rgb(0x9DB4DA), 0.6f), -r * 0.06f);
  return img;
}

Image backdrop_image(int width, int height) {
  Image img(width, height);
  paint_backdrop(img);
  return img;
}

void style_air(engine::ParticleSystem& air, engine::TexturePtr puff) {
  air.looping = false;
  air.play_on_awake = false;
  air.rate_over_time = 0;
  air.duration = 0.6f;
  air.simulation_space = engine::SimulationSpace::world;
  air.start_lifetime = {0.3f, 0.6f};
  air.start_speed = {2.6f, 5.2f};
  air.start_size = {0.3f, 0.6f};
  air.drag = 4.5f;
  air.shape.type = engine::ParticleShape::circle;
  air.shape.radius = 0.4f;
  air.shape.radius_thickness = 0.4f;
  air.size_over_lifetime_enabled = true;
  air.size_over_lifetime = engine::Curve::linear(0.7f, 1.3f);
  air.color_over_lifetime_enabled = true;
  air.color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  air.max_particles = 400;
  air.texture = std::move(puff);
}

engine::ClipPtr pop_clip() {
  engine::ClipPtr pop = art::pop_sound({.seed = 11, .variation = 0, .pitch = 1.45f, .volume = 0.8f, .name = "bubble_pop_body"});
  engine::ClipPtr click = art::click_sound({.seed = 4, .variation = 0, .pitch = 1.2f, .volume = 0.6f, .name = "bubble_pop_click"});
  std::vector<float> s = pop->samples();
  for (size_t i = 0; i < click->samples().size() && i < s.size(); ++i) s[i] += click->samples()[i];
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::abs(v));
  if (peak > 0.85f)
    for (float& v : s) v *= 0.85f / peak;
  return engine::AudioClip::from_samples("bubble_pop", pop->sample_rate(), 1, std::move(s));
}

engine::ClipPtr success_clip() {
  return art::chime_sound({.seed = 2, .variation = 0, .pitch = 1.1f, .volume = 0.7f, .name = "bubble_success"});
}

}  // namespace toys::bubble_art

namespace toys {

// A close look at the sheet, offset rows of glossy air bubbles running off
// the tile's edges, two of them popped flat with a puff of air over the
// newest one. Laid out on a 320 grid.
void bubble_art::paint_thumbnail(engine::Image& img) {
  const float s = float(std::min(img.width, img.height)) / 320.0f;
  auto P = [s](float x, float y) { return art::Vec2(x * s, y * s); };

  // A deeper blue than the scene's, so the clear plastic reads on a small tile.
  bubble_art::paint_backdrop(img, {engine::rgb(0x9ED8FF), engine::rgb(0x5C9EF0)});
  // The film's sheen: two soft diagonal bands of light.
  const art::Vec2 across = glm::normalize(art::Vec2(1, 0.6f));
  art::fill(img, art::rounded_rect(P(160, 160), P(170, 170), 0), [=](art::Vec2 p) {
    const float d = glm::dot(p - P(160, 160), across) / s;
    const float band = 0.22f * std::exp(-std::pow((d + 70) / 26, 2.0f)) + 0.14f * std::exp(-std::pow((d - 95) / 14, 2.0f));
    return art::with_alpha(art::ink::white, band);
  });

  const std::vector<bubble_art::BubbleLook> looks = bubble_art::bubble_looks();
  constexpr float r = 42, pitch = 104, row_pitch = 90;
  int n = 0;
  for (int row = 0; row < 4; ++row) {
    const float y = 296 - float(row) * row_pitch;
    const float x0 = row % 2 == 0 ? 8 : 8 + pitch * 0.5f;
    for (float x = x0 - pitch; x < 320 + pitch; x += pitch, ++n) {
      const bool popped = (row == 1 && x > 150 && x < 220) || (row == 2 && x > 100 && x < 150);
      if (popped)
        bubble_art::paint_popped(img, P(x, y), r * s, uint32_t(n));
      else
        bubble_art::paint_bubble(img, P(x, y), r * s, looks[size_t(n) % looks.size()]);
    }
  }
  // The air of the newest pop.
  const art::Vec2 puff = P(164, 206);
  const art::Vec2 offsets[] = {{-52, 18}, {-40, -30}, {48, 26}, {56, -12}, {8, 50}, {-10, -52}, {30, -44}};
  const float sizes[] = {9, 7, 8, 6, 7, 5, 6};
  for (int i = 0; i < 7; ++i)
    art::fill(img, art::circle(puff + offsets[i] * s, sizes[i] * s),
              art::radial(puff + offsets[i] * s, sizes[i] * s, art::with_alpha(art::ink::white, 0.95f),
                          art::with_alpha(art::ink::white, 0.0f)));
}

}  // namespace toys
