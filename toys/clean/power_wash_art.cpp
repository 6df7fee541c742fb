/*
 * Paints the power wash's pictures, pixel by pixel or from shapes, sets up its particle systems
 * and describes its sounds. A surface's colour depends only on the pixel's position, the picture's
 * width and fixed noise seeds, so the clean and dirty pictures of one size match joint for joint;
 * the erase mask needs this to uncover the same slab that lay under the grime. In these images y
 * grows upward, so a high y is the top edge. The thumbnail is put together from the same surface,
 * lance, fan, foam and sparkle painters.
 */
#include "toys/clean/power_wash_art.h"

#include <algorithm>
#include <cmath>

#include "art/grain.h"
#include "art/sounds.h"
#include "engine/render/particle_system.h"

namespace toys::wash_art {

namespace {

using art::Color;
using art::Image;
using art::Vec2;
using engine::rgb;

// Eases from 0 at e0 to 1 at e1 and stays flat outside them: with edges 1.5 and 3.5, x = 2 gives t
// = 0.25 and a result of 0.156. The edges must differ, as their difference is the divisor.
// Painters that need a fall use 1 minus the result.
float smoothstep01(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Takes a signed amount, so noise centred on zero can go straight in: a grain of 0.25 in
// patio_pixel gives k = -0.04, which darkens by 0.04.
Color shade(Color c, float k) {
  return k >= 0 ? art::lighten(c, k) : art::darken(c, -k);
}

// A grid of slabs or tiles: the cell of a pixel, its position in the cell and the distance to the cell's edge.
struct Cell {
  int cx, cy;
  Vec2 in;     // 0..1 inside the cell
  float edge;  // pixels to the nearest joint
};
// The slabs, the tiles and the moss in grime_pixel all go through here, which keeps their joints
// in one place. On a patio 376 pixels wide the cells are 94 by 73.32: p = (10.5, 80.5) is in row
// 1, shifts by 47 to x = 57.5, lands in cell (0, 1) and is 7.18 pixels from the joint below it.
Cell cell_of(Vec2 p, Vec2 cell, bool brick_offset) {
  int cy = int(std::floor(p.y / cell.y));
  float x = p.x;
  // The shift goes in before cx is taken, so the position in the cell and the edge distance are
  // measured in the shifted row too.
  if (brick_offset && (cy & 1)) x += cell.x * 0.5f;
  const int cx = int(std::floor(x / cell.x));
  const Vec2 in((x - float(cx) * cell.x) / cell.x, (p.y - float(cy) * cell.y) / cell.y);
  const float edge = std::min({in.x * cell.x, (1 - in.x) * cell.x, in.y * cell.y, (1 - in.y) * cell.y});
  return {cx, cy, in, edge};
}

Color patio_pixel(Vec2 p, float w) {
  const Vec2 cell(w / 4.0f, w / 4.0f * 0.78f);
  const Cell c = cell_of(p, cell, true);
  // Hashing the cell's indices, not the pixel, gives a whole slab one tint.
  const float tint = art::hash01(c.cx, c.cy, 3);
  Color stone = art::mix(rgb(0xF1E3CC), rgb(0xE2CDB4), tint);
  stone = art::mix(stone, rgb(0xF6EBDD), art::hash01(c.cx, c.cy, 9) * 0.4f);
  const float grain = art::fbm(p * 0.05f, 4, 11);
  stone = shade(stone, (grain - 0.5f) * 0.16f);
  // A bevel lit from the upper left, a shade at the lower right.
  const float bevel = 6;
  if (c.edge < bevel) {
    // Left and top win at the corners they share with the dark edges, so only the rest of the
    // right and bottom edges is shaded. The effect is strongest at the joint and gone 6 pixels in.
    const bool lit = c.in.x < 0.5f ? c.in.x * cell.x < bevel : false;
    const bool top = (1 - c.in.y) * cell.y < bevel;
    stone = shade(stone, (lit || top) ? 0.18f * (1 - c.edge / bevel) : -0.16f * (1 - c.edge / bevel));
  }
  const Color grout = rgb(0xB9A893);
  // Grout goes on last and covers the bevel's outermost part: pure up to 1.5 pixels from the
  // joint, half at 2.5, gone at 3.5.
  return art::mix(grout, stone, smoothstep01(1.5f, 3.5f, c.edge));
}

Color deck_pixel(Vec2 p, float w) {
  const float plank = w / 6.0f;
  const int i = int(std::floor(p.x / plank));
  const float in = p.x / plank - float(i);
  // Every plank column draws its own board length, from 340 up to 460 pixels, and below it its own
  // shift, which staggers the end joints of neighbouring planks.
  const float length = 340 + 120 * art::hash01(i, 0, 5);
  const float along = p.y + art::hash01(i, 1, 5) * length;
  const int j = int(std::floor(along / length));
  const float tint = art::hash01(i, j, 7);
  Color wood = art::mix(rgb(0xE6A66A), rgb(0xD38B52), tint);
  // Grain: long streaks along the plank, with a knot now and then.
  const float streak = art::fbm(Vec2(p.x * 0.12f, along * 0.008f), 4, uint32_t(13 + i));
  // Subtracting 0.5 lets the grain lighten as well as darken. The noise is sampled at 0.12 across
  // and 0.008 along, so its streaks are 15 times longer than wide, and the seed 13 + i stops them
  // running on into the next plank.
  wood = shade(wood, (streak - 0.5f) * 0.35f);
  // On its own the sine would draw straight lines about 11.6 pixels apart; the noise added inside
  // it bends them into rings.
  const float ring = std::sin((p.x * 0.6f + art::fbm(Vec2(p.x, along) * 0.01f, 3, 17) * 40.0f) * 0.9f);
  wood = shade(wood, ring * 0.03f);
  // Rounded plank edges and dark gaps between planks and at their ends.
  const float across = std::min(in, 1 - in) * plank;
  // Distance to the nearer end of board j, in pixels like across, so the smaller of the two
  // outlines the whole board with one gap.
  const float end = std::min(along - float(j) * length, float(j + 1) * length - along);
  const float gap = std::min(across, end);
  wood = shade(wood, in < 0.5f ? 0.1f * (1 - smoothstep01(0, 8, across)) : -0.14f * (1 - smoothstep01(0, 8, across)));
  // Two nails at each plank end.
  for (float nx : {0.25f, 0.75f})
    for (float ny : {10.0f, -10.0f}) {
      // The sign of ny picks the end: 10 is ten pixels after the board's start, -10 ten pixels
      // before its end.
      const float yy = ny > 0 ? float(j) * length + ny : float(j + 1) * length + ny;
      const float d = glm::length(Vec2((in - nx) * plank, along - yy));
      if (d < 3.2f) wood = art::mix(rgb(0x7A5B4A), wood, smoothstep01(1.8f, 3.2f, d));
    }
  return art::mix(rgb(0x6E4A36), wood, smoothstep01(1.0f, 3.0f, gap));
}

Color tiles_pixel(Vec2 p, float w) {
  const Vec2 cell(w / 5.0f, w / 5.0f);
  const Cell c = cell_of(p, cell, false);
  const bool blue = ((c.cx + c.cy) & 1) != 0;
  Color glaze = blue ? rgb(0x58C4FF) : rgb(0xF7FBFF);
  // A little flower at the centre of the white tiles.
  if (!blue) {
    const Vec2 d = (c.in - Vec2(0.5f)) * cell;
    const float r = glm::length(d), a = std::atan2(d.y, d.x);
    // cos(4a) makes four petals along the tile's axes. On a 75.2 pixel tile the flower reaches 18
    // pixels at a petal's tip and 7.5 between petals, so the yellow centre, 5.3 pixels in radius,
    // stays inside it all round.
    const float petal = cell.x * (0.17f + 0.07f * std::cos(a * 4));
    if (r < petal) glaze = art::mix(rgb(0x38B6FF), glaze, smoothstep01(petal - 2, petal, r));
    if (r < cell.x * 0.07f) glaze = rgb(0xFFE14D);
  }
  // Glossy: a soft highlight toward the upper left of each tile.
  const float gloss = std::max(0.0f, 1 - glm::length(c.in - Vec2(0.3f, 0.72f)) * 2.2f);
  // The highlight reaches 0 at 1 / 2.2 = 0.45 of a tile from its centre. Without the max it would
  // go negative beyond that, and shade would darken the rest of the tile.
  glaze = shade(glaze, gloss * 0.22f);
  const float rim = 1 - smoothstep01(0, 7, c.edge);
  glaze = shade(glaze, -rim * 0.12f);
  return art::mix(rgb(0xD9E3EC), glaze, smoothstep01(1.5f, 3.0f, c.edge));
}

// Any value but deck and tiles, count included, paints a patio, so a new surface needs a case here
// and a choice of moss cells in grime_pixel.
Color clean_pixel(Surface s, Vec2 p, float w) {
  switch (s) {
    case Surface::deck:
      return deck_pixel(p, w);
    case Surface::tiles:
      return tiles_pixel(p, w);
    default:
      return patio_pixel(p, w);
  }
}

// Grime: mud over the whole surface, moss in the joints, dark splotches and drip streaks.
Color grime_pixel(Surface s, Vec2 p, float w, float h) {
  // Gives patio, deck and tiles the seeds 5, 36 and 67, so each has its own dirt; the small
  // numbers added below keep the layers of one surface apart.
  const uint32_t seed = uint32_t(s) * 31u + 5u;
  const float mud = art::fbm(p * 0.012f, 5, seed);
  const float fine = art::fbm(p * 0.06f, 3, seed + 7);
  Color c = art::mix(rgb(0x6B5A3E), rgb(0x4E5A2E), smoothstep01(0.35f, 0.7f, mud));
  c = shade(c, (fine - 0.5f) * 0.3f);
  // The mud's alpha runs from 0.84 to 0.98 and splotches can lift it to 1, so at most 16 percent
  // of the clean surface shows through in dirty_image.
  float a = 0.84f + 0.14f * smoothstep01(0.3f, 0.8f, mud);
  // Splotches of darker muck.
  const float spot = art::fbm(p * 0.03f + Vec2(40, 11), 3, seed + 3);
  if (spot > 0.62f) {
    c = art::mix(c, rgb(0x3F3424), smoothstep01(0.62f, 0.75f, spot) * 0.8f);
    a = std::min(1.0f, a + 0.1f);
  }
  // Streaks running down from the top edge.
  const float streak = art::value_noise(Vec2(p.x * 0.09f, 0.5f), seed + 9);
  const float down = smoothstep01(h * 0.35f, h, p.y);
  c = shade(c, -streak * down * 0.22f);
  // Moss in the joints of slabs and tiles.
  if (s != Surface::deck) {
    // These cell sizes and the row shift repeat those in patio_pixel and tiles_pixel; change one
    // without the other and the moss leaves the joints. The deck is left out because its boards
    // don't come from cell_of.
    const Vec2 cell = s == Surface::patio ? Vec2(w / 4.0f, w / 4.0f * 0.78f) : Vec2(w / 5.0f);
    const Cell k = cell_of(p, cell, s == Surface::patio);
    const float moss = 1 - smoothstep01(2, 9, k.edge);
    c = art::mix(c, rgb(0x587A2C), moss * 0.75f * smoothstep01(0.3f, 0.6f, fine));
  }
  return art::with_alpha(c, a);
}

}  // namespace

// Only the width sets the pattern's scale. At 376 by 456 a patio shows a little over six rows of
// 73.32 pixels, and a taller picture shows more rows, not stretched ones. The added 0.5 samples
// each pixel at its centre.
Image clean_image(Surface s, int width, int height) {
  Image img(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.set(x, y, clean_pixel(s, Vec2(float(x) + 0.5f, float(y) + 0.5f), float(width)));
  return img;
}

Image grime_image(Surface s, int width, int height) {
  Image img(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      img.set(x, y, grime_pixel(s, Vec2(float(x) + 0.5f, float(y) + 0.5f), float(width), float(height)));
  return img;
}

Image dirty_image(Surface s, int width, int height) {
  Image img = clean_image(s, width, height);
  const Image grime = grime_image(s, width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) img.blend(x, y, grime.get(x, y));
  return img;
}

Image backdrop_image(int width, int height) {
  Image img(width, height);
  art::fill_vertical_gradient(img, {rgb(0xC9F0B8), rgb(0x8FD48A)});
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Vec2 p{float(x), float(y)};
      // Soft dapples of sun and shade, and fine blades over them.
      const float light = smoothstep01(0.4f, 0.7f, art::fbm(p * 0.03f, 3, 21));
      img.blend(x, y, art::with_alpha(art::mix(rgb(0x3E8A45), art::ink::white, light), 0.07f));
      const float blade = art::value_noise(Vec2(p.x * 0.9f, p.y * 0.18f), 23);
      // Opacity is 0 at blade = 0.5, just where the colour flips, so light and dark blades meet
      // without a hard line; it rises to 0.08 at the extremes.
      img.blend(x, y, art::with_alpha(blade > 0.5f ? rgb(0xE8FFD8) : rgb(0x3E8A45), 0.08f * std::abs(blade - 0.5f) * 2));
    }
  return img;
}

// Measured on a 260 pixel picture and scaled: at 200 it is (26.2, 175.4). The point lies off the
// drawn nozzle, 40 left of and 40 above the tip. The scene uses it as the sprite's pivot, so
// moving it moves the washed spot relative to the lance.
Vec2 lance_hit(int size) {
  return Vec2(34, 228) * (float(size) / 260.0f);
}

Vec2 lance_tip(int size) {
  return Vec2(74, 188) * (float(size) / 260.0f);
}

// Drawn back to front on a 260 pixel grid. P scales the points, but radii, rims and the shadow
// need their own factor s, or they would keep their size while the rest shrinks.
Image lance_image(int size) {
  Image img(size, size);
  const float s = float(size) / 260.0f;
  auto P = [s](float x, float y) { return Vec2(x * s, y * s); };
  const art::Shape wand = art::capsule(P(80, 182), P(186, 76), 7 * s);
  const art::Shape nozzle = art::capsule(P(70, 192), P(94, 168), 12 * s);
  const art::Shape collar = art::capsule(P(176, 86), P(192, 70), 13 * s);
  const art::Shape gun = art::capsule(P(194, 68), P(236, 26), 24 * s);
  const art::Shape trigger = art::capsule(P(196, 40), P(214, 22), 9 * s);
  const art::Shape hose = art::capsule(P(236, 26), P(246, 17), 10 * s);  // the hose coupling under the grip
  const art::Shape body = art::unite(art::unite(art::unite(wand, nozzle), art::unite(gun, collar)), trigger);
  // Cast once from the union of the parts and before any of them is filled; a shadow for each part
  // would darken those already painted.
  art::soft_shadow(img, art::unite(body, hose), {{9 * s, -13 * s}, 9 * s, 0.32f, art::ink::shadow});
  // The coupling, then brushed steel with a bright streak along the wand.
  art::fill(img, hose, art::linear(P(240, 30), engine::rgb(0x5B5F7A), P(250, 12), engine::rgb(0x3E4260)));
  art::fill(img, wand, art::linear(P(76, 176), engine::rgb(0xF2F5FA), P(86, 186), engine::rgb(0x8591A8)));
  art::fill(img, art::capsule(P(84, 180), P(182, 82), 1.8f * s), art::with_alpha(art::ink::white, 0.9f));
  // The brass nozzle with its dark orifice.
  art::fill(img, nozzle, art::linear(P(66, 186), engine::rgb(0xFFDB85), P(94, 170), engine::rgb(0xC4842A)));
  art::inner_rim(img, nozzle, 3.5f * s, art::with_alpha(engine::rgb(0x8C5A1A), 0.6f));
  art::fill(img, art::circle(P(71, 191), 4.5f * s), engine::rgb(0x4A3428));
  art::gloss(img, nozzle, {0.6f, 0.15f, true});
  // The candy yellow gun: a collar, the body with its trigger, a dark grip band.
  const art::Tone yellow = art::tone(art::Candy::yellow);
  const art::Tone orange = art::tone(art::Candy::orange);
  art::fill(img, collar, art::linear(P(172, 90), orange.highlight, P(194, 68), orange.rim));
  art::fill(img, trigger, art::linear(P(196, 40), orange.base, P(214, 22), orange.rim));
  art::fill(img, gun, art::linear(P(190, 70), yellow.highlight, P(240, 22), yellow.rim));
  art::inner_rim(img, gun, 5 * s, art::with_alpha(yellow.rim, 0.85f));
  // The intersection trims the band to the gun: its end at (250, 66) lies 38 from the gun's axis,
  // while the gun's radius is 24.
  art::fill(img, art::intersect(gun, art::capsule(P(214, 30), P(250, 66), 6 * s)),
            art::with_alpha(engine::rgb(0x5B4A3A), 0.45f));
  art::gloss(img, gun, {0.55f, 0.12f, true});
  return img;
}

Image spray_fan_image(int width, int height) {
  Image img(width, height);
  const float w = float(width), h = float(height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const float v = 1 - (float(y) + 0.5f) / h;  // 0 at the nozzle (top), 1 at the surface
      // The fan's half width as a share of the picture's width: about 0.08 at the nozzle, 0.29
      // halfway, 0.5 at the surface. It never reaches 0, so it can divide below, and u = 1 is the
      // fan's side.
      const float half = 0.08f + 0.42f * v;
      const float u = std::abs((float(x) + 0.5f) / w - 0.5f) / half;
      if (u >= 1) continue;
      const float streaks = 0.75f + 0.25f * art::value_noise(Vec2(u * 9 + float(x) * 0.05f, v * 2), 41);
      // Fades to nothing at the sides and over the first 12 percent below the nozzle, and grows
      // denser downward: along the middle it is at most 0.6 halfway and nears 0.85 at the surface.
      const float a = (1 - u * u) * streaks * (0.35f + 0.5f * v) * smoothstep01(0.0f, 0.12f, v);
      img.set(x, y, art::with_alpha(art::mix(art::ink::white, rgb(0xCDEBFF), u), a));
    }
  return img;
}

Image droplet_image(int size) {
  Image img(size, size);
  const Vec2 c(float(size) * 0.5f);
  const float r = float(size) * 0.44f;
  art::fill(img, art::circle(c, r),
            art::radial(c + Vec2(-0.25f, 0.25f) * r, r * 1.2f, art::with_alpha(art::ink::white, 1),
                        art::with_alpha(rgb(0x9ED8FF), 0.55f)));
  return img;
}

Image foam_image(int size) {
  Image img(size, size);
  const float s = float(size);
  const Vec2 spots[] = {{0.5f, 0.5f}, {0.3f, 0.6f}, {0.68f, 0.62f}, {0.42f, 0.32f}, {0.66f, 0.36f}, {0.25f, 0.4f}};
  const float radii[] = {0.2f, 0.15f, 0.14f, 0.13f, 0.12f, 0.1f};
  // The two arrays are read in step, so another bubble needs an entry in both and a higher limit
  // here. The largest is drawn first and the smaller ones overlap it.
  for (int i = 0; i < 6; ++i) {
    const Vec2 c = spots[i] * s;
    const float r = radii[i] * s;
    art::fill(img, art::circle(c, r),
              art::radial(c + Vec2(-0.3f, 0.3f) * r, r * 1.3f, art::with_alpha(art::ink::white, 0.98f),
                          art::with_alpha(rgb(0xDCEFFF), 0.85f)));
    // The rim is held to at least one pixel: at 48 pixels the smallest bubble has r = 4.8, and
    // 0.12 of that is only 0.58.
    art::outline(img, art::circle(c, r), std::max(1.0f, r * 0.12f), art::with_alpha(rgb(0xB5D4EE), 0.7f), -r * 0.06f);
    art::fill(img, art::circle(c + Vec2(-0.35f, 0.35f) * r, r * 0.22f), art::with_alpha(art::ink::white, 1));
  }
  return img;
}

Image sparkle_image(int size) {
  Image img(size, size);
  const Vec2 c(float(size) * 0.5f);
  const float r = float(size) * 0.48f;
  art::fill(img, art::star(c, r, r * 0.16f, 4, 90, r * 0.05f),
            art::radial(c, r, art::with_alpha(art::ink::white, 1), art::with_alpha(rgb(0xBDE8FF), 0.2f)));
  art::fill(img, art::circle(c, r * 0.22f),
            art::radial(c, r * 0.22f, art::ink::white, art::with_alpha(art::ink::white, 0.4f)));
  return img;
}

void style_jet(engine::ParticleSystem& jet, engine::TexturePtr droplet, engine::Vec3 towards) {
  jet.looping = true;
  jet.play_on_awake = true;
  jet.duration = 1;
  jet.rate_over_time = 140;
  jet.start_lifetime = {0.1f, 0.16f};
  jet.start_speed = {glm::length(towards) * 6.5f, glm::length(towards) * 8.5f};
  jet.start_size = {0.07f, 0.16f};
  // Local space carries drops in flight along with the nozzle; in world space a quick drag would
  // leave the jet trailing behind the tip.
  jet.simulation_space = engine::SimulationSpace::local;
  jet.shape.type = engine::ParticleShape::cone;
  jet.shape.radius = 0.03f;
  jet.shape.angle = 12;
  // The cone runs along its object's +z: the scene turns that object towards the hit point.
  jet.color_over_lifetime_enabled = true;
  jet.color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 0.95f), Color(0.85f, 0.95f, 1, 0.3f));
  jet.max_particles = 200;
  jet.texture = std::move(droplet);
}

void style_splash(engine::ParticleSystem& splash, engine::TexturePtr droplet) {
  splash.looping = true;
  splash.play_on_awake = false;
  splash.duration = 1;
  splash.rate_over_time = 90;
  splash.start_lifetime = {0.25f, 0.45f};
  splash.start_speed = {1.4f, 3.4f};
  splash.start_size = {0.08f, 0.22f};
  splash.drag = 3.5f;
  // World space leaves the drops where they were thrown up while the nozzle moves on; foam and
  // shine rely on the same to form a trail.
  splash.simulation_space = engine::SimulationSpace::world;
  splash.shape.type = engine::ParticleShape::circle;
  splash.shape.radius = 0.12f;
  splash.color_over_lifetime_enabled = true;
  splash.color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 0.9f), Color(0.8f, 0.93f, 1, 0));
  splash.max_particles = 200;
  splash.texture = std::move(droplet);
}

