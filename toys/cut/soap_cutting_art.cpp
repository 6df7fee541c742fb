/*
 * Builds the soap cutting's meshes, textures, materials, effects and sounds, and paints its menu
 * picture. A soap's look joins two halves that must agree: piece() lays the texture coordinates of
 * outside faces in the lower half of the picture and those of cut faces in the upper half, and
 * pattern() paints skin and fresh inside into those same halves. soap_material() ties them
 * together through an index into the table of kinds, which soap_card() uses as well. Both piece()
 * and knife_blade() send their faces through add_quad(), which matches the winding of the art
 * kit's own meshes. Painted pictures are asked for by name, so a name has to stand for one picture
 * only. Apart from the winding test, which is kept after its first run, nothing here holds
 * changing state.
 */
#include "toys/cut/soap_cutting_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <tuple>
#include <vector>

#include "art/canvas.h"
#include "art/flat_meshes.h"
#include "art/meshes.h"
#include "art/painted_sprites.h"
#include "art/palette.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "engine/render/particle_system.h"
#include "toys/common/scene_objects.h"

namespace toys::soap_art {

// --- The bar's pieces, their pictures and the knife's blade ---

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// True when the art kit's meshes wind a triangle anticlockwise about its normal.
bool anticlockwise_winding() {
  // Measured on the first triangle of a kit box and kept for later calls. The triangle's cross
  // product points along the stored normal only if its corners run anticlockwise, so the
  // convention is read from the kit and not written down a second time here.
  static const bool ccw = [] {
    const MeshData ref = art::box(Vec3(1.0f));
    const Vec3 a = ref.positions[ref.triangles[0]], b = ref.positions[ref.triangles[1]],
               c = ref.positions[ref.triangles[2]];
    return glm::dot(glm::cross(b - a, c - a), ref.normals[ref.triangles[0]]) > 0;
  }();
  return ccw;
}

// A quad a-b-c-d (in order round its edge) as two triangles facing `n`.
void add_quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d, const Vec3& n) {
  // The turn of a-b-c alone decides the order for both triangles. The positions and `n` must
  // therefore be in the same space, and the four corners must go round the edge, not zigzag across
  // it.
  const Vec3 turn = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  const bool along_n = glm::dot(turn, n) >= 0;
  if (along_n == anticlockwise_winding())
    m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
  else
    m.triangles.insert(m.triangles.end(), {a, c, b, a, d, c});
}

// Maps -half..half to 0..1 and holds anything beyond at the ends: p = 0.15 with half = 0.3 gives
// (0.5 + 1) * 0.5 = 0.75. `half` must not be zero.
float unit(float p, float half) {
  return std::clamp((p / half + 1) * 0.5f, 0.0f, 1.0f);
}

// Grid lines across a cell along one axis: its two sides, plus lines in the
// bar's rounded zones (tan of 0, 15, 30 and 45 degrees of the rounding) so the
// edge comes out evenly round.
std::vector<float> grid_lines(float lo, float hi, float inner, float round) {
  // With the default bar along z, inner is 0.82 and round 0.06. An end cell from -0.88 to -0.66
  // gets the lines -0.88, -0.855, -0.836, -0.82 and -0.66, while a cell in the middle of the bar
  // keeps just its two sides.
  std::vector<float> s{lo, hi};
  for (float t : {0.0f, 0.26795f, 0.57735f, 1.0f})
    for (float sign : {-1.0f, 1.0f}) {
      // A vertex at inner + round * tan(angle) on a flat outside face lands at exactly that angle
      // once piece() pulls it onto the rounding, so the bends are 15 degrees apart.
      const float at = sign * (inner + round * t);
      // Lines on or next to a side are dropped, since a repeated line would make a strip of no
      // width. In the end cell above, the 45 degree line falls on -0.88 itself and is left out
      // here.
      if (at > lo + 1e-5f && at < hi - 1e-5f) s.push_back(at);
    }
  std::sort(s.begin(), s.end());
  return s;
}

// Where a point of the bar's rounded cross-section (x, y about its centre)
// lies on the way round it, from the bottom of the -x side over the top to
// the bottom of the +x side, as 0..1: the skin's texture wraps round unbroken.
float wrap(const Vec3& inner, float round, float x, float y) {
  // Lengths of the stretches of the way round: a straight side, a quarter circle, the flat top.
  // The default bar has 0.18, 0.094 and 0.48, 1.028 in total, and the middle of the top comes out
  // at 0.514 / 1.028 = 0.5.
  const float side = 2 * inner.y, arc = round * pi * 0.5f, top = 2 * inner.x;
  const float total = 2 * side + 2 * arc + top;
  float s = 0;
  if (y > inner.y) {
    const float up = y - inner.y;
    // The angle grows from 0 where the side ends to a quarter turn where the top begins. The other
    // corner swaps the arguments of atan2, so its angle starts from the top and the distance keeps
    // rising without a jump.
    if (x < -inner.x)
      s = side + round * std::atan2(up, -inner.x - x);
    else if (x > inner.x)
      s = side + arc + top + round * std::atan2(x - inner.x, up);
    else
      s = side + arc + (x + inner.x);
  } else if (x < 0) {
    // Below the flat part of the side the distance stays at 0, and on the +x side at the full
    // length, so the lower rounding repeats the colour at the end of the wrap. The underside
    // itself does not come through here; piece() maps it flat.
    s = std::clamp(y + inner.y, 0.0f, side);
  } else {
    s = side + 2 * arc + top + (inner.y - std::clamp(y, -inner.y, inner.y));
  }
  return s / total;
}

