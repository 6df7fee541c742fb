/*
 * Paints the mirror toy's pictures pixel by pixel and synthesises its wiping sound. The frame,
 * glass and grime of a design take their outline from the same glass_shape, which is what makes
 * them line up when stacked on one centre. Randomness comes from a hash of position and seed, so
 * the same arguments give the same picture. The sprite functions hand these painters to
 * scene::painted with a name and a pixels-per-unit figure that gives layers of different
 * resolution the same world size. The brush and the clips are made on first use and then shared.
 */
#include "toys/clean/mirror_cleaning_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/sounds.h"
#include "art/sprites.h"
#include "toys/common/scene_objects.h"

namespace toys::mirror_art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kRate = art::sound_rate;

// Scrambles the bits so that neighbouring inputs give unrelated results; the unsigned products
// wrap by definition, and no state is kept.
uint32_t hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
// The cast to unsigned lets negative coordinates wrap instead of failing. 24 bits are kept because
// a float holds that many exactly, so the result spans 0 to 1 with both ends reachable.
float hash01(int x, int y, uint32_t seed) {
  return float(hash(uint32_t(x) * 73856093U ^ uint32_t(y) * 19349663U ^ seed * 83492791U) & 0xFFFFFF) / float(0xFFFFFF);
}
// Smooth value noise, 0..1, cells of `cell` pixels.
float noise(Vec2 p, float cell, uint32_t seed) {
  // floor, not a plain cast, keeps cells even below zero. The weights sx and sy flatten out at
  // cell borders, which hides the grid: a quarter of the way across, 0.25 becomes about 0.16.
  const Vec2 q = p / cell;
  const int x0 = int(std::floor(q.x)), y0 = int(std::floor(q.y));
  const float fx = q.x - float(x0), fy = q.y - float(y0);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = hash01(x0, y0, seed), b = hash01(x0 + 1, y0, seed);
  const float c = hash01(x0, y0 + 1, seed), d = hash01(x0 + 1, y0 + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}
// Three layers of halving cell size, 48, 24 and 12 pixels for the grime. The weights add up to 1,
// so the sum stays within 0..1, and the shifted seeds keep the layers from repeating one another.
float fbm(Vec2 p, float cell, uint32_t seed) {
  return noise(p, cell, seed) * 0.55f + noise(p, cell * 0.5f, seed + 1) * 0.3f +
         noise(p, cell * 0.25f, seed + 2) * 0.15f;
}

Color mix(Color a, Color b, float t) {
  return a + (b - a) * t;
}

}  // namespace

const std::vector<MirrorDesign>& designs() {
  static const std::vector<MirrorDesign> list = {
      {"Classic", GlassShape::rounded, engine::rgb(0xC98A4B)},
      {"Oval", GlassShape::oval, engine::rgb(0xE8B84A), true},
      {"Bubble", GlassShape::round, engine::rgb(0xFF5A7A)},
      {"Arch", GlassShape::arch, engine::rgb(0x8A6CFF)},
  };
  return list;
}

// The outline within a w by h picture, drawn in by inset pixels on its sides. The round one takes
// the shorter side, so it stays a circle in a tall picture and leaves room above and below.
art::Shape glass_shape(GlassShape s, float w, float h, float inset) {
  const Vec2 c(w * 0.5f, h * 0.5f);
  switch (s) {
    case GlassShape::rounded:
      return art::rounded_rect(c, Vec2(w * 0.5f - inset, h * 0.5f - inset), w * 0.09f);
    case GlassShape::oval:
      return art::ellipse(c, Vec2(w * 0.5f - inset, h * 0.5f - inset));
    case GlassShape::round: {
      const float r = std::min(w, h) * 0.5f - inset;
      return art::circle(c, r);
    }
    case GlassShape::arch: {
      // A half circle as wide as the body tops it. For w 100, h 200 and inset 10, r is 40 and the
      // centre lies at 150, so the crown reaches 190. The height must exceed r plus twice the
      // inset, or the body's half height turns negative.
      const float r = w * 0.5f - inset;
      const float top = h - inset - r;  // the arch's centre
      const float bottom = inset;
      art::Shape body = art::rounded_rect(Vec2(c.x, (bottom + top) * 0.5f), Vec2(r, (top - bottom) * 0.5f), w * 0.04f);
      return art::unite(body, art::circle(Vec2(c.x, top), r));
    }
  }
  // Reached by a value with no case above; it covers the whole picture and ignores the inset.
  return art::rounded_rect(c, c, 0);
}

