/*
 * Makes the pens' meshes, pictures and sounds in code. The meshes are mostly outlines spun round
 * an axis, while the pictures are layered fills in which later parts cover earlier ones. The
 * sprite getters pass a name and a painting function to scene::painted, and the flat pen serves
 * both the cards and the thumbnail. The design table and the sound set are function statics, made
 * on first use and then handed out by reference; the mesh functions build a new mesh on each call.
 */
#include "toys/mechanical/click_pens_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "art/canvas.h"
#include "art/flat_meshes.h"
#include "art/meshes.h"
#include "art/palette.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "toys/common/scene_objects.h"

namespace toys::pen_art {

namespace {

using engine::rgb;
using Vec2 = glm::vec2;
constexpr float pi = std::numbers::pi_v<float>;

// Each profile point is a radius and a height along y, listed from the low end up. The profiles
// here start and finish at radius 0, which closes both ends with a cap.
std::shared_ptr<engine::MeshData> shared_lathe(const std::vector<Vec2>& profile, int segments = 40) {
  return art::shared(art::lathe(profile, segments));
}

}  // namespace

// The position in this list is the design number that card_picture and the scene's pens use, so
// reordering it changes both, and the thumbnail draws entry 0. Lime and Galaxy pass false for
// metal_clip, which gives them a clip in the button's colour.
const std::vector<PenDesign>& designs() {
  static const std::vector<PenDesign> list = {
      {"Ocean", rgb(0x38B6FF), rgb(0x28406E), rgb(0xE9EEF6), rgb(0x2F6BFF)},
      {"Bubblegum", rgb(0xFF5A7A), rgb(0x6E2A4A), rgb(0xFFE14D), rgb(0xE8336A)},
      {"Lime", rgb(0x4CD97B), rgb(0x2E5A45), rgb(0xFFFFFF), rgb(0x1E9E52), false},
      {"Sunset", rgb(0xFFB340), rgb(0x6B3E1E), rgb(0xFF5A7A), rgb(0xE0601B)},
      {"Galaxy", rgb(0x8A6CFF), rgb(0x2E2458), rgb(0x4CD97B), rgb(0x7A3CFF), false},
  };
  return list;
}

// --- Meshes ---

std::shared_ptr<engine::MeshData> barrel_mesh() {
  // The front cone narrows to the tip's mouth; the body runs to the collar.
  return shared_lathe({{0.0f, kBarrelFront},
                       {0.11f, kBarrelFront},
                       {0.2f, kBarrelFront + 0.35f},
                       {0.36f, kBarrelFront + 1.0f},
                       {0.4f, kBarrelFront + 1.3f},
                       {0.42f, kBarrelBack - 0.45f},
                       {0.4f, kBarrelBack - 0.32f},
                       {0.0f, kBarrelBack - 0.32f}});
}

std::shared_ptr<engine::MeshData> grip_mesh() {
  // A rubber sleeve with rounded rings.
  std::vector<Vec2> p{{0.0f, -3.0f}, {0.41f, -3.0f}};
  // Each ring is 0.27 tall and ends where the next begins. The seventh ends at -2.95 + 7 * 0.27 =
  // -1.06, just short of the cap at -1.0; an eighth would reach -0.79 and fold the outline back on
  // itself.
  for (int i = 0; i < 7; ++i) {
    const float y = -2.95f + float(i) * 0.27f;
    p.push_back({0.46f, y + 0.06f});
    p.push_back({0.475f, y + 0.135f});
    p.push_back({0.46f, y + 0.21f});
    p.push_back({0.445f, y + 0.27f});
  }
  p.push_back({0.41f, -1.0f});
  p.push_back({0.0f, -1.0f});
  return shared_lathe(p);
}

// Starts at 4.15 while the barrel ends at 4.18, and is wider than the barrel there, so the two
// overlap and leave no gap at the joint.
std::shared_ptr<engine::MeshData> collar_mesh() {
  return shared_lathe({{0.0f, kBarrelBack - 0.35f},
                       {0.43f, kBarrelBack - 0.35f},
                       {0.44f, kBarrelBack - 0.05f},
                       {0.3f, kBarrelBack},
                       {0.0f, kBarrelBack}});
}

// The cap rises 0.45 above the mesh's origin. With the origin at kTopMin = 4.45 it reaches 4.9, so
// a pressed button still stands 0.4 proud of the collar's back face at 4.5.
std::shared_ptr<engine::MeshData> button_mesh() {
  return shared_lathe({{0.0f, -0.3f}, {0.24f, -0.3f}, {0.25f, 0.28f}, {0.2f, 0.42f}, {0.0f, 0.45f}}, 32);
}

// With the origin at kNibMax the point lies at -4.2 - 0.7 = -4.9, which is 0.6 past the barrel's
// mouth at -4.3; at kNibMin it lies at -4.2, hidden 0.1 inside. The widest radius, 0.1, stays
// under the mouth's 0.11, so a change to one needs a look at the other.
std::shared_ptr<engine::MeshData> nib_mesh() {
  return shared_lathe({{0.0f, -kNibLength},
                       {0.045f, -kNibLength + 0.03f},
                       {0.075f, -kNibLength + 0.2f},
                       {0.1f, -0.1f},
                       {0.1f, 0.4f},
                       {0.0f, 0.4f}},
                      24);
}

// The long side already lies on z, so unlike the lathed parts the clip needs no turn when it is
// placed on the pen.
std::shared_ptr<engine::MeshData> clip_mesh() {
  engine::MeshData m = art::rounded_box({0.2f, 0.09f, 3.3f}, 0.04f, 3);
  return art::shared(std::move(m));
}

// --- Pictures ---

namespace {

// Positions are fractions of the width and height, so the same layout serves the tall background
// and the thumbnail. Only the thickness of the rules, margin and rim is in pixels, and it does not
// scale. Image y grows upwards: the binding sits at 0.9 of the height.
engine::Image notepad(int w, int h) {
  engine::Image img(w, h);
  const float W = float(w), H = float(h);
  // The desk round the pad, then the pad's paper with its rule lines, a red
  // margin and the binding along the top.
  art::fill_vertical_gradient(img, {rgb(0xCFE3FF), rgb(0xEAF4FF)});
  const art::Shape pad = art::rounded_rect({W * 0.5f, H * 0.47f}, {W * 0.44f, H * 0.44f}, W * 0.04f);
  art::soft_shadow(img, pad, {{W * 0.01f, -H * 0.012f}, W * 0.03f, 0.3f, art::ink::shadow});
  art::fill(img, pad, art::vertical(0, rgb(0xFFF7E8), H, rgb(0xFFFCF4)));
  const float line_gap = H * 0.036f;
  // Starts at 0.06 H and steps by 0.036 H, giving 22 rules with the last near 0.816 H, clear of
  // the binding, whose lower edge is at 0.865 H.
  for (float y = H * 0.06f; y < H * 0.84f; y += line_gap)
    art::fill(img, art::rounded_rect({W * 0.5f, y}, {W * 0.43f, 0.9f}, 0.5f), art::with_alpha(rgb(0x8FB8E8), 0.7f));
  art::fill(img, art::rounded_rect({W * 0.2f, H * 0.47f}, {1.1f, H * 0.43f}, 0.5f),
            art::with_alpha(rgb(0xFF7A8E), 0.75f));
  art::inner_rim(img, pad, 2, art::with_alpha(rgb(0xE4D6BE), 0.9f));
  // Spans 0.865 H to 0.935 H and so hides the pad's upper edge at 0.91 H; it must be filled after
  // the pad and its rim.
  const art::Shape band = art::rounded_rect({W * 0.5f, H * 0.9f}, {W * 0.45f, H * 0.035f}, W * 0.02f);
  art::fill(img, band, art::vertical(H * 0.865f, rgb(0x5E4AB8), H * 0.935f, rgb(0x8A6CFF)));
  // The centres run from 0.13 W to 0.13 + 10 * 0.074 = 0.87 W, which keeps the row even about the
  // middle. Another count needs a new start or step.
  for (int i = 0; i < 11; ++i) {
    const Vec2 c{W * (0.13f + 0.074f * float(i)), H * 0.9f};
    const art::Shape ring = art::ring(c, W * 0.018f, W * 0.007f);
    art::fill(img, ring, art::linear(c + Vec2(-4, 4), rgb(0xF4F7FC), c + Vec2(4, -4), rgb(0x8D97AE)));
  }
  return img;
}

// The capsule is kept thin to leave room for the blur. At a height of 48 its radius is 8.64,
// leaving about 15.4 pixels above and below for a blur of 7.68.
engine::Image long_shadow(int w, int h) {
  engine::Image img(w, h);
  const art::Shape s =
      art::capsule({float(h) * 0.5f, float(h) * 0.5f}, {float(w) - float(h) * 0.5f, float(h) * 0.5f}, float(h) * 0.18f);
  art::soft_shadow(img, s, {{0, 0}, float(h) * 0.16f, 0.34f, art::ink::shadow});
  return img;
}

// White throughout, with alpha falling from 1 at the centre to 0.2 at the radius c, so the points
// are fainter than the core.
engine::Image sparkle(int size) {
  engine::Image img(size, size);
  const float c = float(size) * 0.5f;
  art::fill(img, art::star({c, c}, c * 0.95f, c * 0.16f, 4, 90, 1),
            art::radial({c, c}, c, engine::Color(1), engine::Color(1, 1, 1, 0.2f)));
  return img;
}

}  // namespace

// The parts are placed by their share of the length, from 0 at back to 1 at front, so the pen can
// be drawn at any angle and size. The two ends must differ, since normalising a zero vector gives
// no usable axis. With tip_out false the drawing stops at the cone's mouth, 0.95.
void draw_flat_pen(engine::Image& img, const PenDesign& d, Vec2 back, Vec2 front, float width, bool tip_out) {
  const Vec2 axis = glm::normalize(front - back);
  const float len = glm::length(front - back);
  const auto at = [&](float t) { return back + axis * (len * t); };
  const float r = width * 0.5f;
  const art::Tone barrel = art::tone_of(d.barrel);
  const art::Tone grip = art::tone_of(d.grip);
  const art::Tone button = art::tone_of(d.button);
  // A unit vector across the pen, so side * r reaches from the axis to the barrel's edge.
  const Vec2 side{-axis.y, axis.x};
  const Vec2 light = back + side * r;  // lit from the upper left
  // Shadow, button, body, grip, cone, tip.
  art::soft_shadow(img, art::capsule(at(0.02f), at(0.98f), r),
                   {{width * 0.25f, -width * 0.35f}, width * 0.5f, 0.3f, art::ink::shadow});
  const art::Shape btn = art::capsule(at(-0.02f), at(0.06f), r * 0.58f);
  art::fill(img, btn, art::linear(at(0.02f) + side * r, button.highlight, at(0.02f) - side * r, button.rim));
  const art::Shape body = art::capsule(at(0.06f), at(0.72f), r);
  art::fill(img, body, art::linear(light, barrel.highlight, back - side * r, barrel.rim));
  art::gloss(img, body, {0.5f, 0.12f, true});
  const art::Shape collar = art::capsule(at(0.06f), at(0.1f), r * 1.02f);
  art::fill(img, collar, art::linear(light, rgb(0xF4F7FC), back - side * r, rgb(0x8D97AE)));
  const art::Shape rubber = art::capsule(at(0.62f), at(0.84f), r * 1.05f);
  art::fill(img, rubber, art::linear(at(0.7f) + side * r, grip.highlight, at(0.7f) - side * r, grip.rim));
  // Six grooves from 0.64 to 0.815, all within the rubber's 0.62 to 0.84.
  for (int i = 0; i < 6; ++i)
    art::fill(img,
              art::capsule(at(0.64f + 0.035f * float(i)) + side * r, at(0.64f + 0.035f * float(i)) - side * r,
                           width * 0.035f),
              art::with_alpha(grip.rim, 0.8f));
  // Narrows from the full radius to 0.3 of it. The tip starts at 0.2 of the radius, so it looks as
  // if it comes out of the cone's mouth, and it ends exactly on front.
  const art::Shape cone = art::polygon(
      {at(0.84f) + side * r, at(0.84f) - side * r, at(0.95f) - side * (r * 0.3f), at(0.95f) + side * (r * 0.3f)});
  art::fill(img, cone, art::linear(at(0.88f) + side * r, barrel.highlight, at(0.88f) - side * r, barrel.rim));
  if (tip_out) {
    const art::Shape tip = art::polygon({at(0.95f) + side * (r * 0.2f), at(0.95f) - side * (r * 0.2f), at(1.0f)});
    art::fill(img, tip, art::linear(at(0.97f) + side * r, rgb(0xFFE9A8), at(0.97f) - side * r, rgb(0xB08A3A)));
  }
  // The clip along the body.
  const Vec2 off = side * (r * 0.55f);
  // Its centre line is 0.55 r off the axis and its own radius is 0.2 r, so it covers 0.35 r to
  // 0.75 r and stays inside the barrel's outline.
  const art::Shape clip = art::capsule(at(0.08f) + off, at(0.42f) + off, width * 0.1f);
  const Color clip_color = d.metal_clip ? rgb(0xDDE3EE) : d.button;
  art::fill(img, clip,
            art::linear(at(0.2f) + off + side * 3.0f, art::lighten(clip_color, 0.3f), at(0.2f) + off - side * 3.0f,
                        art::darken(clip_color, 0.3f)));
  art::outline(img, art::unite(body, cone), 1.5f, art::with_alpha(barrel.rim, 0.8f));
}

engine::SpritePtr notepad_sprite(engine::Engine& e) {
  // 10.7 x 17 units at 30 px each.
  return scene::painted(
      e, "pens notepad", [] { return notepad(321, 510); }, 30);
}

engine::SpritePtr shadow_sprite(engine::Engine& e) {
  return scene::painted(
      e, "pens shadow", [] { return long_shadow(256, 48); }, 256);
}

// The design number is used as an index without a check, so it must lie within designs(). It is
// also part of the picture's name, which keeps the cards' names distinct.
engine::SpritePtr card_picture(engine::Engine& e, int design) {
  return scene::painted(e, "pens card " + std::to_string(design), [design] {
    engine::Image img(128, 128);
    draw_flat_pen(img, designs()[size_t(design)], {96, 108}, {32, 14}, 22, true);
    return img;
  });
}

engine::SpritePtr card_face(engine::Engine& e) {
  return scene::painted(e, "pens card face", [] { return art::card_image(150, 150, 30, rgb(0xFFFCF4)); });
}

engine::TexturePtr sparkle_texture(engine::Engine& e) {
  return scene::painted(e, "pens sparkle", [] { return sparkle(64); })->texture;
}

// The loop and the pen are placed by the width alone, so the layout suits a square picture.
void paint_thumbnail(engine::Image& img) {
  const float n = float(img.width);
  img = notepad(img.width, img.height);
  // A scribbled loop in blue ink, then the pen writing it.
  const Vec2 centre{n * 0.42f, n * 0.36f};
  Vec2 last = centre + Vec2(n * 0.2f, 0);
  // Two turns in 90 short strokes. The sideways radius shrinks from 0.2 n to about 0.05 n while
  // the centre climbs about 0.126 n, which makes a closing, rising coil instead of one ellipse
  // drawn twice.
  for (int i = 1; i <= 90; ++i) {
    const float a = float(i) / 90.0f * 4 * pi;
    const Vec2 p = centre + Vec2(std::cos(a) * n * (0.2f - 0.012f * a), std::sin(a) * n * 0.09f + a * n * 0.01f);
    art::fill(img, art::capsule(last, p, n * 0.008f), rgb(0x2F6BFF));
    last = p;
  }
  // After the loop, last is the end of the ink, and passing it as front puts the pen's point
  // there.
  draw_flat_pen(img, designs()[0], {n * 0.86f, n * 0.9f}, last, n * 0.11f, true);
  // Sets alpha to 1 across the whole picture, whatever the fills left behind, so nothing shows
  // through it.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      engine::Color c = img.get(x, y);
      c.a = 1;
      img.set(x, y, c);
    }
}

