/*
 * Draws the fence toy's pictures in code and sets up its dust and sounds. Each image function
 * makes a new picture of the asked size, with y running up from the bottom row. Bare and painted
 * sections share one routine and one set of shapes, so the paint lies exactly over the wood. Sky,
 * meadow and ground meet at their left and right edges, as sideways scrolling needs: their waves
 * run whole cycles across the width, their noise is blended over the seam, and clouds and daisies
 * are repeated one width away. The thumbnail is composed from these same pictures.
 */
#include "toys/clean/fence_painting_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/grain.h"
#include "art/sounds.h"
#include "engine/render/particle_system.h"

namespace toys::fence_art {

namespace {

using art::Color;
using art::Image;
using art::Shape;
using art::Vec2;
using engine::rgb;

constexpr float kTau = 2 * std::numbers::pi_v<float>;

// Smooth step from 0 at e0 to 1 at e1. The edges may be given in falling order, which the hills
// and grass use to fade out upward: ramp(100, 98, 99) has t = 0.5 and returns 0.5. Equal edges
// would divide by zero.
float ramp(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

Color toned(Color c, float k) {
  return k >= 0 ? art::lighten(c, k) : art::darken(c, -k);
}

// Noise that repeats every `period` pixels across: two samples blended over the seam.
float wrapped_noise(Vec2 p, float period, float scale, uint32_t seed) {
  const float x = std::fmod(p.x, period);
  // At x = 0 only the first sample counts; near x = period the second takes over, and its own x is
  // then near 0, so both edges show the same noise. With period 512 and x 384, the mix is a
  // quarter of the sample at 384 and three quarters of the one at -128.
  const float t = x / period;
  const float a = art::fbm(Vec2(x, p.y) * scale, 3, seed);
  const float b = art::fbm(Vec2(x - period, p.y) * scale, 3, seed);
  return a * (1 - t) + b * t;
}

// The section's shape: six pointed pickets over two rails.
struct Pickets {
  float w, h;
  [[nodiscard]] Shape pickets() const {
    // A board fills 0.14 to 0.86 of its slot: at width 600 the pitch is 100 and the first board
    // runs from 14 to 86. paint_section shades by these same fractions, so a change here must be
    // made there too.
    const float pitch = w / 6.0f, half = pitch * 0.36f;
    Shape all;
    for (int i = 0; i < 6; ++i) {
      const float cx = (float(i) + 0.5f) * pitch;
      const Shape board = art::polygon({{cx - half, h * 0.02f},
                                        {cx + half, h * 0.02f},
                                        {cx + half, h * 0.86f},
                                        {cx, h * 0.97f},
                                        {cx - half, h * 0.86f}});
      all = i == 0 ? board : art::unite(all, board);
    }
    return all;
  }
  [[nodiscard]] Shape rails() const {
    // The rails reach 2 pixels past both sides, which cuts off their rounded ends and lets
    // neighbouring sections join without a notch.
    return art::unite(art::rounded_rect({w * 0.5f, h * 0.26f}, {w * 0.5f + 2, h * 0.035f}, 2),
                      art::rounded_rect({w * 0.5f, h * 0.67f}, {w * 0.5f + 2, h * 0.035f}, 2));
  }
};

// Wood or paint over a picket shape, with light from the upper left and a darker right side.
void paint_section(Image& img, bool painted) {
  // The shapes don't depend on `painted`; only colours and surface detail do.
  const Pickets f{float(img.width), float(img.height)};
  const art::Tone pink = art::tone(art::Candy::pink);
  const Color rail = painted ? pink.rim : rgb(0xC99C68);
  const Shape rails = f.rails();
  const Shape pickets = f.pickets();
  art::fill(img, rails, [&](Vec2 p) {
    // The noise changes slowly along x and quickly along y, so the rail's grain runs lengthwise.
    // The pickets swap the two rates to get upright grain.
    const float g = art::value_noise(Vec2(p.x * 0.05f, p.y * 0.4f), 101);
    return toned(rail, (g - 0.5f) * (painted ? 0.06f : 0.2f));
  });
  // The pickets' shadow on the rails.
  art::fill(img, art::intersect(rails, art::shifted(pickets, {5, -3})), art::with_alpha(art::ink::shadow, 0.25f));
  const float pitch = f.w / 6.0f;
  art::fill(img, pickets, [&](Vec2 p) {
    const float in = std::fmod(p.x, pitch) / pitch;  // 0.14..0.86 across a picket
    // Rescales the board to 0..1: 0.14 becomes 0, 0.5 stays 0.5 and 0.86 becomes 1. The gloss and
    // the edge shading below are placed on this scale.
    const float across = (in - 0.14f) / 0.72f;
    Color c;
    if (painted) {
      c = pink.base;
      // Lap marks of the roller and the fine stipple of its nap.
      const float lap = art::value_noise(Vec2(p.x * 0.02f, p.y * 0.004f), 103);
      const float nap = art::value_noise(p * 0.6f, 105);
      c = toned(c, (lap - 0.5f) * 0.12f + (nap - 0.5f) * 0.06f);
      // Wet gloss: a bright streak down the lit side of each picket.
      const float streak = std::exp(-std::pow((across - 0.28f) / 0.07f, 2.0f));
      c = art::mix(c, art::lighten(pink.highlight, 0.35f), streak * (0.55f + 0.2f * lap));
    } else {
      c = rgb(0xEFD2A4);
      // The picket's index goes into the seed, so grain doesn't run on from one board to the next:
      // at pitch 100, x 250 is picket 2 and uses seed 109.
      const float grain = art::value_noise(Vec2(p.x * 0.35f, p.y * 0.025f), uint32_t(107 + int(p.x / pitch)));
      const float fine = art::value_noise(Vec2(p.x * 1.2f, p.y * 0.06f), 109);
      c = toned(c, (grain - 0.5f) * 0.28f + (fine - 0.5f) * 0.1f);
    }
    // Rounded edges: lit on the left, shaded on the right.
    c = toned(c, across < 0.12f ? 0.12f * (1 - across / 0.12f) : 0.0f);
    // At 0.9 across, this darkens by 0.11, and by 0.22 at the right edge. From 0.12 to 0.8 both
    // edge amounts are zero and the board keeps its plain tone.
    c = toned(c, across > 0.8f ? -0.22f * (across - 0.8f) / 0.2f : 0.0f);
    return c;
  });
  art::outline(img, pickets, 1.5f, art::with_alpha(painted ? pink.rim : rgb(0xB98C5C), 0.8f), -0.75f);
  // Nail heads where the pickets meet the rails.
  for (int i = 0; i < 6; ++i)
    for (float ry : {0.26f, 0.67f}) {
      // The nail heights repeat the rail centres from Pickets::rails and must move with them.
      const Vec2 c((float(i) + 0.5f) * pitch, f.h * ry);
      art::fill(img, art::circle(c, 2.2f), painted ? pink.rim : rgb(0x8A7A6E));
    }
}

void draw_cloud(Image& img, Vec2 c, float r) {
  // The lobes are united into one shape before filling, so a single gradient runs over the whole
  // cloud and no lobe's edge shows inside it. The cloud reaches about 1.8 r to the left and 1.9 r
  // to the right.
  const Shape cloud =
      art::unite(art::unite(art::circle(c, r), art::circle(c + Vec2(-r * 1.1f, -r * 0.3f), r * 0.7f)),
                 art::unite(art::circle(c + Vec2(r * 1.15f, -r * 0.25f), r * 0.75f),
                            art::rounded_rect(c + Vec2(0, -r * 0.55f), {r * 1.7f, r * 0.4f}, r * 0.4f)));
  art::fill(img, cloud, art::vertical(c.y - r, rgb(0xE2EEFA), c.y + r, art::ink::white));
}

}  // namespace

Image sky_image(int width, int height) {
  Image img(width, height);
  const float w = float(width), h = float(height);
  art::fill_vertical_gradient(img, {rgb(0x8FD0FF), rgb(0xE9F7FF)});
  // Each cloud is also drawn one width to either side, so a part cut off at one edge comes in at
  // the other. At 1000 by 2000 the cloud centred on 850 reaches 1078, and its copy centred on -150
  // fills the first 78 pixels.
  for (float cx : {0.15f, 0.55f, 0.85f})
    for (float shift : {-w, 0.0f, w})
      draw_cloud(img, Vec2(cx * w + shift, h * (0.7f + 0.15f * std::sin(cx * 9))), h * 0.06f);
  // Far hills, then nearer ones, each a sum of waves that repeat across the picture.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float u = float(x) / w;
      // The ridge stays between 0.285 and 0.435 of the height. The factors 2 and 5 must stay whole
      // numbers, or the ridge would jump at the seam; the phase offsets are free.
      const float far = h * (0.36f + 0.05f * std::sin(kTau * 2 * u) + 0.025f * std::sin(kTau * 5 * u + 1.3f));
      const float near = h * (0.24f + 0.045f * std::sin(kTau * 3 * u + 2.1f) + 0.02f * std::sin(kTau * 7 * u + 0.4f));
      const float fy = float(y) + 0.5f;
      if (fy < far)
        img.blend(x, y, art::with_alpha(art::mix(rgb(0x9FD9A8), rgb(0xB9E3C9), fy / far), ramp(far, far - 2, fy)));
      // Blended after the far hills, so the near ridge covers them where the two overlap.
      if (fy < near) {
        const float n = wrapped_noise(Vec2(float(x), fy), w, 0.04f, 111);
        img.blend(x, y,
                  art::with_alpha(toned(art::mix(rgb(0x5DBE63), rgb(0x7ED07A), fy / near), (n - 0.5f) * 0.2f),
                                  ramp(near, near - 2, fy)));
      }
    }
  return img;
}

Image meadow_image(int width, int height) {
  Image img(width, height);
  const float w = float(width), h = float(height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      const float n = wrapped_noise(p, w, 0.08f, 113);
      // The grass line stays between 0.78 and 0.94 of the height. The product of the two sines
      // makes its bumps uneven while still repeating over the width.
      const float top = h * (0.86f + 0.08f * std::sin(kTau * 11 * p.x / w) * std::sin(kTau * 3 * p.x / w));
      if (p.y > top) continue;
      img.set(x, y,
              art::with_alpha(toned(art::mix(rgb(0x4FB45A), rgb(0x74CC6A), p.y / h), (n - 0.5f) * 0.25f),
                              ramp(top, top - 1.5f, p.y)));
    }
  return img;
}

Image ground_image(int width, int height) {
  Image img(width, height);
  const float w = float(width), h = float(height);
  // The fringe is a fixed 26 pixels, whatever the height. Tips rise at most 22 above it, so the
  // tallest blade ends 4 pixels below the top edge.
  const float fringe = h - 26;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      // Blades standing up along the top: a comb of tips whose heights wander.
      const float u = p.x / w;
      // The absolute value doubles the 90 cycles into 180 blades. Tips stand where comb is 0;
      // cubing it below keeps the blades broad and the gaps narrow, as at comb 0.5 a blade still
      // has 0.875 of its height.
      const float comb = std::abs(std::sin(kTau * 90 * u));
      const float tall = 0.5f + 0.5f * std::sin(kTau * 7 * u + 0.7f) * std::sin(kTau * 13 * u);
      const float top = fringe + (4 + 18 * tall) * (1 - comb * comb * comb);
      if (p.y > top) continue;
      const float n = wrapped_noise(p, w, 0.05f, 117);
      // The noise shifts the phase of the stripes, so they waver instead of standing as straight
      // bars. Both parts repeat over the width, so the stripes do too.
      const float blades = 0.5f + 0.5f * std::sin(kTau * 90 * u + (n - 0.5f) * 8);
      Color c = art::mix(rgb(0x3E9E48), rgb(0x62C25C), ramp(0, fringe, p.y));
      c = toned(c, (n - 0.5f) * 0.25f + (blades - 0.5f) * 0.08f);
      img.set(x, y, art::with_alpha(c, ramp(top, top - 1.5f, p.y)));
    }
  // A few daisies, repeated across the seam.
  for (int i = 0; i < 9; ++i) {
    // The positions are hashed from the index with a fixed seed, so every call places the daisies
    // alike. At height 200 the fringe starts at 174 and their centres lie between 30 and 144,
    // below the blades.
    const float x = art::hash01(i, 0, 119) * w, y = 30 + art::hash01(i, 1, 119) * (fringe - 60);
    for (float shift : {-w, 0.0f, w}) {
      const Vec2 c(x + shift, y);
      art::fill(img, art::star(c, 7, 3.5f, 6, 90, 1.5f), rgb(0xFFFDF5));
      art::fill(img, art::circle(c, 2.5f), rgb(0xFFC93C));
    }
  }
  return img;
}