// A small hash for speckles: the same pixel gives the same value.
float hash(int x, int y, int salt) {
  // Unsigned arithmetic wraps on overflow by definition, so large products are fine here.
  // Different salts give unrelated values for the same pixel, which lets one speck draw its
  // presence, place and size separately.
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // Only the low 16 bits are kept, so the result runs from 0 to 1 with both ends possible.
  return float(h & 0xFFFF) / 65535.0f;
}

// Eases from 0 at e0 to 1 at e1 with no slope at either end, which keeps pattern edges soft. The
// two limits must differ, as their distance is the divisor.
float smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

// Makes the six faces of the cell one by one, each as a grid of vertices that is worked out in bar
// space and only turned into the piece's space when stored. The piece's origin is the centre of
// its cell, so the caller has to place it there to rebuild the bar.
MeshData piece(const BarShape& bar, Vec3 cell_center, Vec3 cell_size, const Quat& to_piece) {
  MeshData m;
  // The box that remains when the rounding is taken off every side; the rounded surface is the set
  // of points `round` away from it. It stops at zero when the rounding is larger than a half
  // extent.
  const Vec3 inner = glm::max(bar.half - Vec3(bar.round), Vec3(0.0f));
  const Vec3 c = cell_center - bar.center;  // the cell about the bar's centre
  const Vec3 h = cell_size * 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      const int b = (axis + 1) % 3, d = (axis + 2) % 3;
      const float at = c[axis] + side * h[axis];
      // A face on the bar's outside is skin; the others are cut faces.
      const bool outer = std::abs(std::abs(at) - bar.half[axis]) < 1e-4f;
      Vec3 face_n(0.0f);
      face_n[axis] = side;
      const std::vector<float> lines_b = grid_lines(c[b] - h[b], c[b] + h[b], inner[b], bar.round);
      const std::vector<float> lines_d = grid_lines(c[d] - h[d], c[d] + h[d], inner[d], bar.round);
      // Each face starts its own run of vertices, because corners shared with the next face may
      // need another normal or another half of the picture.
      const uint32_t base = uint32_t(m.positions.size());
      for (float vd : lines_d)
        for (float vb : lines_b) {
          Vec3 p(0.0f);
          p[axis] = at;
          p[b] = vb;
          p[d] = vd;
          // Points beyond the bar's rounded edge are pulled onto it; the skin
          // takes the whole bar's normal there, so neighbours shade as one.
          const Vec3 core = glm::clamp(p, -inner, inner);
          // The bar's top edge shows the effect: (0.3, 0.15) has its core at (0.24, 0.09) and lies
          // 0.085 away, more than 0.06, so it is drawn in to about (0.282, 0.132). Points on the
          // flat parts are exactly `round` away and stay put.
          const Vec3 off = p - core;
          const float len = glm::length(off);
          // Cut faces are pulled in too, so that their outline follows the skin round the edge and
          // leaves no corner sticking out.
          if (len > bar.round && len > 1e-6f) p = core + off * (bar.round / len);
          // Two outside faces that meet on an edge compute the same normal there, which hides the
          // join. Cut faces keep their flat normal and so a crisp rim. The length test also covers
          // a bar with no rounding, where `off` is zero and cannot be divided.
          const Vec3 n = outer && len > 1e-6f ? off / len : face_n;
          float u = 0, v = 0;
          if (outer) {
            // The ends are mapped by width and height and the underside by length and width. The
            // long sides and the top share wrap(), so the pattern runs over the upper edges
            // without a break.
            if (axis == 2)
              u = unit(p.x, bar.half.x), v = unit(p.y, bar.half.y);
            else if (axis == 1 && side < 0)
              u = unit(p.z, bar.half.z), v = unit(p.x, bar.half.x);
            else
              u = unit(p.z, bar.half.z), v = wrap(inner, bar.round, p.x, p.y);
          } else if (axis == 0) {
            u = unit(p.z, bar.half.z), v = unit(p.y, bar.half.y);
          } else if (axis == 1) {
            u = unit(p.z, bar.half.z), v = unit(p.x, bar.half.x);
          } else {
            u = unit(p.x, bar.half.x), v = unit(p.y, bar.half.y);
          }
          // Height replaces the mapping chosen above on skin and cut faces alike, so a layer's
          // border stays level all round the piece.
          if (bar.layered) v = unit(p.y, bar.half.y);
          // Squeezes v into its half of the picture: 0.5 becomes 0.25 on skin and 0.75 on a cut
          // face. The limits 0.02 and 0.98 keep a margin of one hundredth of the picture at each
          // end, so that texture filtering does not mix skin into inside. pattern() must keep the
          // same split.
          v = std::clamp(v, 0.02f, 0.98f) * 0.5f + (outer ? 0.0f : 0.5f);
          m.positions.push_back(to_piece * (p - c));
          m.normals.push_back(glm::normalize(to_piece * n));
          m.uvs.emplace_back(u, v);
        }
      const uint32_t nb = uint32_t(lines_b.size());
      // The stored positions are already turned, so the direction handed to add_quad() has to be
      // turned as well.
      const Vec3 facing = to_piece * face_n;
      for (uint32_t j = 0; j + 1 < uint32_t(lines_d.size()); ++j)
        for (uint32_t i = 0; i + 1 < nb; ++i) {
          // Vertices lie row by row, `nb` to a row, so a + nb is the neighbour one line further
          // along `d`.
          const uint32_t a = base + j * nb + i;
          add_quad(m, a, a + 1, a + 1 + nb, a + nb, facing);
        }
    }
  m.colors.assign(m.positions.size(), Color(1.0f));
  return m;
}