void style_foam(engine::ParticleSystem& foam, engine::TexturePtr bubbles) {
  foam.looping = true;
  foam.play_on_awake = false;
  foam.duration = 1;
  // At 28 a second and up to 1.2 s of life about 34 bubbles exist at once, well under the cap of
  // 80.
  foam.rate_over_time = 28;
  foam.start_lifetime = {0.7f, 1.2f};
  foam.start_speed = {0.1f, 0.5f};
  foam.start_size = {0.3f, 0.6f};
  foam.start_rotation = {0, 360};
  foam.drag = 2;
  foam.simulation_space = engine::SimulationSpace::world;
  foam.shape.type = engine::ParticleShape::circle;
  foam.shape.radius = 0.25f;
  foam.size_over_lifetime_enabled = true;
  foam.size_over_lifetime = engine::Curve{{0, 0.5f}, {0.3f, 1.0f}, {1, 1.15f}};
  foam.color_over_lifetime_enabled = true;
  foam.color_over_lifetime.color_keys = {{0, Color(1)}, {1, Color(1)}};
  // The alpha has to end at 0, because a bubble is at its largest when it dies and would otherwise
  // vanish with a pop.
  foam.color_over_lifetime.alpha_keys = {{0, 0.95f}, {0.6f, 0.85f}, {1, 0}};
  foam.max_particles = 80;
  foam.texture = std::move(bubbles);
}