Image bush_image(int size, int kind) {
  Image img(size, size);
  const float s = float(size);
  // Only the parity of kind matters: even kinds get the darker, bluer green, odd ones the lighter.
  const Color leaf = kind % 2 == 0 ? rgb(0x3F9E4E) : rgb(0x58B04F);
  const Vec2 lobes[] = {{0.5f, 0.55f}, {0.3f, 0.42f}, {0.7f, 0.42f}, {0.4f, 0.7f}, {0.62f, 0.68f}};
  Shape bush = art::circle(lobes[0] * s, s * 0.26f);
  // Odd lobes are a little larger: at size 100 the radii are 26 for the first, then 21, 18, 21 and
  // 18.
  for (int i = 1; i < 5; ++i) bush = art::unite(bush, art::circle(lobes[i] * s, s * (0.18f + 0.03f * float(i % 2))));
  // The trunk goes first, because its top at 0.30 of the size has to tuck under the main lobe,
  // whose lowest point is at 0.29.
  art::fill(img, art::rounded_rect({s * 0.5f, s * 0.16f}, {s * 0.035f, s * 0.14f}, s * 0.02f), rgb(0x8A5E3C));
  art::fill(img, bush,
            art::radial(Vec2(0.38f, 0.7f) * s, s * 0.6f, art::lighten(leaf, 0.25f), art::darken(leaf, 0.25f)));
  art::inner_rim(img, bush, s * 0.03f, art::with_alpha(art::darken(leaf, 0.35f), 0.5f));
  return img;
}

