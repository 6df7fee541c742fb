/*
 * Paints the carpet toy's pictures and computes its sounds in code. The image functions work out
 * pixels from coordinates, colours and a seeded hash, so equal arguments give an equal picture.
 * The sprite functions hand those painters to scene::painted with a name and a pixels-per-unit
 * scale that fits the picture to its world size. Rug, dirt, cover and wet pictures share one pixel
 * size and one scale, so they line up when stacked. The thumbnail calls the painters directly and
 * needs no engine, while the brush and the clips are made on first use and then shared.
 */
#include "toys/clean/carpet_cleaning_art.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "art/sounds.h"
#include "art/sprites.h"
#include "shell/shell_art.h"
#include "toys/common/scene_objects.h"

namespace toys::carpet_art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kRate = art::sound_rate;

// Each step can be undone (a xor with its own shift, a multiply by an odd number), so two
// different inputs never give the same result. Zero stays zero.
uint32_t hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
float hash01(int x, int y, uint32_t seed) {
  // Negative coordinates wrap through uint32_t. A float holds 24 bits exactly, and dividing by
  // 0xFFFFFF makes both 0 and 1 possible results.
  return float(hash(uint32_t(x) * 73856093U ^ uint32_t(y) * 19349663U ^ seed * 83492791U) & 0xFFFFFF) / float(0xFFFFFF);
}
// Value noise: hashes the four corners of the cell round p and blends them along x, then along y,
// so the result stays within 0 to 1. cell is the blotch size in the units of p and must not be
// zero.
float noise(Vec2 p, float cell, uint32_t seed) {
  const Vec2 q = p / cell;
  // A plain cast would turn -0.5 into 0 and leave fx negative; floor keeps it within 0 to 1.
  const int x0 = int(std::floor(q.x)), y0 = int(std::floor(q.y));
  const float fx = q.x - float(x0), fy = q.y - float(y0);
  // Smooth weights with no slope at either end, so neighbouring cells join without a crease: 0.25
  // becomes 0.0625 * 2.5 = 0.156, and 0.5 stays 0.5.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = hash01(x0, y0, seed), b = hash01(x0 + 1, y0, seed);
  const float c = hash01(x0, y0 + 1, seed), d = hash01(x0 + 1, y0 + 1, seed);
  const float top = a + (b - a) * sx, bottom = c + (d - c) * sx;
  return top + (bottom - top) * sy;
}
// t is not clamped here, so callers keep it within 0 to 1. Alpha is blended along with the colour.
Color mix(Color a, Color b, float t) {
  return a + (b - a) * t;
}

}  // namespace

const RugDesign& rug_design(int rug) {
  static const RugDesign designs[2] = {
      {engine::rgb(0xC8423B), engine::rgb(0xF3E3C3), engine::rgb(0x2D3A6B), engine::rgb(0xE9B949)},
      {engine::rgb(0x2F8F9D), engine::rgb(0xF6E9D2), engine::rgb(0x1D4E6B), engine::rgb(0xFF7A59)},
  };
  // The index wraps, so rug 2 would get the first design again. rug must not be negative, since %
  // keeps the sign.
  return designs[rug % 2];
}

Image floor_image(int w, int h) {
  Image img(w, h);
  const float plank = float(w) / 6.0f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int col = int(float(x) / plank);
      // Every other column is shifted by half a plank, which staggers the end joints. At 216 by
      // 384 a plank is 36 by 120 pixels: x = 40, y = 60 lies in column 1, and 0.5 + 0.5 puts it at
      // the start of row 1.
      const float off = float(col % 2) * 0.5f;
      const float len = float(h) / 3.2f;
      const int row = int((float(y) / len) + off);
      // The stretched coordinates turn blotches into grain: a cell of 6 covers 2 pixels across and
      // 24 along the plank. The seed changes with column and row, so the grain breaks off at the
      // joints.
      const float grain = noise(Vec2(float(x) * 3, float(y) * 0.25f), 6, uint32_t(col * 7 + row));
      Color c = mix(engine::rgb(0xE9C79B), engine::rgb(0xD6A772), grain * 0.7f + hash01(col, row, 3) * 0.3f);
      // fy uses the same offset as row, so the dark joint falls where the row number changes.
      const float fx = std::fmod(float(x), plank), fy = std::fmod(float(y) / len + off, 1.0f) * len;
      if (fx < 1.2f || fy < 1.2f) c = mix(c, engine::rgb(0xA87A4D), 0.7f);
      const float vy = float(y) / float(h);
      // Lightens from 60% of the height on, up to almost 0.4 * 0.4 = 16% at the last row.
      c = mix(c, engine::rgb(0xFFF4E6), std::max(0.0f, vy - 0.6f) * 0.4f);
      img.set(x, y, Color(glm::vec3(c), 1));
    }
  return img;
}