Image backdrop_image(int w, int h) {
  Image img(w, h);
  art::fill_vertical_gradient(img, {engine::rgb(0xE6FFF5), engine::rgb(0xBDEBD9)});
  // Square tiles with soft grout and a gloss on each tile.
  const float tile = float(w) / 5.0f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Position within the tile, 0..1, taken at pixel centres. At a width of 214 a tile is 42.8
      // pixels, so the 0.035 edge test below gives about 1.5 pixels of grout on either side of a
      // joint.
      const float tx = std::fmod(float(x) + 0.5f, tile) / tile,
                  ty = std::fmod(float(y) + 0.5f + tile * 0.3f, tile) / tile;
      const float edge = std::min(std::min(tx, 1 - tx), std::min(ty, 1 - ty));
      Color c = img.get(x, y);
      if (edge < 0.035f)
        c = mix(c, engine::rgb(0xF7FFFB), 0.8f);
      else
        c = mix(c, engine::rgb(0xFFFFFF), std::max(0.0f, 0.22f - (tx + (1 - ty)) * 0.18f));
      // A soft vignette toward the edges.
      const float vx = (float(x) / float(w) - 0.5f) * 2, vy = (float(y) / float(h) - 0.5f) * 2;
      // The tint starts where the squared distance passes 0.5. The middle of a side gets about
      // 0.09, and the corners, near 2, are held at 0.25.
      c = mix(c, engine::rgb(0x7FBFA8), std::clamp((vx * vx + vy * vy - 0.5f) * 0.18f, 0.0f, 0.25f));
      img.set(x, y, Color(glm::vec3(c), 1));
    }
  return img;
}

Image frame_image(const MirrorDesign& d, int w, int h, float border_px) {
  Image img(w, h, Color(0));
  // The glass edge lies 1.6 borders in from the picture's edge, and growing it by one border
  // leaves 0.6 for the shadow: with a border of 10, glass at 16 and frame at 6. The frame is
  // filled solid with no hole, so the glass has to be drawn over it.
  const float pad = border_px * 0.6f;
  const art::Shape outer = art::grow(glass_shape(d.shape, float(w), float(h), border_px + pad), border_px);
  art::soft_shadow(img, outer, {.offset = {0, -10}, .blur = 14, .opacity = 0.3f});
  const art::Tone t = art::tone_of(d.frame);
  art::fill(img, outer, art::linear({0, float(h)}, t.highlight, {float(w), 0}, t.rim));
  art::inner_rim(img, outer, border_px * 0.3f, t.rim);
  // A bevel: a lighter band just outside the glass.
  art::outline(img, glass_shape(d.shape, float(w), float(h), border_px + pad), border_px * 0.25f,
               Color(glm::vec3(t.highlight), 0.8f), border_px * 0.2f);
  if (d.metal)
    art::gloss(img, outer, {.strength = 0.5f, .inset = 0.05f, .sparkle = true});
  else
    art::gloss(img, outer, {.strength = 0.35f, .inset = 0.06f, .sparkle = false});
  return img;
}

Image glass_image(const MirrorDesign& d, int w, int h) {
  Image img(w, h, Color(0));
  const art::Shape glass = glass_shape(d.shape, float(w), float(h));
  art::fill(img, glass, art::vertical(0, engine::rgb(0x9FC3E6), float(h), engine::rgb(0xF0F8FF)));
  // The room's light in the glass: two slanted bright bands.
  for (int k = 0; k < 2; ++k) {
    // The first band is 16% of the width, the second 9% and fainter. Both lean right by 40% of the
    // width from bottom to top, and the intersection trims them to the glass.
    const float x0 = float(w) * (0.18f + 0.3f * float(k));
    const art::Shape band = art::intersect(glass, art::polygon({{x0, 0},
                                                                {x0 + float(w) * (0.16f - 0.07f * float(k)), 0},
                                                                {x0 + float(w) * (0.56f - 0.07f * float(k)), float(h)},
                                                                {x0 + float(w) * 0.4f, float(h)}}));
    art::fill(img, band, Color(1, 1, 1, 0.33f - 0.12f * float(k)));
  }
  art::outline(img, glass, 3, Color(1, 1, 1, 0.9f), -2);
  return img;
}