Image bare_section_image(int width, int height) {
  Image img(width, height);
  paint_section(img, false);
  return img;
}

// Needs the same size as the bare picture it covers, since the board and rail positions scale with
// width and height.
Image painted_section_image(int width, int height) {
  Image img(width, height);
  paint_section(img, true);
  return img;
}

Image roller_head_image(int width, int height, int frame, int frames) {
  Image img(width, height);
  const float w = float(width), h = float(height);
  const art::Tone pink = art::tone(art::Candy::pink);
  const Shape nap = art::rounded_rect({w * 0.5f, h * 0.5f}, {w * 0.46f, h * 0.4f}, h * 0.22f);
  art::soft_shadow(img, nap, {{3, -4}, 5, 0.28f, art::ink::shadow});
  // Frames run from 0 to frames - 1: with three, the phases are 0, 1/3 and 2/3, and a phase of 1
  // would give the bands of 0 again, so they loop without a jump. A count of zero is treated as
  // one to avoid dividing by zero.
  const float phase = float(frame) / float(std::max(frames, 1));
  art::fill(img, nap, [&](Vec2 p) {
    const float v = (p.y - h * 0.1f) / (h * 0.8f);  // 0 bottom .. 1 top of the cylinder
    // Zero at the bottom and top edges and 1 halfway up, which shades the flat shape as a
    // cylinder.
    const float round = std::sin(std::clamp(v, 0.0f, 1.0f) * std::numbers::pi_v<float>);
    // Bands across the nap that travel with the turn.
    const float band = 0.5f + 0.5f * std::sin(kTau * (v * 3 + phase));
    const float fuzz = art::value_noise(Vec2(p.x * 0.5f, p.y * 0.5f + phase * 20), 121);
    Color c = art::mix(pink.rim, pink.highlight, round * 0.85f);
    return toned(c, (band - 0.5f) * 0.12f + (fuzz - 0.5f) * 0.14f);
  });
  // Wet paint shining along the top of the roller.
  art::fill(img, art::rounded_rect({w * 0.46f, h * 0.68f}, {w * 0.36f, h * 0.05f}, h * 0.05f),
            art::with_alpha(art::ink::white, 0.45f));
  // The end caps.
  for (float x : {w * 0.05f, w * 0.95f})
    art::fill(img, art::rounded_rect({x, h * 0.5f}, {w * 0.025f, h * 0.3f}, 3), rgb(0xD7DEE8));
  return img;
}