// Sorts each pixel by its distance to the nearest edge: fringe, border, band, inner border, field.
// The ring widths are fractions of w on all four sides, so they are equally thick; at 200 wide
// they end at 10, 22 and 25 pixels.
Image rug_image(const RugDesign& d, int w, int h) {
  Image img(w, h, Color(0));
  const Vec2 c(float(w) * 0.5f, float(h) * 0.5f);
  const float fringe = float(h) * 0.035f;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      // Fringes at both ends.
      if (p.y < fringe || p.y > float(h) - fringe) {
        // Threads three pixels wide with gaps of three. The gaps stay transparent because the
        // image starts out empty.
        if (int(p.x / 3.0f) % 2 == 0 && p.x > 4 && p.x < float(w) - 4)
          img.set(x, y, Color(glm::vec3(d.border) * 0.95f, 1));
        continue;
      }
      const float ex = std::min(p.x, float(w) - p.x), ey = std::min(p.y - fringe, float(h) - fringe - p.y);
      const float e = std::min(ex, ey);
      Color col = d.field;
      if (e < float(w) * 0.05f) {
        col = d.border;
      } else if (e < float(w) * 0.11f) {
        // The band: a running pattern of diamonds.
        const float along = ex < ey ? p.y : p.x;
        // A triangle wave along the band: 1 at 0, 0 at 9 pixels, 1 again at 18. It sets the
        // diamond's half width, which swells to fill 90% of the band and shrinks to a point once
        // every 18 pixels.
        const float u = std::abs(std::fmod(along / 9.0f, 2.0f) - 1);
        const float across = (e - float(w) * 0.05f) / (float(w) * 0.06f);
        col = std::abs(across - 0.5f) < u * 0.45f ? d.medallion : d.band;
      } else if (e < float(w) * 0.125f) {
        col = d.border;
      } else {
        // The field: a medallion in the middle, corner pieces, a soft weave.
        const Vec2 q = (p - c) / Vec2(float(w) * 0.32f, float(h) * 0.3f);
        // Adding the two absolute offsets makes lines of equal value diamond-shaped. At 200 wide,
        // q.x reaches 1 at 64 pixels, so the medallion's 0.55 ends 35 pixels to the side of the
        // centre.
        const float diamond = std::abs(q.x) + std::abs(q.y);
        if (diamond < 0.55f)
          col = diamond < 0.3f ? d.band : d.medallion;
        else if (diamond < 0.62f)
          col = d.border;
        // Faint outlines repeat at every sixth; the cut at 0.7 makes 5/6 = 0.83 the first one
        // drawn.
        const float r = std::fmod(diamond * 6.0f, 1.0f);
        if (diamond > 0.7f && r < 0.12f) col = mix(col, d.band, 0.5f);
      }
      // Up to 4% of random shading plus a 2% checkerboard. Together they can lift a pale channel
      // past 1, hence the clamp.
      const float weave = (hash01(x, y, 9) - 0.5f) * 0.08f + (((x + y) % 2) ? 0.02f : -0.02f);
      img.set(x, y, Color(glm::clamp(glm::vec3(col) * (1 + weave), 0.0f, 1.0f), 1));
    }
  return img;
}