// Paints both halves with the same formula over their own v from 0 to 1, then tints each half
// differently. `size` must be at least 2, because v is divided by the height of a half.
engine::Image pattern(const SoapLook& look, int size) {
  engine::Image img(size, size);
  const int half = size / 2;
  for (int y = 0; y < size; ++y) {
    const bool inside = y >= half;
    const float v = float(inside ? y - half : y) / float(half);
    for (int x = 0; x < size; ++x) {
      const float u = float(x) / float(size);
      float t = 0;  // how much accent
      switch (look.look) {
        case Look::plain:
          // Reaches 0.08 at most and goes below zero for half of each wave; the plain branch
          // further down cuts that part off.
          t = 0.08f * std::sin(u * 9 + v * 3);
          break;
        case Look::stripes:
          // The sine has to pass 0.45 before accent appears and is at full strength from 0.75,
          // leaving base colour between the bands. The v term slants them.
          t = smooth(0.45f, 0.75f, std::sin(u * 30 + v * 9)) * 0.8f;
          break;
        case Look::swirl:
          t = smooth(0.35f, 0.7f, std::sin(u * 22 + 3.2f * std::sin(v * 6.5f + u * 7)));
          break;
        case Look::two_layer:
          // The accent is the lower layer, with a thin blended band as the seam. When v is the
          // height of the default bar, 0.62 lies 0.036 above its middle.
          t = v < 0.62f ? 1.0f : (v < 0.66f ? 0.5f : 0.0f);
          break;
        case Look::speckled: {
          // One speck in some cells of a 7 px grid, placed and sized at random, soft edged.
          const int cx = x / 7, cy = y / 7;
          // This leaves the switch with t still 0, so a little over half of the cells stay bare.
          // The grid is counted in pixels, so a larger picture has more and finer specks, while
          // the other patterns scale with it.
          if (hash(cx, cy, 3) < 0.55f) break;
          const float sx = float(cx * 7) + 1.5f + 4 * hash(cx, cy, 4), sy = float(cy * 7) + 1.5f + 4 * hash(cx, cy, 6);
          // The radius runs from 0.7 to 1.8 px, and the centre lies 1.5 to 5.5 px into the cell on
          // both axes.
          const float r = 0.7f + 1.1f * hash(cx, cy, 8);
          const float dist = std::hypot(float(x) - sx, float(y) - sy);
          t = 0.85f * (1 - smooth(r - 0.4f, r + 0.6f, dist));
          break;
        }
        case Look::marbled:
          t = smooth(0.82f, 0.97f, std::abs(std::sin(u * 11 + 2.4f * std::sin(v * 5 + u * 13) + v * 4)));
          break;
      }
      Color c = art::mix(look.base, look.accent, std::clamp(t, 0.0f, 1.0f));
      // Plain soap drops the accent mix made above and blends towards a lighter base instead: t
      // peaks at 0.08, so the blend goes up to 0.32.
      if (look.look == Look::plain) c = art::mix(look.base, art::lighten(look.base, 0.3f), std::max(t, 0.0f) * 4);
      // The freshly cut inside is lighter and a little creamier than the skin;
      // the skin keeps a soft sheen along the top, near its front edge.
      if (inside) {
        // Darker in the picture than it looks: the lights lift a flat cut top past the skin's tone.
        c = art::mix(c, engine::rgb(0xFFFBF2), 0.15f);
        c = Color(c.r * 0.86f, c.g * 0.86f, c.b * 0.86f, 1);
      } else if (look.look != Look::two_layer) {
        // A bell curve round v = 0.37, down to about a third of its height 0.07 away. On the
        // default bar wrap() puts that value on the flat top, near x = -0.13.
        const float sheen = std::exp(-std::pow((v - 0.37f) / 0.07f, 2.0f));
        c = art::mix(c, art::lighten(look.base, 0.55f), 0.45f * sheen);
      }
      img.set(x, y, c);
    }
  }
  return img;
}