Image roller_handle_image(int width, int height) {
  Image img(width, height);
  // The drawing is laid out on a grid 200 units wide, scaled by the width alone. The wire reaches
  // up to about 266 units, so the picture must be at least 1.33 times as tall as it is wide or the
  // wire is cut off.
  const float s = float(width) / 200.0f;
  auto P = [s](float x, float y) { return Vec2(x * s, y * s); };
  const Shape wire = art::unite(
      art::unite(art::capsule(P(190, 262), P(190, 214), 4 * s), art::capsule(P(190, 214), P(104, 182), 4 * s)),
      art::capsule(P(104, 182), P(100, 150), 5 * s));
  const art::Tone blue = art::tone(art::Candy::blue);
  const Shape grip = art::rounded_rect(P(100, 80), P(17, 72), 16 * s);
  // One shadow is cast from wire and grip together, so it doesn't darken twice where they meet,
  // and it goes down before either is filled.
  art::soft_shadow(img, art::unite(wire, grip), {{4 * s, -6 * s}, 6 * s, 0.28f, art::ink::shadow});
  art::fill(img, wire, art::linear(P(0, 0), rgb(0xE9EEF5), P(200, 0), rgb(0x98A3B8)));
  art::fill(img, grip, art::linear(P(83, 80), blue.highlight, P(117, 80), blue.rim));
  for (int k = 0; k < 5; ++k)
    art::fill(img, art::rounded_rect(P(100, 40 + float(k) * 16), P(15, 2), 2 * s), art::with_alpha(blue.rim, 0.6f));
  art::gloss(img, grip, {0.45f, 0.12f, false});
  art::fill(img, art::circle(P(100, 12), 8 * s), blue.rim);
  return img;
}