// Draws from back to front: shadow, body, ends, gloss. The body keeps 6 pixels away from each
// side, which leaves some room for the blurred shadow.
Image roll_image(const RugDesign& d, int w, int h) {
  Image img(w, h, Color(0));
  const art::Shape body = art::rounded_rect(Vec2(float(w) * 0.5f, float(h) * 0.5f),
                                            Vec2(float(w) * 0.5f - 6, float(h) * 0.5f - 6), float(h) * 0.45f);
  art::soft_shadow(img, body, {.offset = {0, -6}, .blur = 8, .opacity = 0.3f});
  art::fill(img, body, [&d, h](Vec2 p) {
    const float v = p.y / float(h);
    // A sine over the height rounds the roll: full colour halfway up, 55% at both edges.
    const float shade = 0.55f + 0.45f * std::sin(v * kPi);
    const bool stripe = std::fmod(p.y, float(h) * 0.22f) < float(h) * 0.06f;
    return Color(glm::vec3(stripe ? d.medallion : d.field) * shade, 1);
  });
  // The roll's ends: spirals of the rug seen edge on.
  for (const float ex : {14.0f, float(w) - 14.0f}) {
    const art::Shape end = art::ellipse(Vec2(ex, float(h) * 0.5f), Vec2(10, float(h) * 0.44f));
    art::fill(img, end, Color(glm::vec3(d.border) * 0.9f, 1));
    // Three rings at a quarter, a half and three quarters of the end's size suggest the winding.
    for (int k = 1; k < 4; ++k)
      art::outline(img,
                   art::ellipse(Vec2(ex, float(h) * 0.5f), Vec2(10.0f * float(k) / 4, float(h) * 0.44f * float(k) / 4)),
                   1.5f, Color(glm::vec3(d.field) * 0.8f, 1));
  }
  art::gloss(img, body, {.strength = 0.25f, .inset = 0.1f, .sparkle = false});
  return img;
}

// Layers are numbered like the tools that work them. The fringe rows stay transparent. Blotch and
// noise sizes are in pixels and do not follow w and h, so a smaller picture shows coarser dirt.
Image dirt_image(int layer, int w, int h, uint32_t seed) {
  Image img(w, h, Color(0));
  const float fringe = float(h) * 0.035f;
  for (int y = int(fringe); y < h - int(fringe); ++y)
    for (int x = 0; x < w; ++x) {
      const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      // The weights add up to 1, so n stays within 0 to 1. The second seed keeps the fine noise
      // from echoing the coarse one.
      const float n = noise(p, 22, seed) * 0.6f + noise(p, 7, seed + 1) * 0.4f;
      Color c(0);
      switch (layer) {
        case 0: {  // dust, crumbs and fluff
          // One draw decides between three looks: about 3.5% of the pixels become dark crumbs, the
          // next 2.5% tan ones, the rest dust.
          const float speck = hash01(x, y, seed);
          c = Color(glm::vec3(engine::rgb(0xA59E93)), 0.25f + 0.35f * n);
          if (speck > 0.965f)
            c = Color(glm::vec3(engine::rgb(0x6E6358)), 0.95f);
          else if (speck > 0.94f)
            c = Color(glm::vec3(engine::rgb(0xD9B47A)), 0.9f);
          break;
        }
        case 1: {  // stains: blotches with darker rims
          float best = 9;
          for (int i = 0; i < 7; ++i) {
            // The second argument picks separate draws for blotch i: 1 and 2 place it, 3 sizes it.
            const Vec2 at(hash01(i, 1, seed) * float(w), (0.1f + 0.8f * hash01(i, 2, seed)) * float(h));
            const float r = 14 + 16 * hash01(i, 3, seed);
            // Distance in blotch radii, with n stretching the radius by 0.8 to 1.2 for a ragged
            // outline. The minimum merges overlapping blotches instead of darkening them twice.
            best = std::min(best, glm::length(p - at) / (r * (0.8f + 0.4f * n)));
          }
          if (best < 1.1f) {
            // A soft edge, a darker dried rim, a paler middle.
            const float edge = std::clamp((1.1f - best) / 0.2f, 0.0f, 1.0f);
            // The rim peaks at 0.85 and is gone at 0.7 and at 1. So alpha is 0.8 + 0.2n at best =
            // 0.85 and 0.55 + 0.2n at 0.3, while at 1 the edge halves it.
            const float rim = std::clamp(1 - std::abs(best - 0.85f) / 0.15f, 0.0f, 1.0f);
            const Color ink = mix(engine::rgb(0x8A5530), engine::rgb(0x4E2A18), rim);
            c = Color(glm::vec3(ink), edge * (0.55f + 0.2f * n + 0.25f * rim));
          }
          break;
        }
        case 2:  // grime: an uneven dull film
          // Alpha runs from 0.14 where n is 0 to 0.69 where n is 1, so the film has no holes.
          c = Color(glm::vec3(mix(engine::rgb(0x5E5244), engine::rgb(0x7A6A55), n)),
                    std::clamp(0.25f + 0.55f * (n - 0.2f), 0.0f, 0.7f));
          break;
        default:  // soap haze: pale streaks left by the scrub
          // Squeezing x and stretching y makes a noise cell 25 pixels wide and 5 high, hence
          // streaks across the rug.
          c = Color(1, 1, 0.97f,
                    std::clamp(0.18f + 0.3f * noise(Vec2(p.x * 0.4f, p.y * 2), 10, seed) + 0.15f * n, 0.0f, 0.6f));
          break;
      }
      img.set(x, y, c);
    }
  return img;
}