Image grime_image(const MirrorDesign& d, int w, int h, uint32_t seed) {
  Image img(w, h, Color(0));
  const art::Shape glass = glass_shape(d.shape, float(w), float(h));
  // How much of a pixel the glass covers, row by row. It skips pixels outside and later scales the
  // alpha, so the grime ends in the same soft edge as the glass.
  const std::vector<float> inside = art::coverage(glass, w, h);
  const Color film = engine::rgb(0x8C7A62), dark = engine::rgb(0x5E4B3A), spot = engine::rgb(0xE9E2D0);
  // Water spots and fingerprints, placed by the seed.
  struct Dot {
    Vec2 at;
    float r;
  };
  std::vector<Dot> spots, prints;
  // The second argument of hash01 serves as a channel number, so one seed yields separate values
  // for x, y and radius. Reusing a number would tie two of them together.
  for (int i = 0; i < 26; ++i)
    spots.push_back({{hash01(i, 1, seed) * float(w), hash01(i, 2, seed) * float(h)}, 2.5f + 5 * hash01(i, 3, seed)});
  for (int i = 0; i < 4; ++i)
    prints.push_back({{(0.2f + 0.6f * hash01(i, 4, seed)) * float(w), (0.2f + 0.6f * hash01(i, 5, seed)) * float(h)},
                      9 + 5 * hash01(i, 6, seed)});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float in = inside[size_t(y) * size_t(w) + size_t(x)];
      if (in <= 0) continue;
      const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      const float n = fbm(p, 48, seed);
      // Noise up to 0.45 stays plain film, and from about 0.9 it is fully dark. The alpha follows
      // the same noise, from 0.62 to 0.96, so darker patches are also thicker.
      Color c = mix(film, dark, std::clamp((n - 0.45f) * 2.2f, 0.0f, 1.0f));
      float a = 0.62f + 0.34f * n;
      for (const Dot& s : spots) {
        const float dd = glm::length(p - s.at) / s.r;
        if (dd < 1) c = mix(c, spot, (1 - dd) * 0.8f);
      }
      for (const Dot& f : prints) {
        // Shrinking y makes the print a quarter taller than wide. The sine below draws rings about
        // 3.7 pixels apart, and their darkening fades to nothing at 1.6 radii.
        const float dd = glm::length((p - f.at) * Vec2(1, 0.8f));
        if (dd < f.r * 1.6f) {
          const float ridge = 0.5f + 0.5f * std::sin(dd * 1.7f);
          c = mix(c, dark, ridge * 0.5f * (1 - dd / (f.r * 1.6f)));
          a = std::min(1.0f, a + ridge * 0.2f);
        }
      }
      img.set(x, y, Color(glm::vec3(c), a * in));
    }
  return img;
}

Image cloth_brush_image(int w, int h) {
  // Bristle streaks: soft dots across the cloth's width, each wiping a line
  // along the stroke; the cloth between them takes only a little each pass.
  Image img(w, h, Color(0));
  const Vec2 c(float(w) * 0.5f, float(h) * 0.5f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      const Vec2 q = (p - c) / c;
      const float r = glm::length(q);
      if (r >= 1) continue;
      // Alpha is the strength of one stamp and is kept tiny: at most 5/255 from the cloth body and
      // 22/255 from a bristle. Noise below 0.55 adds no bristle, which leaves gaps between the
      // streaks. Larger figures would make the wipe look like a solid disc.
      const float body = (1 - r * r) * 5.0f / 255.0f;
      const float bristle = noise(p, 5.5f, 17);
      const float streak = std::clamp((bristle - 0.55f) * 4, 0.0f, 1.0f) * (1 - r) * 22.0f / 255.0f;
      img.set(x, y, Color(1, 1, 1, std::min(1.0f, body + streak)));
    }
  return img;
}