Image roller_brush_image(int width, int height) {
  Image img(width, height);
  const float w = float(width), h = float(height);
  art::fill(img, art::rounded_rect({w * 0.5f, h * 0.5f}, {w * 0.47f, h * 0.42f}, h * 0.3f), art::ink::white);
  return img;
}

Image dust_image(int size) {
  Image img(size, size);
  const Vec2 c(float(size) * 0.5f);
  const float r = float(size) * 0.46f;
  // Alpha falls to zero exactly at the circle's radius, so the puff has no visible rim. The outer
  // stop keeps a dusty colour so that the fade doesn't drift to another hue.
  art::fill(img, art::circle(c, r),
            art::radial(c, r, art::with_alpha(rgb(0xF3E6D2), 0.95f), art::with_alpha(rgb(0xD9C3A5), 0)));
  return img;
}

void style_dust(engine::ParticleSystem& dust, engine::TexturePtr puff) {
  dust.looping = false;
  dust.play_on_awake = false;
  dust.duration = 0.4f;
  // Nothing is emitted steadily: one play gives 22 to 30 puffs at once and 10 to 14 more after
  // 0.12 seconds. That is 44 at most, well under the limit of 120 even if two plays overlap.
  dust.rate_over_time = 0;
  dust.bursts = {{0.0f, {22, 30}}, {0.12f, {10, 14}}};
  dust.start_lifetime = {0.5f, 1.0f};
  dust.start_speed = {1.0f, 3.0f};
  dust.start_size = {0.5f, 1.1f};
  dust.drag = 2.5f;
  // In world space, puffs already in the air stay behind if the emitter moves.
  dust.simulation_space = engine::SimulationSpace::world;
  dust.shape.type = engine::ParticleShape::edge;
  dust.shape.radius = 3.2f;
  dust.shape.random_direction = 0.5f;
  dust.size_over_lifetime_enabled = true;
  dust.size_over_lifetime = engine::Curve::linear(0.6f, 1.5f);
  dust.color_over_lifetime_enabled = true;
  dust.color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 0.9f), Color(1, 1, 1, 0));
  dust.max_particles = 120;
  dust.texture = std::move(puff);
}