Image wet_image(int w, int h) {
  Image img(w, h, Color(0));
  const float fringe = float(h) * 0.035f;
  for (int y = int(fringe); y < h - int(fringe); ++y)
    for (int x = 0; x < w; ++x) {
      // A slanted band of light: its centre starts at 20% of the width in row 0, moves half a
      // pixel per row, and fades out 12% of the width to either side.
      const float sheen =
          std::max(0.0f, 1 - std::abs(float(x) - float(y) * 0.5f - float(w) * 0.2f) / (float(w) * 0.12f));
      img.set(x, y, mix(Color(0.05f, 0.1f, 0.22f, 0.42f), Color(0.85f, 0.95f, 1, 0.45f), sheen * 0.6f));
    }
  return img;
}

// Measures are fractions of the size, so one drawing serves both the scene and the thumbnail.
// Later parts cover earlier ones, so the order counts: the tube goes under the nozzle head, the
// bristle ends under the brush. Any number without a case of its own gives the water gun.
Image tool_image(int tool, int size) {
  Image img(size, size, Color(0));
  const float s = float(size);
  const Vec2 c(s * 0.5f, s * 0.5f);
  switch (tool) {
    case 0: {  // vacuum nozzle with its tube
      art::draw_body(img, art::capsule(c + Vec2(s * 0.08f, s * 0.1f), c + Vec2(s * 0.3f, s * 0.46f), s * 0.07f),
                     art::tone(art::Candy::blue));
      art::draw_body(img, art::rounded_rect(c, Vec2(s * 0.4f, s * 0.12f), s * 0.08f),
                     art::tone_of(engine::rgb(0x5B6275)), {.finish = art::Finish::metal});
      art::fill(img, art::rounded_rect(c - Vec2(0, s * 0.09f), Vec2(s * 0.36f, s * 0.025f), s * 0.02f),
                engine::rgb(0x2E3240));
      break;
    }
    case 1: {  // stain spray bottle
      art::draw_body(img, art::rounded_rect(c - Vec2(0, s * 0.12f), Vec2(s * 0.17f, s * 0.26f), s * 0.08f),
                     art::tone(art::Candy::pink));
      art::draw_body(img, art::rounded_rect(c + Vec2(-s * 0.02f, s * 0.22f), Vec2(s * 0.14f, s * 0.08f), s * 0.03f),
                     art::tone(art::Candy::violet));
      art::draw_body(img, art::rounded_rect(c + Vec2(-s * 0.18f, s * 0.25f), Vec2(s * 0.06f, s * 0.03f), s * 0.01f),
                     art::tone(art::Candy::violet));
      art::fill(img, art::rounded_rect(c - Vec2(0, s * 0.12f), Vec2(s * 0.1f, s * 0.08f), s * 0.03f),
                Color(1, 1, 1, 0.85f));
      break;
    }
    case 2: {  // scrub brush
      for (int i = 0; i < 9; ++i) {
        const float x = c.x - s * 0.32f + s * 0.08f * float(i);
        art::fill(img, art::capsule(Vec2(x, c.y - s * 0.14f), Vec2(x, c.y - s * 0.04f), s * 0.02f),
                  engine::rgb(0xFFF0B8));
      }
      art::draw_body(img, art::rounded_rect(c + Vec2(0, s * 0.04f), Vec2(s * 0.38f, s * 0.1f), s * 0.09f),
                     art::tone(art::Candy::yellow));
      art::draw_body(img, art::capsule(c + Vec2(-s * 0.2f, s * 0.2f), c + Vec2(s * 0.2f, s * 0.2f), s * 0.05f),
                     art::tone(art::Candy::orange));
      break;
    }
    default: {  // water gun
      art::draw_body(img, art::rounded_rect(c + Vec2(s * 0.05f, s * 0.08f), Vec2(s * 0.3f, s * 0.1f), s * 0.08f),
                     art::tone(art::Candy::blue));
      art::draw_body(img, art::rounded_rect(c + Vec2(s * 0.2f, -s * 0.12f), Vec2(s * 0.07f, s * 0.16f), s * 0.05f),
                     art::tone(art::Candy::green));
      art::draw_body(img, art::capsule(c + Vec2(-s * 0.25f, s * 0.08f), c + Vec2(-s * 0.4f, s * 0.08f), s * 0.04f),
                     art::tone_of(engine::rgb(0xC9D1DE)), {.finish = art::Finish::metal});
      break;
    }
  }
  return img;
}