// Lays down two faces of 25 columns with four vertices each, first the upper and then the lower,
// and closes the back with a separate strip. The index sums below depend on that order.
MeshData knife_blade(float length, float width, float thickness) {
  constexpr int steps = 24;
  // Rows across the blade: the edge, the top of its ground bevel, the flat, the spine.
  constexpr float across[] = {0.0f, 0.14f, 0.5f, 1.0f};
  // For a blade 0.02 thick the flat lies 0.01 from the middle plane and the edge only 0.0012,
  // which forms the wedge.
  constexpr float lift[] = {0.12f, 0.75f, 1.0f, 1.0f};  // share of the half thickness
  const Color shade[] = {engine::rgb(0xFBFDFF), engine::rgb(0xAEB8C6), engine::rgb(0xD3DAE3), engine::rgb(0x8C95A6)};
  const Vec3 bevel_n = glm::normalize(Vec3(0, 1, -0.45f));
  MeshData m;
  for (float face : {1.0f, -1.0f}) {
    const uint32_t base = uint32_t(m.positions.size());
    for (int i = 0; i <= steps; ++i) {
      const float t = float(i) / steps;
      // The edge sweeps up and the spine drops to meet it in a point.
      const float edge = width * 0.78f * std::pow(std::max(0.0f, (t - 0.42f) / 0.58f), 2.0f);
      // Edge and spine both end at 0.78 of the width when t is 1, which makes the point. The max()
      // is needed because a negative base raised to 1.5 is not a number.
      const float spine = width - width * 0.22f * std::pow(std::max(0.0f, (t - 0.72f) / 0.28f), 1.5f);
      for (int k = 0; k < 4; ++k) {
        m.positions.emplace_back(t * length, face * thickness * 0.5f * lift[k], edge + (spine - edge) * across[k]);
        // Only the edge row leans towards the edge; the shading blends from it to the upright
        // normal across the bevel.
        const Vec3 n = k == 0 ? bevel_n : Vec3(0, 1, 0);
        m.normals.push_back(Vec3(n.x, n.y * face, n.z));
        m.uvs.emplace_back(t, across[k]);
        m.colors.push_back(face > 0 ? shade[k] : art::darken(shade[k], 0.15f));
      }
    }
    for (uint32_t i = 0; i < steps; ++i)
      for (uint32_t k = 0; k < 3; ++k) {
        const uint32_t a = base + i * 4 + k;
        add_quad(m, a, a + 4, a + 5, a + 1, Vec3(0, face, 0));
      }
  }
  // The spine's wall, a little darker.
  const uint32_t top_row = 3, bottom_row = uint32_t(steps + 1) * 4 + 3;
  const uint32_t base = uint32_t(m.positions.size());
  for (int i = 0; i <= steps; ++i)
    for (uint32_t row : {top_row, bottom_row}) {
      const uint32_t src = row + uint32_t(i) * 4;
      // The spine's points are copied, not reused, because the wall needs a normal and a colour of
      // its own.
      m.positions.push_back(m.positions[src]);
      m.normals.emplace_back(0, 0, 1);
      m.uvs.push_back(m.uvs[src]);
      m.colors.push_back(engine::rgb(0x7A8394));
    }
  for (uint32_t i = 0; i < steps; ++i) {
    const uint32_t a = base + i * 2;
    add_quad(m, a, a + 2, a + 3, a + 1, Vec3(0, 0, 1));
  }
  return m;
}

engine::Image brushed_steel(int width, int height) {
  engine::Image img(width, height);
  for (int y = 0; y < height; ++y) {
    const float row = hash(0, y, 7);
    for (int x = 0; x < width; ++x) {
      // Long streaks: noise stretched along x, a fine grain on top.
      const float streak = hash(x / 19 + int(row * 40), y, 9);
      const float grain = hash(x, y, 5);
      const float value = 0.84f + 0.07f * row + 0.06f * streak + 0.03f * grain;
      img.set(x, y, Color(value * 0.96f, value * 0.98f, value, 1));
    }
  }
  return img;
}

MeshData mirrored_x(MeshData m) {
  for (Vec3& p : m.positions) p.x = -p.x;
  for (Vec3& n : m.normals) n.x = -n.x;
  // Flipping one axis turns every triangle inside out; swapping two of its corners turns it back.
  // The mesh is taken by value, so the caller's copy is left as it was.
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) std::swap(m.triangles[i + 1], m.triangles[i + 2]);
  return m;
}

// --- The soap kinds, their pieces' material and their cards ---