void style_shine(engine::ParticleSystem& shine, engine::TexturePtr sparkle) {
  shine.looping = true;
  shine.play_on_awake = false;
  shine.duration = 1;
  shine.rate_over_time = 6;
  // Adds five sparkles for each unit travelled to the six a second of a resting nozzle, so a fast
  // drag doesn't thin out the trail.
  shine.rate_over_distance = 5;
  shine.start_lifetime = {0.5f, 0.9f};
  shine.start_speed = {0.0f, 0.3f};
  shine.start_size = {0.16f, 0.36f};
  shine.start_rotation = {0, 45};
  shine.simulation_space = engine::SimulationSpace::world;
  shine.shape.type = engine::ParticleShape::circle;
  shine.shape.radius = 0.5f;
  shine.size_over_lifetime_enabled = true;
  shine.size_over_lifetime = engine::Curve{{0, 0.2f}, {0.3f, 1.0f}, {1, 0.1f}};
  shine.blend = engine::BlendMode::additive;
  shine.max_particles = 60;
  shine.texture = std::move(sparkle);
}

// The throb and the hum make 12 and 58 whole cycles in the one second clip, so they can end in the
// phase they began with. Keep seconds times hertz whole when changing either.
engine::ClipPtr machine_loop() {
  return art::noise_loop({.seconds = 1.0f,
                          .low_hz = 1400,
                          .high_hz = 9000,
                          .throb_hz = 12,
                          .throb_depth = 0.12f,
                          .hum_hz = 58,
                          .hum_gain = 0.45f,
                          .volume = 0.5f,
                          .seed = 3,
                          .name = "wash_machine"});
}

