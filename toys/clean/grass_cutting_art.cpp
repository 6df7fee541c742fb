/*
 * Paints the lawn, its garden, the mower and the clippings in code, and sets up the clippings'
 * particles and the sounds. The two grass pictures are computed pixel by pixel from seeded noise,
 * so the same size gives the same picture; the others layer shapes from back to front, so the
 * order of the fills matters. The image y axis points up. The thumbnail puts the same pictures
 * together, using the deck point to place the mower.
 */
#include "toys/clean/grass_cutting_art.h"

#include <algorithm>
#include <cmath>

#include "art/grain.h"
#include "art/sounds.h"
#include "engine/render/particle_system.h"

namespace toys::grass_art {

namespace {

using art::Color;
using art::Image;
using art::Vec2;
using engine::rgb;

// A smooth step from 0 at e0 to 1 at e1. The edges may be given in falling order, which turns the
// ramp round, but they must differ, as their difference is the divisor.
float smooth_between(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// One signed amount for both ways: 0.2 lightens by 0.2 and -0.2 darkens by 0.2, so noise centred
// on zero can be passed straight in.
Color tint(Color c, float k) {
  return k >= 0 ? art::lighten(c, k) : art::darken(c, -k);
}

// Long grass: dense blades, lit tips, shaded roots, clover and daisies.
Color long_grass_pixel(Vec2 p) {
  // Each noise here has its own seed, so patches, blades and tufts don't line up with one another.
  const float patch = art::fbm(p * 0.015f, 3, 51);
  Color c = art::mix(rgb(0x2F8F3E), rgb(0x46AE48), patch);
  // The noise changes five times faster across than along, which draws it out into upright streaks
  // about 2 pixels wide and 9 long. The second layer is finer and shifted, to break up the
  // regularity.
  const float blades = art::value_noise(Vec2(p.x * 0.55f, p.y * 0.11f), 53);
  const float blades2 = art::value_noise(Vec2(p.x * 0.8f + 31, p.y * 0.16f), 57);
  c = tint(c, (blades - 0.5f) * 0.45f + (blades2 - 0.5f) * 0.25f);
  // Tufts: lighter crowns with a dark rim below them.
  const float tuft = art::fbm(p * 0.09f, 2, 59);
  // The second ramp has its edges in falling order: it is 0 at 0.2 and full at 0.05, so low tufts
  // darken, high ones lighten and those from 0.2 to 0.55 keep their colour.
  c = tint(c, smooth_between(0.55f, 0.8f, tuft) * 0.2f - smooth_between(0.2f, 0.05f, tuft) * 0.2f);
  // Daisies and dandelions, one in a few cells of a coarse lattice.
  const float cell = 26;
  const int cx = int(std::floor(p.x / cell)), cy = int(std::floor(p.y / cell));
  // The pick depends on the cell alone, so all the pixels of a cell agree on its flower: above
  // 0.93 a daisy, from there down to 0.86 a dandelion, else none.
  const float pick = art::hash01(cx, cy, 61);
  if (pick > 0.86f) {
    // The centre keeps to the middle half of the cell, at least 6.5 pixels from its sides. The
    // longest petal is 5.8, so a flower never reaches a neighbouring cell, whose pixels would not
    // draw it and would cut it off.
    const Vec2 centre = (Vec2(float(cx), float(cy)) +
                         Vec2(0.25f + 0.5f * art::hash01(cx, cy, 63), 0.25f + 0.5f * art::hash01(cx, cy, 65))) *
                        cell;
    const Vec2 d = p - centre;
    const float r = glm::length(d), a = std::atan2(d.y, d.x);
    const bool daisy = pick > 0.93f;
    // Six waves round the circle make six petals, with the radius swinging between 2.6 and 5.8
    // pixels; a dandelion is a plain disc.
    const float petal = daisy ? 4.2f + 1.6f * std::cos(a * 6) : 3.6f;
    // The flower's colour is solid inside and fades into the grass over the last 1.2 pixels, which
    // smooths its edge.
    if (r < petal) c = art::mix(daisy ? rgb(0xFFFDF5) : rgb(0xFFE14D), c, smooth_between(petal - 1.2f, petal, r));
    if (daisy && r < 1.6f) c = rgb(0xFFC93C);
  }
  return c;
}

// Mown grass: short and even, in wide light and dark stripes along y.
Color mown_pixel(Vec2 p, float stripe) {
  // Runs from 0 to 2 over a pair of stripes. The added 100 keeps small negative positions positive
  // and, being even, doesn't swap light and dark.
  const float band = std::fmod(p.x / stripe + 100.0f, 2.0f);
  // Light for the first stripe of a pair and dark for the second, with a soft edge of 0.08
  // stripes: with stripes of 100 pixels, x 50 is light and x 150 is dark.
  const float light = smooth_between(0.0f, 0.08f, band) * (1 - smooth_between(1.0f, 1.08f, band));
  Color c = art::mix(rgb(0x6CC45A), rgb(0x8CDB6E), light);
  const float stubble = art::value_noise(Vec2(p.x * 0.9f, p.y * 0.9f), 71);
  // Stretched six times along y, for faint streaks in the direction of mowing.
  const float sweep = art::value_noise(Vec2(p.x * 0.3f, p.y * 0.05f), 73);
  c = tint(c, (stubble - 0.5f) * 0.12f + (sweep - 0.5f) * 0.1f);
  return c;
}

}  // namespace

Image long_grass_image(int width, int height) {
  Image img(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.set(x, y, long_grass_pixel(Vec2(float(x) + 0.5f, float(y) + 0.5f)));
  return img;
}

Image mown_grass_image(int width, int height) {
  Image img(width, height);
  // Six stripes whatever the width, so three light and dark pairs fill the picture.
  const float stripe = float(width) / 6.0f;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.set(x, y, mown_pixel(Vec2(float(x) + 0.5f, float(y) + 0.5f), stripe));
  return img;
}

// The lawn's bounds are in this picture's pixels, and the hedge and the bed are placed from its
// upper and right edges. The lawn itself isn't painted here, only the shadow round it, which comes
// last so that it falls on everything already there.
Image garden_image(int width, int height, art::Bounds lawn) {
  Image img(width, height);
  // Paving all round, the soil of a flower bed at the right, a hedge along the top.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      const float n = art::fbm(p * 0.08f, 3, 81);
      Color c = tint(rgb(0xE9D9C2), (n - 0.5f) * 0.15f);
      // Tiles are 34 pixels wide, and every second column is moved by 17, half a tile, so the
      // cross joints don't run straight through.
      const float jx = std::fmod(p.x, 34.0f), jy = std::fmod(p.y + float(int(p.x / 34.0f) % 2) * 17.0f, 34.0f);
      if (std::min(jx, jy) < 1.6f) c = rgb(0xC9B69C);
      // Comes after the joints, so the soil covers them as well as the tiles.
      if (p.x > lawn.max.x + 4) c = tint(rgb(0x7A5237), (n - 0.5f) * 0.3f);  // the bed's soil
      img.set(x, y, c);
    }
  // The hedge: overlapping round bushes.
  for (int i = 0; i < 18; ++i) {
    // The bushes stand a fourteenth of the width apart, so 18 of them run past the right edge and
    // leave no gap there.
    const float bx = float(i) * float(width) / 14.0f - 6;
    const float r = 13 + 5 * art::hash01(i, 0, 83);
    // The centre rises with the radius, so big and small bushes share nearly the same foot: it
    // lies at 0.8 pixels above the lawn's edge for a radius of 13 and 1.2 below for 18.
    const Vec2 c(bx, lawn.max.y + 6 + r * 0.6f);
    const art::Shape bush = art::circle(c, r);
    art::soft_shadow(img, bush, {{0, -4}, 5, 0.3f, art::ink::shadow});
    art::fill(img, bush, art::radial(c + Vec2(-r * 0.35f, r * 0.35f), r * 1.4f, rgb(0x5CBF56), rgb(0x21733A)));
  }
  // The bed's flowers: candy dots with lighter middles.
  const art::Candy kinds[] = {art::Candy::pink, art::Candy::yellow, art::Candy::violet, art::Candy::orange};
  for (int i = 0; i < 40; ++i) {
    // Spreads the flowers from 8 pixels right of the lawn to 6 short of the picture's edge, so the
    // bed must be wider than 14 pixels.
    const Vec2 c(lawn.max.x + 8 + art::hash01(i, 1, 85) * (float(width) - lawn.max.x - 14),
                 12 + art::hash01(i, 2, 85) * (lawn.max.y - 10));
    const art::Tone t = art::tone(kinds[i % 4]);
    const float r = 4 + 2.5f * art::hash01(i, 3, 85);
    art::fill(img, art::circle(c + Vec2(2, -3), r * 1.5f), art::with_alpha(rgb(0x2F7A36), 0.9f));
    art::fill(img, art::star(c, r * 1.3f, r * 0.7f, 5, 90, r * 0.3f), t.base);
    art::fill(img, art::circle(c, r * 0.4f), rgb(0xFFF3B0));
  }
  // The lawn's sunk edge.
  art::soft_shadow(img, art::rounded_rect(lawn.center(), lawn.size() * 0.5f + Vec2(3), 4),
                   {{0, -2}, 5, 0.35f, art::ink::shadow});
  return img;
}

// The deck's centre in pixels of a mower picture of this width, for placing the mower by its deck.
// It must match the centre of the body in mower_image; a width of 140 gives (70, 124.6).
Vec2 mower_deck(int width) {
  return Vec2(100, 178) * (float(width) / 200.0f);
}

Image mower_image(int width) {
  Image img(width, int(float(width) * 1.45f));
  const float s = float(width) / 200.0f;
  // Shapes are laid out on a plan 200 wide and 290 high and scaled to the picture, with the handle
  // at the low end and the deck at the high end.
  auto P = [s](float x, float y) { return Vec2(x * s, y * s); };
  const art::Tone red = art::tone(art::Candy::pink);
  const Color tyre = rgb(0x45394F);
  const art::Shape body = art::rounded_rect(P(100, 178), P(74, 80), 34 * s);
  const art::Shape handle_l = art::capsule(P(62, 104), P(56, 22), 6 * s);
  const art::Shape handle_r = art::capsule(P(138, 104), P(144, 22), 6 * s);
  const art::Shape grip = art::capsule(P(52, 22), P(148, 22), 9 * s);
  // One united shape casts one shadow; separate ones would darken where the parts overlap.
  art::soft_shadow(img, art::unite(body, art::unite(grip, art::unite(handle_l, handle_r))),
                   {{8 * s, -10 * s}, 9 * s, 0.3f, art::ink::shadow});
  // Wheels peeping out at the deck's corners.
  for (const Vec2 w : {P(24, 238), P(176, 238), P(24, 118), P(176, 118)}) {
    const art::Shape wheel = art::rounded_rect(w, P(12, 22), 8 * s);
    art::fill(img, wheel, art::linear(w + P(-12, 0), art::lighten(tyre, 0.2f), w + P(12, 0), tyre));
    for (int k = -2; k <= 2; ++k)
      art::fill(img, art::rounded_rect(w + P(0, float(k) * 8), P(10, 1.5f), 1), art::with_alpha(tyre, 0.8f));
  }
  // Handle bars and the soft grip.
  art::fill(img, art::unite(handle_l, handle_r), art::linear(P(50, 60), rgb(0xE8EDF5), P(70, 60), rgb(0x8D97AD)));
  art::fill(img, grip, art::linear(P(100, 31), rgb(0x5E5470), P(100, 13), rgb(0x3E3550)));
  art::gloss(img, grip, {0.35f, 0.1f, false});
  // The glossy red deck with a darker skirt and the blade's well.
  art::fill(img, body, art::linear(P(40, 250), red.highlight, P(160, 110), red.rim));
  art::inner_rim(img, body, 9 * s, art::with_alpha(red.rim, 0.9f));
  // The well sits 8 plan units above the deck's centre, so the blade has to be placed there and
  // not on mower_deck itself.
  art::fill(img, art::circle(P(100, 186), 52 * s), art::radial(P(100, 186), 52 * s, rgb(0x3C3346), rgb(0x5A4E63)));
  art::outline(img, art::circle(P(100, 186), 52 * s), 4 * s, art::with_alpha(art::lighten(red.highlight, 0.3f), 0.9f),
               2 * s);
  // The engine cap at the back with its fuel cap, and the gloss of the deck.
  const art::Shape cap = art::rounded_rect(P(100, 124), P(34, 14), 10 * s);
  art::fill(img, cap, art::linear(P(100, 138), rgb(0x6E647E), P(100, 110), rgb(0x453C55)));
  art::fill(img, art::circle(P(124, 124), 6 * s), rgb(0xFFE14D));
  art::gloss(img, body, {0.45f, 0.1f, true});
  return img;
}

Image blade_image(int size) {
  Image img(size, size);
  const float s = float(size) / 100.0f;
  const Vec2 c(float(size) * 0.5f);
  // The blur of a turning blade: a faint silver disc, then the two arms and the hub.
  art::fill(img, art::circle(c, 46 * s),
            art::radial(c, 46 * s, art::with_alpha(rgb(0xDDE4EE), 0.05f), art::with_alpha(rgb(0xDDE4EE), 0.3f)));
  // The arms are tilted slightly and run through the centre, so turning the picture about its
  // middle spins them evenly.
  const art::Shape arms = art::capsule(c + Vec2(-42, -6) * s, c + Vec2(42, 6) * s, 7 * s);
  art::fill(img, arms, art::linear(c + Vec2(0, 8) * s, rgb(0xF5F8FC), c + Vec2(0, -8) * s, rgb(0x9AA5B8)));
  art::fill(img, art::capsule(c + Vec2(-38, -3) * s, c + Vec2(38, 7) * s, 1.5f * s),
            art::with_alpha(art::ink::white, 0.9f));
  art::fill(img, art::circle(c, 11 * s), art::radial(c + Vec2(-3, 3) * s, 12 * s, rgb(0xF0F3F8), rgb(0x7C869C)));
  art::fill(img, art::circle(c, 4 * s), rgb(0x4A4258));
  return img;
}

Image clipping_image(int size) {
  Image img(size, size);
  const float s = float(size);
  const art::Shape blade = art::capsule(Vec2(0.48f, 0.12f) * s, Vec2(0.56f, 0.88f) * s, 0.11f * s);
  art::fill(img, blade, art::linear(Vec2(0.38f, 0.5f) * s, rgb(0xB4F58A), Vec2(0.66f, 0.5f) * s, rgb(0x5CC25A)));
  return img;
}

void style_clippings(engine::ParticleSystem& clippings, engine::TexturePtr blade_of_grass) {
  clippings.looping = true;
  // The mower starts and stops the particles as it moves, so they must not begin by themselves.
  clippings.play_on_awake = false;
  clippings.duration = 1;
  // At 70 a second and 0.95 seconds at the longest, about 67 clippings are alive at once, well
  // under the limit of 160.
  clippings.rate_over_time = 70;
  clippings.start_lifetime = {0.45f, 0.95f};
  clippings.start_speed = {1.8f, 4.2f};
  clippings.start_size = {0.22f, 0.42f};
  clippings.start_rotation = {0, 360};
  clippings.angular_velocity = {-540, 540};
  clippings.drag = 3.2f;
  // In world space, clippings already thrown stay where they fell as the mower moves on.
  clippings.simulation_space = engine::SimulationSpace::world;
  clippings.shape.type = engine::ParticleShape::edge;
  clippings.shape.radius = 0.6f;
  clippings.shape.random_direction = 0.35f;
  clippings.size_over_lifetime_enabled = true;
  clippings.size_over_lifetime = engine::Curve{{0, 1}, {0.7f, 0.8f}, {1, 0.35f}};
  clippings.color_over_lifetime_enabled = true;
  clippings.color_over_lifetime.color_keys = {{0, Color(1)}, {1, Color(0.9f, 0.95f, 0.8f, 1)}};
  clippings.color_over_lifetime.alpha_keys = {{0, 1}, {0.7f, 0.9f}, {1, 0}};
  clippings.max_particles = 160;
  clippings.texture = std::move(blade_of_grass);
}

// A low engine rumble. The 16 throbs and 44 hum waves a second fit the one second loop in whole
// numbers, so they meet at the join; a change of length or rate should keep that.
engine::ClipPtr idle_loop() {
  return art::noise_loop({.seconds = 1.0f,
                          .low_hz = 60,
                          .high_hz = 700,
                          .throb_hz = 16,
                          .throb_depth = 0.35f,
                          .hum_hz = 44,
                          .hum_gain = 0.7f,
                          .volume = 0.45f,
                          .seed = 7,
                          .name = "grass_idle"});
}

// Its noise band starts at 500 Hz, so it stays audible over the idle rumble, which ends at 700.
// Its 28 and 96 cycles also fit the second whole.
engine::ClipPtr cut_loop() {
  return art::noise_loop({.seconds = 1.0f,
                          .low_hz = 500,
                          .high_hz = 5200,
                          .throb_hz = 28,
                          .throb_depth = 0.3f,
                          .hum_hz = 96,
                          .hum_gain = 0.55f,
                          .volume = 0.5f,
                          .seed = 9,
                          .name = "grass_cut"});
}

engine::ClipPtr lawn_chime() {
  return art::chime_sound({.seed = 6, .variation = 0, .pitch = 1.0f, .volume = 0.7f, .name = "grass_done"});
}

// The lawn half mown in stripes behind the red mower, clippings flying.
void paint_thumbnail(engine::Image& img) {
  const int w = img.width, h = img.height;
  // Places below are on a plan whose shorter side is 320, so the picture keeps its proportions at
  // other sizes.
  const float s = float(std::min(w, h)) / 320.0f;
  const Image tall = long_grass_image(w, h);
  const Image short_grass = mown_grass_image(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = float(x) / s, fy = float(y) / s;
      // One full strip is mown up to 250 and the next only to 150, which ends it just under the
      // mower's deck at 160.
      const bool mown = (fx > 40 && fx < 140 && fy < 250) || (fx > 140 && fx < 240 && fy < 150);
      img.set(x, y, mown ? short_grass.get(x, y) : tall.get(x, y));
    }
  const int mower_width = int(140 * s);
  const Image mower = mower_image(mower_width);
  // Taking away the deck's place in the mower's picture puts the deck's centre, not the picture's
  // corner, at (190, 160), in the middle of the second strip.
  const Vec2 at = Vec2(190, 160) * s - mower_deck(mower_width);
  for (int y = 0; y < mower.height; ++y)
    for (int x = 0; x < mower.width; ++x) img.blend(int(at.x) + x, int(at.y) + y, mower.get(x, y));
  const Image blade = blade_image(int(74 * s));
  // Centred 6 above the deck, which matches the well: 8 plan units of a 200 wide mower are 5.6 at
  // a width of 140.
  const Vec2 b = Vec2(190, 166) * s - Vec2(float(blade.width) * 0.5f);
  for (int y = 0; y < blade.height; ++y)
    for (int x = 0; x < blade.width; ++x) img.blend(int(b.x) + x, int(b.y) + y, blade.get(x, y));
  const Image bit = clipping_image(int(26 * s));
  for (int i = 0; i < 14; ++i) {
    // Scattered by seeded hashes in the lower part of the picture, behind the mower, so the
    // thumbnail comes out the same each time.
    const Vec2 c = Vec2(120 + 100 * art::hash01(i, 0, 91), 40 + 80 * art::hash01(i, 1, 91)) * s;
    for (int y = 0; y < bit.height; ++y)
      for (int x = 0; x < bit.width; ++x) img.blend(int(c.x) + x, int(c.y) + y, bit.get(x, y));
  }
}

}  // namespace toys::grass_art