namespace {

using engine::rgb;

// The position in this table is the kind number that soap_material() and soap_card() take, and
// they index it unchecked, so a kind must be within the table. The last value is the number of
// pieces along the bar.
constexpr SoapKind kKinds[] = {
    {"Rose Soap", {rgb(0xFFB3C7), rgb(0xFFD6E2), Look::plain}, 8},
    {"Mint Soap", {rgb(0xA8EBCF), rgb(0xF4FFFA), Look::marbled}, 7},
    {"Lavender Soap", {rgb(0xC9B6F2), rgb(0xE6DBFF), Look::stripes}, 8},
    {"Lemon Swirl Soap", {rgb(0xFFE77A), rgb(0xFFFBEA), Look::swirl}, 8},
    {"Peach Layer Soap", {rgb(0xFFBE9C), rgb(0xFFF1DC), Look::two_layer}, 7},
    {"Oat Soap", {rgb(0xEBD7B5), rgb(0x9C7454), Look::speckled}, 8},
};

engine::Image paint_soap_card(const SoapKind& kind) {
  constexpr int w = 150, h = 150;
  engine::Image img = art::card_image(w, h, 26, art::ink::paper);
  const engine::Vec2 c(float(img.width) * 0.5f, float(img.height) * 0.5f + 3);
  const art::Tone tone = art::tone_of(kind.look.base);
  const art::Shape bar = art::rounded_rect(c, {48, 30}, 14);
  art::soft_shadow(img, bar, {{0, -5}, 8, 0.28f});
  art::fill(img, bar, art::vertical(c.y - 30, tone.rim, c.y + 30, tone.highlight));
  art::fill(img, art::grow(bar, -5), art::vertical(c.y - 30, tone.base, c.y + 30, art::lighten(kind.look.base, 0.2f)));
  // The kind's pattern in a few strokes.
  const art::Shape inside = art::grow(bar, -6);
  const Color accent = kind.look.accent;
  switch (kind.look.look) {
    case Look::plain:
      break;
    case Look::stripes:
      for (float dx : {-26.0f, -6.0f, 14.0f, 34.0f})
        art::fill(img,
                  art::intersect(art::capsule(c + engine::Vec2(dx - 10, -22), c + engine::Vec2(dx + 4, 22), 4), inside),
                  art::with_alpha(accent, 0.9f));
      break;
    case Look::swirl:
      art::fill(img, art::intersect(art::ring(c + engine::Vec2(-4, 0), 16, 5), inside), accent);
      art::fill(img, art::intersect(art::ring(c + engine::Vec2(10, 0), 30, 4), inside), art::with_alpha(accent, 0.8f));
      break;
    case Look::two_layer:
      // Covers the bar from its bottom edge to 4 px above the middle, putting the accent
      // underneath as pattern() does. It is clipped to the full base area so that no line of base
      // colour shows round it.
      art::fill(img, art::intersect(art::rounded_rect(c + engine::Vec2(0, -13), {48, 17}, 4), art::grow(bar, -5)),
                accent);
      break;
    case Look::speckled:
      for (int i = 0; i < 14; ++i) {
        // Multiplying by steps that share no factor with the ranges scatters the 14 dots without
        // repeats, and the same way on each run: dot 1 lands at (-3, 1), dot 3 at (-9, 3).
        const engine::Vec2 at = c + engine::Vec2(float((i * 37) % 80) - 40, float((i * 23) % 44) - 22);
        art::fill(img, art::intersect(art::circle(at, 2.4f), inside), accent);
      }
      break;
    case Look::marbled:
      art::fill(img, art::intersect(art::capsule(c + engine::Vec2(-38, -12), c + engine::Vec2(36, 16), 2.5f), inside),
                accent);
      art::fill(img, art::intersect(art::capsule(c + engine::Vec2(-10, 20), c + engine::Vec2(30, -20), 2), inside),
                accent);
      break;
  }
  art::gloss(img, bar, {0.55f, 0.1f, true});
  return img;
}

// A square picture that repeats across a surface, painted once (or read back
// from the picture cache).
engine::TexturePtr repeating(const char* name, const std::function<engine::Image()>& paint) {
  // `paint` is held by reference, so it has to be run before this call returns.
  auto tex = art::texture(art::painted_once(name, [&] { return art::Painted{paint()}; }).image, name);
  tex->wrap = engine::WrapMode::repeat;
  return tex;
}

// The name has to differ for each pair of colours, because the picture is looked up by name and
// not by what is in it.
engine::TexturePtr marble_texture(Color base, Color vein, const char* name) {
  return repeating(name, [&] {
    engine::Image img(128, 128);
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        const float u = float(x) / 128, v = float(y) / 128;
        const float f = std::abs(std::sin((u * 5 + v * 2 + 0.6f * std::sin(v * 13 + u * 4)) * pi));
        // Veins lie where the sine crosses zero. The high power keeps them thin: f = 0.05 still
        // gives 0.39 vein colour, f = 0.2 only about 0.035.
        img.set(x, y, art::mix(base, vein, std::pow(1 - f, 14.0f) * 0.8f));
      }
    return img;
  });
}

}  // namespace

std::span<const SoapKind> soap_kinds() {
  return kKinds;
}

engine::MaterialPtr soap_material(int kind) {
  auto mat = scene::lit(Color(1), 0.28f, 40);
  // The name carries the kind's number and nothing of its colours or pattern, so two kinds must
  // not share a number.
  const std::string name = "soap_look_" + std::to_string(kind);
  mat->texture =
      art::texture(art::painted_once(name, [kind] { return art::Painted{pattern(kKinds[kind].look)}; }).image, name);
  return mat;
}

engine::SpritePtr soap_card(engine::Engine& e, int kind) {
  return scene::painted(e, "soap card " + std::to_string(kind), [kind] { return paint_soap_card(kKinds[kind]); });
}

// --- The bathroom ---

std::shared_ptr<MeshData> wall_quad(engine::Vec2 size, Color bottom, Color top, float facing_x) {
  auto q = art::quad(size, bottom, top);
  for (Vec3& p : q->positions) p = Vec3(0, p.y, facing_x < 0 ? -p.x : p.x);
  // `facing_x` goes into the normal unchanged, so it has to be exactly -1 or 1 to keep unit
  // length.
  for (Vec3& n : q->normals) n = Vec3(facing_x, 0, 0);
  if (facing_x > 0)
    for (size_t i = 0; i + 2 < q->triangles.size(); i += 3) std::swap(q->triangles[i + 1], q->triangles[i + 2]);
  return q;
}

engine::MaterialPtr backdrop_material() {
  auto m = scene::unlit(false);
  m->double_sided = true;
  return m;
}

// One repeat holds two tiles each way, so repeats of 4 by 3 show 8 by 6 tiles.
engine::MaterialPtr tiles_material(engine::Vec2 repeats) {
  auto m = scene::unlit(false, repeating("soap_tiles", [] {
                          engine::Image img(128, 128);
                          img.clear(rgb(0xEAF3F6));
                          const Color tiles[] = {rgb(0xCDEBF2), rgb(0xD8F0EE), rgb(0xC6E4F0), rgb(0xDDF2F4)};
                          for (int j = 0; j < 2; ++j)
                            for (int i = 0; i < 2; ++i) {
                              // Each tile is 58 px wide in a 64 px cell. The 3 px left on every
                              // side join with the neighbour's into a 6 px grout line, also where
                              // the picture repeats.
                              const engine::Vec2 c(32 + 64 * i, 32 + 64 * j);
                              const Color t = tiles[(i + 2 * j) % 4];
                              art::fill(img, art::rounded_rect(c, {29, 29}, 6),
                                        art::vertical(c.y - 29, t, c.y + 29, art::lighten(t, 0.35f)));
                              art::fill(img, art::rounded_rect(c + engine::Vec2(-12, 12), {9, 5}, 4),
                                        art::with_alpha(art::ink::white, 0.45f));
                            }
                          return img;
                        }));
  m->texture_scale = repeats;
  m->double_sided = true;
  return m;
}