// Expects a square image, since the width serves as the height too. Freezes one moment of play: a
// partly unrolled rug, vacuumed on one side.
void paint_thumbnail(Image& img) {
  const int s = img.width;
  const Image floor = floor_image(s, s);
  for (int y = 0; y < s; ++y)
    for (int x = 0; x < s; ++x) img.set(x, y, floor.get(x, y));
  const int rw = int(float(s) * 0.64f), rh = int(float(s) * 0.62f);
  // Keeps the rug's proportions, 1.25 times as high as wide, so it is about 0.8 of s high while
  // 0.62 is shown.
  const Image rug = rug_image(rug_design(0), rw, int(float(rw) * kRugHeight / kRugWidth));
  // Listed from bottom to top in the scene's stacking order: grime, stains, dust.
  const Image layers[3] = {dirt_image(2, rug.width, rug.height, 5), dirt_image(1, rug.width, rug.height, 6),
                           dirt_image(0, rug.width, rug.height, 7)};
  const int ox = (s - rw) / 2, oy = int(float(s) * 0.1f);
  for (int y = rug.height - rh; y < rug.height; ++y)
    for (int x = 0; x < rug.width; ++x) {
      // The first row shown, height - rh, lands on oy, and the roll drawn afterwards covers that
      // cut edge.
      const int px = x + ox, py = y + oy - (rug.height - rh);
      img.blend(px, py, rug.get(x, y));
      // Dirty where the nozzle has not been yet: left of a clean swath behind it.
      if (float(x) < float(rug.width) * 0.55f + float(y - rug.height) * 0.25f)
        for (const Image& l : layers) img.blend(px, py, l.get(x, y));
    }
  const Image roll = roll_image(rug_design(0), rw + 20, int(float(s) * 0.13f));
  for (int y = 0; y < roll.height; ++y)
    for (int x = 0; x < roll.width; ++x) img.blend(x + ox - 10, y + oy - roll.height / 3, roll.get(x, y));
  const Image tool = tool_image(0, int(float(s) * 0.42f));
  for (int y = 0; y < tool.height; ++y)
    for (int x = 0; x < tool.width; ++x) img.blend(x + s / 2 - tool.width / 6, y + s / 2, tool.get(x, y));
}

// --- The scene's art ---

engine::SpritePtr floor_sprite(engine::Engine& e) {
  // 384 pixels at 20 per unit make 19.2 units, twice the 9.6 the scene gives its camera.
  return scene::painted(
      e, "carpet floor", [] { return floor_image(216, 384); }, 20);
}