engine::ClipPtr clean_chime() {
  return art::chime_sound({.seed = 5, .variation = 0, .pitch = 1.2f, .volume = 0.7f, .name = "wash_clean"});
}

engine::ClipPtr drop_whoosh() {
  return art::whoosh_sound({.seed = 8, .variation = 0, .pitch = 0.8f, .volume = 0.55f, .name = "wash_drop"});
}

engine::ClipPtr land_thud() {
  return art::thud_sound({.seed = 2, .variation = 0, .pitch = 0.9f, .volume = 0.7f, .name = "wash_land"});
}

// A patio half washed: a clean swathe through the grime, the lance over it
// with its fan of spray, foam and sparkles along the wet edge.
void paint_thumbnail(engine::Image& img) {
  const int w = img.width, h = img.height;
  // Positions and sizes below are for a 320 pixel square and scale with the shorter side.
  const float s = float(std::min(w, h)) / 320.0f;
  const Image clean = clean_image(Surface::patio, w, h);
  const Image grime = grime_image(Surface::patio, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      img.set(x, y, clean.get(x, y));
      // A clean band from lower left to upper right, with a soft wet edge.
      const float d = std::abs((float(y) - float(x) * 0.55f) / s - 70) - 62;
      // Keeps the grime outside the band. With s = 1, (100, 125) is on the band's centre line, d =
      // -62 and the grime goes; (0, 8) gives d = 0 and half of it; (0, 0) gives d = 8 and all of
      // it.
      const float keep = smoothstep01(-6, 6, d);
      Color g = grime.get(x, y);
      g.a *= keep;
      img.blend(x, y, g);
    }
  const int lance = int(200 * s);
  const Image rod = lance_image(lance);
  // Sets the lance's hit point on (200, 190). That is inside the clean band: 190 - 0.55 * 200 =
  // 80, only 10 from its centre line at 70.
  const Vec2 at = Vec2(200, 190) * s - lance_hit(lance);
  for (int y = 0; y < rod.height; ++y)
    for (int x = 0; x < rod.width; ++x) img.blend(int(at.x) + x, int(at.y) + y, rod.get(x, y));
  const Image fan = spray_fan_image(int(70 * s), int(60 * s));
  const Vec2 fan_at = Vec2(200, 190) * s - Vec2(float(fan.width) * 0.5f, 8 * s);
  for (int y = 0; y < fan.height; ++y)
    for (int x = 0; x < fan.width; ++x) img.blend(int(fan_at.x) + x, int(fan_at.y) + y, fan.get(x, y));
  const Image foam = foam_image(int(44 * s));
  for (const Vec2 f : {Vec2(150, 150), Vec2(108, 128), Vec2(184, 172)})
    for (int y = 0; y < foam.height; ++y)
      for (int x = 0; x < foam.width; ++x)
        img.blend(int(f.x * s) + x - foam.width / 2, int(f.y * s) + y - foam.height / 2, foam.get(x, y));
  const Image star = sparkle_image(int(34 * s));
  for (const Vec2 f : {Vec2(70, 90), Vec2(250, 230), Vec2(120, 70)})
    for (int y = 0; y < star.height; ++y)
      for (int x = 0; x < star.width; ++x)
        img.blend(int(f.x * s) + x - star.width / 2, int(f.y * s) + y - star.height / 2, star.get(x, y));
}

}  // namespace toys::wash_art