engine::MaterialPtr counter_material(engine::Vec2 repeats) {
  auto m = scene::lit(Color(0.86f, 0.83f, 0.93f, 1), 0.25f, 30);
  m->texture = marble_texture(rgb(0xDCD0F0), rgb(0xC7B8E6), "soap_counter");
  m->texture_scale = repeats;
  return m;
}

engine::MaterialPtr marble_stand_material() {
  auto m = scene::lit(Color(1), 0.8f, 70);
  m->texture = marble_texture(rgb(0xEEE9F5), rgb(0x9E97BC), "soap_stand_marble");
  return m;
}

engine::MaterialPtr wood_stand_material() {
  auto m = scene::lit(Color(1), 0.3f, 20);
  m->texture = repeating("soap_wood", [] {
    engine::Image img(128, 128);
    const art::Tone wood = art::tone_of(rgb(0xE6B47E));
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) {
        const float v = float(y) / 128, u = float(x) / 128;
        // 22 half turns make 11 whole waves from bottom to top, so the grain meets itself there
        // when the picture repeats. The inner sine bends the lines along u.
        const float grain = 0.5f + 0.5f * std::sin((v * 22 + 1.3f * std::sin(u * 9)) * pi);
        img.set(x, y, art::mix(wood.highlight, wood.base, grain * 0.7f));
      }
    return img;
  });
  return m;
}

// --- The knife: a kitchen knife lying flat, its cutting edge at the knife's
// origin facing the push, the blade across the bar ---

engine::TexturePtr knife_steel() {
  return art::texture(brushed_steel(), "knife_brushed");
}

// `toward` serves as sign and as factor, so it must be -1 or 1. At -1 the blade runs from x =
// -0.34 to 0.56 with the handle beyond the heel; at 1 everything is mirrored.
engine::Object* build_knife_look(engine::Engine& e, engine::Object* knife, float toward, engine::TexturePtr steel,
                                 int layer) {
  using scene::mesh_object;
  engine::Object* look = e.create(toward < 0 ? "Knife Look West" : "Knife Look East", &knife->transform());
  look->set_layer(layer);
  constexpr float blade_len = 0.9f, blade_w = 0.28f, heel = 0.34f;
  const auto facing = [toward](MeshData m) { return toward < 0 ? m : mirrored_x(std::move(m)); };
  // The blade: heel near the handle, tip past the far side of the bar.
  auto blade_mat = scene::lit(Color(1), 1.25f, 70);
  blade_mat->texture = std::move(steel);
  engine::Object* blade = mesh_object(e, "Blade", art::shared(facing(knife_blade(blade_len, blade_w, 0.02f))),
                                      blade_mat, look, {toward * heel, 0, 0});
  blade->set_layer(layer);
  // The bright streak down the ground edge, and a softer one across the flat.
  for (const auto& [z, width, alpha] : {std::tuple{0.018f, 0.03f, 0.9f}, std::tuple{0.12f, 0.07f, 0.3f}}) {
    auto band = art::quad({blade_len * 0.62f, width}, Color(1), Color(1), {0, alpha, alpha * 0.7f, 0});
    for (Vec3& p : band->positions) p = Vec3(p.x, 0, p.y);  // lying on the blade
    for (Vec3& n : band->normals) n = Vec3(0, 1, 0);
    auto glint = scene::unlit(true);
    glint->blend = engine::BlendMode::additive;
    glint->double_sided = true;
    // The streaks are centred 36% along the blade from the heel. Their height of 0.0125 clears the
    // flat of the steel at 0.01, so the two surfaces do not fight for the same depth.
    mesh_object(e, "Blade Glint", band, glint, look, {-toward * (blade_len * 0.36f - heel), 0.0125f, z});
  }
  // The bolster between blade and handle, then the handle with its rivets.
  const auto chrome = scene::lit(Color(1), 1.4f, 90);
  mesh_object(
      e, "Bolster",
      art::shared(scene::painted_mesh(art::rounded_box({0.06f, 0.05f, blade_w + 0.02f}, 0.02f, 2), rgb(0xC3CAD6))),
      chrome, look, {toward * (heel + 0.03f), 0.004f, blade_w * 0.5f});
  const art::Tone handle = art::tone(art::Candy::pink);
  MeshData grip = art::rounded_box({0.42f, 0.075f, 0.15f}, 0.036f, 3);
  art::paint_vertical(grip, handle.rim, handle.highlight);
  engine::Object* grip_obj = mesh_object(e, "Handle", art::shared(std::move(grip)), scene::lit(Color(1), 0.6f, 40),
                                         look, {toward * (heel + 0.06f + 0.21f), 0.006f, blade_w * 0.62f});
  for (float x : {-0.13f, 0.0f, 0.13f}) {
    engine::Object* rivet =
        mesh_object(e, "Rivet", art::shared(scene::painted_mesh(art::sphere(0.02f, 12, 6), rgb(0xF3F5FA))), chrome,
                    grip_obj, {x, 0.033f, 0});
    // Flattens the ball into a stud. Its centre at 0.033 is just under the handle's top at 0.0375.
    rivet->transform().set_local_scale({1, 0.4f, 1});
  }
  return look;
}