// --- Sounds ---

namespace {

constexpr int rate = art::sound_rate;

// Adds b to a copy of a's samples and scales the sum to a peak of 0.85. Because of that scaling
// b_gain sets only the balance between the two, not the final loudness. The samples are added one
// to one with no resampling, so both clips must be mono at the shared rate.
engine::ClipPtr mixed(const char* name, const engine::ClipPtr& a, const engine::ClipPtr& b, float b_gain) {
  std::vector<float> s = a->samples();
  const auto& w = b->samples();
  // Pads with silence when b is longer, so its tail is kept and the loop below stays within s.
  if (w.size() > s.size()) s.resize(w.size(), 0.0f);
  for (size_t i = 0; i < w.size(); ++i) s[i] += w[i] * b_gain;
  // The tiny starting peak avoids a division by zero when all samples are silent.
  float top = 1e-6f;
  for (float v : s) top = std::max(top, std::abs(v));
  for (float& v : s) v *= 0.85f / top;
  return engine::AudioClip::from_samples(name, rate, 1, std::move(s));
}

// Paper under a ballpoint: noise through a band, rising and falling with the
// strokes, made of whole cycles so the loop has no seam.
engine::ClipPtr writing_loop() {
  // The stroke waves below run at 4 and 3 cycles a second, so another length must still hold whole
  // cycles of both.
  const int n = rate;  // one second
  std::vector<float> s(static_cast<size_t>(n));
  // The fixed seed makes the scratch the same on each run of a build.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> white(-1, 1);
  float lp = 0, hp = 0, prev = 0;
  // Two passes so the filters are settled when the kept pass begins.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      const float t = float(i) / float(n);
      const float x = white(rng);
      // A low-pass takes off the harsh top, then a high-pass removes the rumble. The high-pass
      // works on the change in lp, so prev may be updated only after hp.
      lp += (x - lp) * 0.35f;
      hp = 0.92f * (hp + lp - prev);
      prev = lp;
      // The product of the sines lies within -1 to 1, so the gain stays between 0.1 and 1.0 and
      // the scratch never drops out between strokes.
      const float strokes = 0.55f + 0.45f * std::sin(2 * pi * 4 * t) * std::sin(2 * pi * 3 * t + 1.0f);
      if (pass == 1) s[size_t(i)] = hp * strokes;
    }
  float top = 1e-6f;
  for (float v : s) top = std::max(top, std::abs(v));
  for (float& v : s) v *= 0.6f / top;
  return engine::AudioClip::from_samples("pen_writing", rate, 1, std::move(s));
}

}  // namespace

// The values fill the struct by position, so they must keep the order of its fields: click on,
// click off, writing.
const Sounds& sounds() {
  static const Sounds made{
      mixed("pen_click_on",
            art::click_sound({.seed = 3, .variation = 0, .pitch = 0.8f, .volume = 0.8f, .name = "pen_snap_on"}),
            art::thud_sound({.seed = 4, .variation = 0, .pitch = 2.4f, .volume = 0.5f, .name = "pen_body"}), 0.45f),
      mixed("pen_click_off",
            art::click_sound({.seed = 5, .variation = 0, .pitch = 1.25f, .volume = 0.8f, .name = "pen_snap_off"}),
            art::crack_sound({.seed = 6, .variation = 0, .pitch = 2.0f, .volume = 0.3f, .name = "pen_tick"}), 0.2f),
      writing_loop()};
  return made;
}

}  // namespace toys::pen_art
