#include "toys/cut/soap_meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "art/meshes.h"
#include "art/palette.h"

namespace toys::soap_mesh {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// True when the art kit's meshes wind a triangle anticlockwise about its normal.
bool anticlockwise_winding() {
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
  const Vec3 turn = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  const bool along_n = glm::dot(turn, n) >= 0;
  if (along_n == anticlockwise_winding())
    m.triangles.insert(m.triangles.end(), {a, b, c, a, c, d});
  else
    m.triangles.insert(m.triangles.end(), {a, c, b, a, d, c});
}

float unit(float p, float half) {
  return std::clamp((p / half + 1) * 0.5f, 0.0f, 1.0f);
}

// Grid lines across a cell along one axis: its two sides, plus lines in the
// bar's rounded zones (tan of 0, 15, 30 and 45 degrees of the rounding) so the
// edge comes out evenly round.
std::vector<float> grid_lines(float lo, float hi, float inner, float round) {
  std::vector<float> s{lo, hi};
  for (float t : {0.0f, 0.26795f, 0.57735f, 1.0f})
    for (float sign : {-1.0f, 1.0f}) {
      const float at = sign * (inner + round * t);
      if (at > lo + 1e-5f && at < hi - 1e-5f) s.push_back(at);
    }
  std::sort(s.begin(), s.end());
  return s;
}

// Where a point of the bar's rounded cross-section (x, y about its centre)
// lies on the way round it, from the bottom of the -x side over the top to
// the bottom of the +x side, as 0..1: the skin's texture wraps round unbroken.
float wrap(const Vec3& inner, float round, float x, float y) {
  const float side = 2 * inner.y, arc = round * pi * 0.5f, top = 2 * inner.x;
  const float total = 2 * side + 2 * arc + top;
  float s = 0;
  if (y > inner.y) {
    const float up = y - inner.y;
    if (x < -inner.x)
      s = side + round * std::atan2(up, -inner.x - x);
    else if (x > inner.x)
      s = side + arc + top + round * std::atan2(x - inner.x, up);
    else
      s = side + arc + (x + inner.x);
  } else if (x < 0) {
    s = std::clamp(y + inner.y, 0.0f, side);
  } else {
    s = side + 2 * arc + top + (inner.y - std::clamp(y, -inner.y, inner.y));
  }
  return s / total;
}

// A small hash for speckles: the same pixel gives the same value.
float hash(int x, int y, int salt) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(salt) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float(h & 0xFFFF) / 65535.0f;
}

float smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

MeshData piece(const BarShape& bar, Vec3 cell_center, Vec3 cell_size, const Quat& to_piece) {
  MeshData m;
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
          const Vec3 off = p - core;
          const float len = glm::length(off);
          if (len > bar.round && len > 1e-6f) p = core + off * (bar.round / len);
          const Vec3 n = outer && len > 1e-6f ? off / len : face_n;
          float u = 0, v = 0;
          if (outer) {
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
          if (bar.layered) v = unit(p.y, bar.half.y);
          v = std::clamp(v, 0.02f, 0.98f) * 0.5f + (outer ? 0.0f : 0.5f);
          m.positions.push_back(to_piece * (p - c));
          m.normals.push_back(glm::normalize(to_piece * n));
          m.uvs.emplace_back(u, v);
        }
      const uint32_t nb = uint32_t(lines_b.size());
      const Vec3 facing = to_piece * face_n;
      for (uint32_t j = 0; j + 1 < uint32_t(lines_d.size()); ++j)
        for (uint32_t i = 0; i + 1 < nb; ++i) {
          const uint32_t a = base + j * nb + i;
          add_quad(m, a, a + 1, a + 1 + nb, a + nb, facing);
        }
    }
  m.colors.assign(m.positions.size(), Color(1.0f));
  return m;
}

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
          t = 0.08f * std::sin(u * 9 + v * 3);
          break;
        case Look::stripes:
          t = smooth(0.45f, 0.75f, std::sin(u * 30 + v * 9)) * 0.8f;
          break;
        case Look::swirl:
          t = smooth(0.35f, 0.7f, std::sin(u * 22 + 3.2f * std::sin(v * 6.5f + u * 7)));
          break;
        case Look::two_layer:
          t = v < 0.62f ? 1.0f : (v < 0.66f ? 0.5f : 0.0f);
          break;
        case Look::speckled: {
          // One speck in some cells of a 7 px grid, placed and sized at random, soft edged.
          const int cx = x / 7, cy = y / 7;
          if (hash(cx, cy, 3) < 0.55f) break;
          const float sx = float(cx * 7) + 1.5f + 4 * hash(cx, cy, 4), sy = float(cy * 7) + 1.5f + 4 * hash(cx, cy, 6);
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
      if (look.look == Look::plain) c = art::mix(look.base, art::lighten(look.base, 0.3f), std::max(t, 0.0f) * 4);
      // The freshly cut inside is lighter and a little creamier than the skin;
      // the skin keeps a soft sheen along the top, near its front edge.
      if (inside) {
        // Darker in the picture than it looks: the lights lift a flat cut top past the skin's tone.
        c = art::mix(c, engine::rgb(0xFFFBF2), 0.15f);
        c = Color(c.r * 0.86f, c.g * 0.86f, c.b * 0.86f, 1);
      } else if (look.look != Look::two_layer) {
        const float sheen = std::exp(-std::pow((v - 0.37f) / 0.07f, 2.0f));
        c = art::mix(c, art::lighten(look.base, 0.55f), 0.45f * sheen);
      }
      img.set(x, y, c);
    }
  }
  return img;
}

MeshData knife_blade(float length, float width, float thickness) {
  constexpr int steps = 24;
  // Rows across the blade: the edge, the top of its ground bevel, the flat, the spine.
  constexpr float across[] = {0.0f, 0.14f, 0.5f, 1.0f};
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
      const float spine = width - width * 0.22f * std::pow(std::max(0.0f, (t - 0.72f) / 0.28f), 1.5f);
      for (int k = 0; k < 4; ++k) {
        m.positions.emplace_back(t * length, face * thickness * 0.5f * lift[k], edge + (spine - edge) * across[k]);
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
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) std::swap(m.triangles[i + 1], m.triangles[i + 2]);
  return m;
}

}  // namespace toys::soap_mesh