engine::Object* build_knife_shine(engine::Engine& e, engine::Object* knife) {
  auto glow = scene::unlit(true, art::texture(art::highlight_image(128, 32, 0.9f), "knife_shine"));
  glow->blend = engine::BlendMode::additive;
  // Lies above the steel and both glints, so it draws over them. It hangs on the knife itself and
  // not on one look, and stays off until the caller turns it on.
  engine::Object* shine = scene::mesh_object(e, "Knife Shine", art::floor_quad({0.8f, 0.2f}, Color(1, 1, 1, 0.85f)),
                                             glow, knife, {0, 0.014f, 0.12f});
  shine->set_active(false);
  return shine;
}

// --- Effects and sounds ---

engine::ParticleSystem* build_soap_crumbs(engine::Engine& e) {
  engine::Object* o = e.create("Soap Crumbs");
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = true;
  ps->play_on_awake = true;
  // The system keeps running but gives off nothing by itself; flakes appear only when the caller
  // emits them. World space below lets flakes already in the air stay behind when the emitter is
  // moved to the next break.
  ps->rate_over_time = 0;
  ps->simulation_space = engine::SimulationSpace::world;
  ps->start_lifetime = {0.35f, 0.8f};
  ps->start_speed = {0.6f, 1.6f};
  ps->start_size = {0.035f, 0.07f};
  ps->start_rotation = {0, 360};
  ps->angular_velocity = {-300, 300};
  ps->gravity_modifier = 0.8f;
  ps->start_color = engine::MinMaxColor(rgb(0xFFFFFF), rgb(0xFFE8F0));
  ps->shape.type = engine::ParticleShape::hemisphere;
  ps->shape.rotation = {0, -90, 0};
  ps->shape.radius = 0.06f;
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  ps->texture = art::texture(
      art::rounded_rect_sprite(20, 16, 5, art::tone_of(rgb(0xFFF6F0)), {art::Finish::flat, false}), "soap_crumb");
  return ps;
}

engine::ClipPtr soap_cut_sound() {
  return art::crack_sound({.seed = 11, .pitch = 1.7f, .volume = 0.45f, .name = "soap_cut"});
}

engine::ClipPtr soap_click_sound() {
  return art::click_sound({.seed = 4, .name = "soap_click"});
}

}  // namespace toys::soap_art

// --- The menu picture ---

namespace toys {

namespace {

using art::Vec2;
using engine::Color;
using engine::rgb;

// A point turned by `degrees` about `c`.
Vec2 turned(Vec2 p, Vec2 c, float degrees) {
  // Positive angles turn from +x towards +y, which is anticlockwise in these pictures, where y
  // runs upwards.
  const float a = degrees * 3.14159265f / 180, cs = std::cos(a), sn = std::sin(a);
  const Vec2 d = p - c;
  return c + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}

// A fallen slice: a thin block turned by `degrees`, its skin below and its light cut face on top.
void slice(engine::Image& img, Vec2 c, Vec2 half, float degrees, const art::Tone& t, Color cut) {
  const auto quad = [&](float y0, float y1) {
    return art::polygon({turned(c + Vec2(-half.x, y0), c, degrees), turned(c + Vec2(half.x, y0), c, degrees),
                         turned(c + Vec2(half.x, y1), c, degrees), turned(c + Vec2(-half.x, y1), c, degrees)});
  };
  const art::Shape body = art::grow(quad(-half.y, half.y), -1.5f);
  art::soft_shadow(img, body, {{0, -4}, 6, 0.22f});
  art::fill(img, art::grow(body, 1.5f), t.rim);
  // The skin takes the lower 55% of the thickness and the cut face the rest. Both are drawn
  // slightly smaller than the rim colour beneath, which leaves a thin outline.
  art::fill(img, art::grow(quad(-half.y, half.y * 0.1f), -0.5f), t.base);
  art::fill(img, art::grow(quad(half.y * 0.1f, half.y), -0.5f), cut);
}

}  // namespace

void soap_art::paint_thumbnail(engine::Image& img) {
  // All positions below are given on a 320 unit square and multiplied by `s`, which is taken from
  // the width alone. Things are painted from back to front, so moving a block changes what covers
  // what.
  const float s = float(img.width) / 320.0f;
  art::fill_vertical_gradient(img, {rgb(0xBDEFEA), rgb(0x86D6D3)});
  // Wall tiles.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 5; ++i) {
      const Vec2 c((float(i) * 68 + 26) * s, (float(j) * 68 + 190) * s);
      art::fill(img, art::rounded_rect(c, Vec2(30 * s), 7 * s), art::with_alpha(rgb(0xE4FAF7), 0.75f));
    }
  // The counter and the marble stand.
  art::fill(img, art::rounded_rect({160 * s, 44 * s}, {200 * s, 80 * s}, 10 * s),
            art::vertical(0, rgb(0xC9B8EC), 124 * s, rgb(0xE2D7F7)));
  const art::Shape stand = art::rounded_rect({160 * s, 98 * s}, {112 * s, 24 * s}, 10 * s);
  art::soft_shadow(img, stand, {{0, -8 * s}, 12 * s, 0.35f});
  art::fill(img, stand, art::vertical(74 * s, rgb(0xD9D1EA), 122 * s, rgb(0xFBF9FF)));
  art::fill(img, art::capsule({82 * s, 102 * s}, {206 * s, 110 * s}, 2 * s), art::with_alpha(rgb(0xB6AECF), 0.8f));