engine::SpritePtr rug_sprite(engine::Engine& e, int rug) {
  // 200 pixels over 7.6 units also make 250 pixels 9.5 units high, so kRugPx and kRugPxHigh have
  // to keep the ratio of kRugWidth and kRugHeight.
  return scene::painted(
      e, "carpet rug " + std::to_string(rug), [rug] { return rug_image(rug_design(rug), kRugPx, kRugPxHigh); },
      float(kRugPx) / kRugWidth);
}

engine::SpritePtr roll_sprite(engine::Engine& e, int rug) {
  // The roll stands out 0.3 units on each side of the rug. Its 64 pixels come to about 1.6 units,
  // the height of its collider in the scene.
  return scene::painted(
      e, "carpet roll " + std::to_string(rug), [rug] { return roll_image(rug_design(rug), 330, 64); },
      330.0f / (kRugWidth + 0.6f));
}

engine::SpritePtr dirt_sprite(engine::Engine& e, int rug, int layer) {
  // dirt_image also uses seed + 1, so a step of 5 keeps the rugs apart: rug 0 takes 11 to 15, rug
  // 1 takes 16 to 20.
  return scene::painted(
      e, "carpet dirt " + std::to_string(rug) + " " + std::to_string(layer),
      [rug, layer] { return dirt_image(layer, kRugPx, kRugPxHigh, uint32_t(11 + rug * 5 + layer)); },
      float(kRugPx) / kRugWidth);
}

engine::SpritePtr cover_sprite(engine::Engine& e, int rug) {
  return scene::painted(
      e, "carpet cover " + std::to_string(rug),
      [rug] {
        // The seeds equal those of dirt_sprite for layers 2 and 0, so grime and dust keep their
        // pattern when the real layers take over. Change both places together.
        Image img = dirt_image(2, kRugPx, kRugPxHigh, uint32_t(11 + rug * 5 + 2));
        const Image dust = dirt_image(0, kRugPx, kRugPxHigh, uint32_t(11 + rug * 5));
        for (int y = 0; y < img.height; ++y)
          for (int x = 0; x < img.width; ++x) img.blend(x, y, dust.get(x, y));
        return img;
      },
      float(kRugPx) / kRugWidth);
}

engine::SpritePtr wet_sprite(engine::Engine& e) {
  return scene::painted(
      e, "carpet wet", [] { return wet_image(kRugPx, kRugPxHigh); }, float(kRugPx) / kRugWidth);
}

engine::SpritePtr tool_sprite(engine::Engine& e, int tool) {
  return scene::painted(
      e, "carpet tool " + std::to_string(tool), [tool] { return tool_image(tool, 200); }, 200.0f / 2.6f);
}

engine::SpritePtr hand_sprite(engine::Engine& e) {
  return scene::painted(
      e, "carpet hand",
      [] {
        Image img(128, 128, Color(0));
        shell::artwork::glyph(img, shell::artwork::Glyph::hand, art::ink::plum, {8, 8}, 112);
        return img;
      },
      128.0f / 1.3f);
}

engine::SpritePtr shadow_sprite(engine::Engine& e) {
  return scene::painted(
      e, "carpet tool shadow", [] { return art::soft_shadow_image(128, 64, 0.35f); }, 128.0f / 2.2f);
}

engine::TexturePtr bubble_texture(engine::Engine& e) {
  return scene::painted(e, "carpet bubble",
                        [] {
                          Image img(48, 48, Color(0));
                          art::fill(img, art::circle({24, 24}, 20), Color(1, 1, 1, 0.35f));
                          art::outline(img, art::circle({24, 24}, 20), 3, Color(1, 1, 1, 0.95f), -1.5f);
                          art::fill(img, art::circle({17, 31}, 5), Color(1, 1, 1, 0.9f));
                          return img;
                        })
      ->texture;
}