Image shine_image(int w, int h) {
  Image img(w, h, Color(0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float u = (float(x) + 0.5f) / float(w) * 2 - 1;
      // Brightness depends on x alone: 0.8 in the middle column, 0.45 halfway to a side and close
      // to nothing at the edges, so the strip shows no hard border.
      img.set(x, y, Color(1, 1, 1, std::pow(std::max(0.0f, 1 - u * u), 2.0f) * 0.8f));
    }
  return img;
}

Image sparkle_image(int size) {
  Image img(size, size, Color(0));
  const float c = float(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = std::abs(float(x) + 0.5f - c) / c, dy = std::abs(float(y) + 0.5f - c) / c;
      // Two crossed arms, each a seventh of the half size to either side of its axis and thinning
      // out to the tip. The round glow ends at about 0.45 of the half size, and squaring it
      // softens its rim.
      const float star = std::max(std::max(0.0f, 1 - dx * 7) * (1 - dy), std::max(0.0f, 1 - dy * 7) * (1 - dx));
      const float glow = std::max(0.0f, 1 - std::sqrt(dx * dx + dy * dy) * 2.2f);
      img.set(x, y, Color(1, 1, 1, std::min(1.0f, star + glow * glow)));
    }
  return img;
}

Image card_mirror_image(const MirrorDesign& d, int size) {
  const int w = int(float(size) * 0.72f), h = size;
  Image frame = frame_image(d, w, h, float(size) * 0.07f);
  const Image glass = glass_image(d, w, h);
  // The glass inset by the frame's border and padding.
  const int inset = int(float(size) * 0.07f * 1.6f);
  // Painted afresh at the size of the frame's opening, not scaled down, so its outline keeps its
  // thickness. For size 110 the frame is 79 wide and the inset 12, which leaves 55 for the glass.
  const Image inner = glass_image(d, w - 2 * inset, h - 2 * inset);
  for (int y = 0; y < inner.height; ++y)
    for (int x = 0; x < inner.width; ++x) frame.blend(x + inset, y + inset, inner.get(x, y));
  (void)glass;
  Image out(size, size, Color(0));
  const int ox = (size - w) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.blend(x + ox, y, frame.get(x, y));
  return out;
}

// Works on a square as wide as the image, replacing what was there, then blends frame, glass,
// grime and sparkle in that order. For a width of 200 the frame is 132 wide and starts at x 34.
void paint_thumbnail(Image& img) {
  const int s = img.width;
  Image back = backdrop_image(s, s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) img.set(x, y, back.get(x, y));
  const MirrorDesign& d = designs()[0];
  const int w = int(float(s) * 0.66f), h = int(float(s) * 0.84f);
  const int ox = (s - w) / 2, oy = (s - h) / 2;
  const float border = float(s) * 0.05f;
  const Image frame = frame_image(d, w, h, border);
  const int inset = int(border * 1.6f);
  const Image glass = glass_image(d, w - 2 * inset, h - 2 * inset);
  const Image grime = grime_image(d, w - 2 * inset, h - 2 * inset, 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.blend(x + ox, y + oy, frame.get(x, y));
  for (int y = 0; y < glass.height; ++y)
    for (int x = 0; x < glass.width; ++x) {
      img.blend(x + ox + inset, y + oy + inset, glass.get(x, y));
      // A clean swath wiped diagonally through the grime.
      const float u = float(x) / float(glass.width), v = float(y) / float(glass.height);
      // Distance from a slanted line that runs from u 0.02 at the bottom to u 0.92 at the top.
      // Grime is gone within 0.16 of it and back in full at about 0.27.
      const float band = std::abs((u - v * 0.9f) - 0.02f);
      Color g = grime.get(x, y);
      g.a *= std::clamp((band - 0.16f) * 9, 0.0f, 1.0f);
      img.blend(x + ox + inset, y + oy + inset, g);
    }
  const Image spark = sparkle_image(s / 5);
  // The offsets put the sparkle's centre a little up and right of the middle, which lies on the
  // wiped swath.
  for (int y = 0; y < spark.height; ++y)
    for (int x = 0; x < spark.width; ++x) img.blend(x + s / 2 - spark.width / 4, y + s / 2, spark.get(x, y));
}

// --- The scene's art ---

namespace {
// Glass and grime both get their height here, so their proportions agree whatever their
// resolution.
int glass_h(int w) {
  return int(float(w) * kGlassHeight / kGlassWidth);
}
}  // namespace

// 214 by 380 pixels at 20 per unit make 10.7 by 19 world units, the figures CleaningMirror::start
// divides by to fill the screen. Change them together.
engine::SpritePtr backdrop_sprite(engine::Engine& e) {
  return scene::painted(
      e, "mirror backdrop", [] { return backdrop_image(214, 380); }, 20);
}

engine::SpritePtr frame_sprite(engine::Engine& e, int index) {
  // The frame shares the glass's pixels per unit. Its picture is larger by 1.6 borders on each
  // side, the same inset frame_image uses, so the opening comes out at the size of the glass.
  const float ppu = float(kGlassPx) / kGlassWidth;
  const float border = kFrameBorder * ppu;
  const int w = int(float(kGlassPx) + 2 * border * 1.6f), h = int(float(glass_h(kGlassPx)) + 2 * border * 1.6f);
  return scene::painted(
      e, "mirror frame " + std::to_string(index),
      [index, w, h, border] { return frame_image(designs()[size_t(index)], w, h, border); }, ppu);
}

engine::SpritePtr glass_sprite(engine::Engine& e, int index) {
  return scene::painted(
      e, "mirror glass " + std::to_string(index),
      [index] { return glass_image(designs()[size_t(index)], kGlassPx, glass_h(kGlassPx)); },
      float(kGlassPx) / kGlassWidth);
}

// Pixels per unit follow from kGrimePx, so the grime covers the glass at its own resolution. The
// index goes unchecked into designs() and must name an entry there; it also varies the seed,
// giving each mirror its own dirt.
engine::SpritePtr grime_sprite(engine::Engine& e, int index) {
  return scene::painted(
      e, "mirror grime " + std::to_string(index),
      [index] { return grime_image(designs()[size_t(index)], kGrimePx, glass_h(kGrimePx), uint32_t(7 + index)); },
      float(kGrimePx) / kGlassWidth);
}

engine::SpritePtr shine_sprite(engine::Engine& e) {
  return scene::painted(
      e, "mirror shine", [] { return shine_image(64, 256); }, 64.0f / 1.6f);
}

engine::TexturePtr sparkle_texture(engine::Engine& e) {
  return scene::painted(e, "mirror sparkle", [] { return sparkle_image(48); })->texture;
}

engine::SpritePtr card_sprite(engine::Engine& e) {
  return scene::painted(e, "mirror card", [] { return art::card_image(150, 150, 30, engine::rgb(0xFFFBF5)); });
}

engine::SpritePtr card_mirror_sprite(engine::Engine& e, int index) {
  return scene::painted(e, "mirror card face " + std::to_string(index),
                        [index] { return card_mirror_image(designs()[size_t(index)], 110); });
}

engine::SpritePtr restart_sprite(engine::Engine& e) {
  return scene::painted(e, "mirror restart", [] {
    Image img = art::circle_sprite(120, art::tone(art::Candy::blue));
    const Vec2 c(float(img.width) * 0.5f, float(img.height) * 0.5f + 3);
    // The wedge cuts a gap in the ring between about 18 and 45 degrees, and the triangle below
    // covers the gap's lower end as an arrowhead.
    const art::Shape arc = art::subtract(art::ring(c, 30, 10), art::polygon({c, c + Vec2(60, 20), c + Vec2(60, 60)}));
    art::fill(img, arc, Color(1));
    art::fill(img, art::polygon({c + Vec2(22, 2), c + Vec2(46, 10), c + Vec2(38, 34)}), Color(1));
    return img;
  });
}

engine::SpritePtr cloth_sprite(engine::Engine& e) {
  return scene::painted(
      e, "mirror cloth",
      [] {
        // A folded microfibre cloth: a soft blue square with a fold and a stitched hem.
        Image img(160, 160, Color(0));
        const art::Shape body = art::rounded_rect({80, 82}, {58, 54}, 18);
        art::soft_shadow(img, body, {.offset = {0, -8}, .blur = 12, .opacity = 0.3f});
        const art::Tone t = art::tone(art::Candy::blue);
        art::fill(img, body, art::linear({20, 140}, t.highlight, {140, 20}, t.base));
        art::fill(img, art::intersect(body, art::polygon({{22, 60}, {140, 108}, {140, 140}, {22, 140}})),
                  Color(1, 1, 1, 0.14f));
        art::outline(img, art::rounded_rect({80, 82}, {50, 46}, 14), 2, Color(1, 1, 1, 0.55f));
        art::inner_rim(img, body, 6, t.rim);
        for (int y = 0; y < img.height; ++y)
          for (int x = 0; x < img.width; ++x) {
            Color c = img.get(x, y);
            // Skips the shadow, whose opacity is 0.3, so that only the cloth gets fibres. One
            // shift of up to 0.03 goes to all three channels and leaves the hue nearly alone.
            if (c.a <= 0.5f) continue;
            const float fibre = (hash01(x, y, 21) - 0.5f) * 0.06f;
            img.set(x, y, Color(glm::clamp(glm::vec3(c) + fibre, 0.0f, 1.0f), c.a));
          }
        return img;
      },
      160.0f / 1.5f);
}

kit::EraseBrushPtr cloth_brush() {
  static const kit::EraseBrushPtr brush = kit::EraseBrush::from_image(cloth_brush_image(int(kBrushPx), int(kBrushPx)));
  return brush;
}

namespace {

// A cloth rubbing glass: strokes of filtered noise, and now and then a squeak
// (a chirp around 1.5 kHz with a wobble). Two seconds that loop without a seam.
engine::ClipPtr wipe_loop() {
  const int n = kRate * 2;
  std::vector<float> s(static_cast<size_t>(n));
  uint32_t r = 99;
  float lp = 0, bp = 0;
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / float(kRate);
    // A fixed starting value makes the noise the same on every run. The low eight bits are dropped
    // because they are the least random in this kind of generator.
    r = r * 1664525u + 1013904223u;
    const float white = float(r >> 8) / float(1 << 24) * 2 - 1;
    lp += (white - lp) * 0.25f;
    // bp trails lp slowly, so their difference drops the rumble while lp has already dulled the
    // hiss; what remains is the rubbing band.
    bp += (lp - bp) * 0.08f;
    const float strokes = 0.55f + 0.45f * std::sin(2 * kPi * 3.0f * t);  // three strokes a second, whole cycles
    float v = (lp - bp) * 0.6f * strokes;
    // Squeaks at fixed places in the loop.
    for (const float at : {0.18f, 0.83f, 1.41f}) {
      // u runs 0..1 over a squeak's 0.11 seconds. The sin(kPi * u) envelope is zero at both ends,
      // so squeaks start and stop without a click, and the last is over by 1.52 seconds, well
      // before the loop's end.
      const float u = (t - at) / 0.11f;
      if (u < 0 || u > 1) continue;
      const float f = 1350 + 380 * u + 60 * std::sin(2 * kPi * 28 * t);
      v += std::sin(2 * kPi * f * t) * std::sin(kPi * u) * 0.32f;
    }
    s[size_t(i)] = v;
  }
  // Level the clip and take out any offset.
  double mean = 0;
  for (float v : s) mean += v;
  mean /= double(n);
  // The tiny start value keeps the division below from failing on silence. The next loop also
  // subtracts the mean in place while it looks for the peak, which is then scaled to 0.7.
  float top = 1e-6f;
  for (float& v : s) top = std::max(top, std::abs(v -= float(mean)));
  for (float& v : s) v *= 0.7f / top;
  return engine::AudioClip::from_samples("mirror_wipe", kRate, 1, std::move(s));
}

}  // namespace

// Both clips are synthesised on the first call, so that call carries the cost; later ones return
// the same pair.
const MirrorClips& clips() {
  static const MirrorClips made{
      wipe_loop(),
      art::chime_sound({.seed = 4, .variation = 0, .pitch = 1.25f, .volume = 0.7f, .name = "mirror_clean"})};
  return made;
}

}  // namespace toys::mirror_art