  const art::Tone pink = art::tone_of(rgb(0xFFA9C2));
  const Color cut = rgb(0xFFDCE6);
  // The bar: one smooth block, its top layer cut away at the left where the knife has been.
  const art::Shape whole = art::rounded_rect({160 * s, 148 * s}, {104 * s, 26 * s}, 12 * s);
  // The bar spans x 56 to 264 and y 122 to 174. The notch takes away everything above 166 as far
  // as x = 150, and the pale strip of cut soap is painted right below that line.
  const art::Shape bar = art::subtract(whole, art::rounded_rect({100 * s, 176 * s}, {50 * s, 10 * s}, 3 * s));
  art::soft_shadow(img, bar, {{0, -6 * s}, 10 * s, 0.35f});
  art::fill(img, bar, art::vertical(122 * s, pink.rim, 174 * s, pink.highlight));
  art::inner_rim(img, bar, 5 * s, art::with_alpha(pink.rim, 0.5f));
  // The fresh cut left on the lower layers, lighter and matte.
  art::fill(img, art::intersect(art::rounded_rect({100 * s, 163 * s}, {46 * s, 3 * s}, 2 * s), bar), cut);
  art::gloss(img, whole, {0.4f, 0.12f, false});

  // Slices tumbling off the front.
  slice(img, {36 * s, 136 * s}, {20 * s, 7 * s}, 28, pink, cut);
  slice(img, {52 * s, 60 * s}, {20 * s, 7 * s}, -18, pink, cut);
  slice(img, {280 * s, 52 * s}, {20 * s, 7 * s}, 12, pink, cut);

  // The knife: a long steel blade with a bright edge and a darker spine, a bolster and a candy handle.
  std::vector<Vec2> outline;
  constexpr int steps = 12;
  for (int i = 0; i <= steps; ++i) {  // the edge, heel to tip
    const float t = float(i) / steps;
    // The edge rests at 174, level with the bar's top, and rises to 194 at the tip; the spine
    // comes down from 198 to the same 194.
    outline.push_back(Vec2((96 + 150 * t) * s, (174 + 20 * std::pow(std::max(0.0f, (t - 0.45f) / 0.55f), 2.0f)) * s));
  }
  // Runs backwards so that the outline goes once round the blade. Counting up here would make the
  // polygon cross itself.
  for (int i = steps; i >= 0; --i) {  // the spine, tip to heel
    const float t = float(i) / steps;
    outline.push_back(Vec2((96 + 150 * t) * s, (198 - 4 * std::pow(std::max(0.0f, (t - 0.7f) / 0.3f), 1.5f)) * s));
  }
  const art::Shape blade = art::polygon(outline);
  art::soft_shadow(img, blade, {{0, -4 * s}, 5 * s, 0.3f});
  art::fill(img, blade, art::vertical(174 * s, rgb(0xE9EEF5), 198 * s, rgb(0x98A2B4)));
  art::fill(img, art::intersect(art::rounded_rect({170 * s, 191 * s}, {80 * s, 7 * s}, 0), blade),
            art::with_alpha(rgb(0x7E889B), 0.55f));
  art::fill(img, art::intersect(art::capsule({98 * s, 176 * s}, {236 * s, 183 * s}, 2 * s), blade), art::ink::white);
  // Reaches from x = 87 to 97, overlapping the blade's heel at 96 and the handle's end at 88 by
  // one unit each, so no gap shows at any size.
  const art::Shape bolster = art::rounded_rect({92 * s, 186 * s}, {5 * s, 14 * s}, 3 * s);
  art::fill(img, bolster, art::vertical(172 * s, rgb(0x9EA8B8), 200 * s, rgb(0xEEF2F8)));
  const art::Tone handle = art::tone(art::Candy::pink);
  const art::Shape grip = art::rounded_rect({54 * s, 187 * s}, {34 * s, 11 * s}, 9 * s);
  art::soft_shadow(img, grip, {{0, -4 * s}, 6 * s, 0.3f});
  art::fill(img, grip, art::vertical(176 * s, handle.rim, 198 * s, handle.highlight));
  art::gloss(img, grip, {0.6f, 0.1f, true});
  for (float x : {36.0f, 54.0f, 72.0f}) art::fill(img, art::circle({x * s, 187 * s}, 3 * s), rgb(0xF3F5FA));

  // The curl peeling off the top past the blade's tip.
  const Vec2 curl_c(266 * s, 190 * s);
  // Taking the lower right quarter out of the ring leaves a curl open on that side. The circle is
  // only there to give the quarter something to be cut from, and is wider than the ring.
  const art::Shape curl = art::intersect(
      art::ring(curl_c, 16 * s, 9 * s),
      art::subtract(art::circle(curl_c, 30 * s), art::rounded_rect(curl_c + Vec2(14 * s, -14 * s), Vec2(14 * s), 0)));
  art::soft_shadow(img, curl, {{0, -3 * s}, 5 * s, 0.25f});
  art::fill(img, curl, art::vertical(curl_c.y - 16 * s, pink.rim, curl_c.y + 16 * s, pink.highlight));
  art::fill(img, art::intersect(art::ring(curl_c, 13.5f * s, 3 * s), curl), cut);

  // Soap crumbs.
  for (int i = 0; i < 8; ++i) {
    // The remainders give a fixed scatter above the knife, x from 170 to 259 and y from 206 to
    // 235: crumb 1 sits at (199, 223), crumb 4 at (196, 214).
    const Vec2 at((float(i * 29 % 90) + 170) * s, (float(i * 17 % 30) + 206) * s);
    art::fill(img, art::circle(at, 3 * s), art::with_alpha(art::ink::white, 0.95f));
  }
}

}  // namespace toys