engine::TexturePtr sparkle_texture(engine::Engine& e) {
  return scene::painted(
             e, "carpet sparkle",
             [] {
               Image img(48, 48, Color(0));
               for (int y = 0; y < 48; ++y)
                 for (int x = 0; x < 48; ++x) {
                   const float dx = std::abs(float(x) + 0.5f - 24) / 24, dy = std::abs(float(y) + 0.5f - 24) / 24;
                   // Two crossed arms: each is gone a seventh of the half size from its axis and
                   // fades towards its tips. The image is set with this plus a round glow that
                   // reaches 12 pixels, capped at 1.
                   const float star =
                       std::max(std::max(0.0f, 1 - dx * 7) * (1 - dy), std::max(0.0f, 1 - dy * 7) * (1 - dx));
                   img.set(x, y, Color(1, 1, 0.9f, std::min(1.0f, star + std::max(0.0f, 0.5f - std::hypot(dx, dy)))));
                 }
               return img;
             })
      ->texture;
}

kit::EraseBrushPtr tool_brush() {
  // 1.8 * 200 / 7.6 = 47.4, cut to 47 pixels of the dirt picture. One brush serves the masks of
  // both rugs.
  static const kit::EraseBrushPtr b = kit::EraseBrush::soft_round(int(kToolReach * float(kRugPx) / kRugWidth), 0.5f);
  return b;
}

namespace {

// A loop of shaped noise: `cutoff` (0..1) sets how bright it is, `pulse` the
// strokes per second (whole cycles in the loop), `tone` a hum under it.
engine::ClipPtr noise_loop(const char* name, uint32_t seed, float cutoff, float pulse, float tone_hz, float volume) {
  // Two seconds, so pulse and tone_hz must be multiples of 0.5 to end on a whole cycle: 5 strokes
  // per second make 10.
  const int n = kRate * 2;
  std::vector<float> s(static_cast<size_t>(n));
  uint32_t r = seed;
  float lp = 0, lp2 = 0;
  for (int i = 0; i < n; ++i) {
    const float t = float(i) / float(kRate);
    r = r * 1664525u + 1013904223u;
    // Uses the top 24 bits, because the low bits of such a generator repeat after few steps. The
    // result runs from -1 to just under 1.
    const float white = float(r >> 8) / float(1 << 24) * 2 - 1;
    // Two smoothing steps in a row: a cutoff of 1 passes the noise unchanged, a smaller one dulls
    // it.
    lp += (white - lp) * cutoff;
    lp2 += (lp - lp2) * cutoff;
    const float env = pulse > 0 ? 0.6f + 0.4f * std::sin(2 * kPi * pulse * t) : 1.0f;
    float v = lp2 * env;
    if (tone_hz > 0) v += 0.25f * (std::sin(2 * kPi * tone_hz * t) + 0.5f * std::sin(2 * kPi * tone_hz * 2 * t));
    s[size_t(i)] = v;
  }
  double mean = 0;
  for (float v : s) mean += v;
  mean /= double(n);
  float top = 1e-6f;
  // The mean has to be complete before it is taken out, hence a loop of its own. The peak is then
  // scaled to volume, and starting top at 1e-6 avoids a division by zero if the samples are all 0.
  for (float& v : s) top = std::max(top, std::abs(v -= float(mean)));
  for (float& v : s) v *= volume / top;
  return engine::AudioClip::from_samples(name, kRate, 1, std::move(s));
}

}  // namespace

const CarpetClips& clips() {
  // The loops stand in tool order because the scene passes them on by index.
  static const CarpetClips made{
      art::whoosh_sound({.seed = 3, .variation = 0, .pitch = 0.8f, .volume = 0.75f, .name = "carpet_unroll"}),
      art::chime_sound({.seed = 6, .variation = 0, .pitch = 1.1f, .volume = 0.7f, .name = "carpet_done"}),
      {noise_loop("carpet_vacuum", 5, 0.5f, 0, 120, 0.55f), noise_loop("carpet_spray", 7, 0.9f, 4, 0, 0.45f),
       noise_loop("carpet_scrub", 9, 0.3f, 5, 0, 0.6f), noise_loop("carpet_water", 13, 0.6f, 2, 0, 0.5f)}};
  return made;
}

}  // namespace toys::carpet_art