engine::ClipPtr roller_loop() {
  // Five throbs a second over a one-second loop make five whole pulses, so the beat carries on
  // evenly when the clip repeats.
  return art::noise_loop({.seconds = 1.0f,
                          .low_hz = 180,
                          .high_hz = 2200,
                          .throb_hz = 5,
                          .throb_depth = 0.55f,
                          .volume = 0.45f,
                          .seed = 13,
                          .name = "fence_roller"});
}

engine::ClipPtr rise_clip() {
  return art::whoosh_sound({.seed = 3, .variation = 0, .pitch = 1.25f, .volume = 0.6f, .name = "fence_rise"});
}

engine::ClipPtr metre_clip() {
  return art::chime_sound({.seed = 4, .variation = 0, .pitch = 1.3f, .volume = 0.6f, .name = "fence_metre"});
}

// Two sections in the sun: the left one glossy pink, the right one half
// painted with the roller on it.
void paint_thumbnail(engine::Image& img) {
  const int w = img.width, h = img.height;
  // The layout below is in units of a 320-pixel square, scaled by the shorter side: at 640 by 480,
  // s is 1.5.
  const float s = float(std::min(w, h)) / 320.0f;
  const Image sky = sky_image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.set(x, y, sky.get(x, y));
  const int sw = int(200 * s), sh = int(190 * s);
  const Image bare = bare_section_image(sw, sh), paint = painted_section_image(sw, sh);
  const int base = int(70 * s);
  for (int y = 0; y < sh; ++y)
    for (int x = 0; x < sw; ++x) {
      // The sections start at -80 and 120 and are 200 units wide, so their rails meet at 120. The
      // left one begins outside the picture, and its first columns go to blend with a negative x.
      img.blend(x - int(80 * s), base + y, paint.get(x, y));
      // Painted are the lower 55 % and the left third; at s = 1 that is rows below 104.5 and
      // columns below 66.
      const bool done = float(y) < float(sh) * 0.55f || x < sw / 3;
      img.blend(x + int(120 * s), base + y, done ? paint.get(x, y) : bare.get(x, y));
    }
  // Drawn after the sections, so the grass tips stand in front of the pickets' feet.
  const Image ground = ground_image(w, int(90 * s));
  for (int y = 0; y < ground.height; ++y)
    for (int x = 0; x < w; ++x) img.blend(x, y, ground.get(x, y));
  // 110 by 165 keeps the 2:3 proportion that leaves room for the whole wire.
  const Image handle = roller_handle_image(int(110 * s), int(165 * s));
  const Image head = roller_head_image(int(110 * s), int(44 * s), 0, 3);
  const Vec2 at = Vec2(170, 95) * s;
  for (int y = 0; y < handle.height; ++y)
    for (int x = 0; x < handle.width; ++x) img.blend(int(at.x) + x, int(at.y) + y, handle.get(x, y));
  // The head goes over the handle: the wire's upper end lies 104.5 units across and 144 up, inside
  // the head's right end cap, which hides it.
  for (int y = 0; y < head.height; ++y)
    for (int x = 0; x < head.width; ++x) img.blend(int(at.x) + x, int(at.y + 128 * s) + y, head.get(x, y));
}

}  // namespace toys::fence_art
