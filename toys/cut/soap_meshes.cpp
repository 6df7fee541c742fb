#include "toys/cut/soap_meshes.h"

#include <algorithm>
#include <cmath>

#include "art/meshes.h"
#include "art/palette.h"

namespace toys::soap_mesh {

namespace {

// The dominant axis of a direction.
int axis_of(const Vec3& n) {
  const Vec3 a = glm::abs(n);
  return a.x >= a.y && a.x >= a.z ? 0 : (a.y >= a.z ? 1 : 2);
}

float unit(float p, float half) {
  return std::clamp((p / half + 1) * 0.5f, 0.0f, 1.0f);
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
  const float bevel = std::min({cell_size.x, cell_size.y, cell_size.z}) * 0.14f;
  MeshData m = art::rounded_box(cell_size, bevel, 2);
  const Vec3 inner = glm::max(bar.half - Vec3(bar.round), Vec3(0.0f));
  const Vec3 cell_half = cell_size * 0.5f;
  m.colors.assign(m.positions.size(), Color(1.0f));
  for (size_t i = 0; i < m.positions.size(); ++i) {
    Vec3 p = cell_center + m.positions[i] - bar.center;  // in the bar, about its centre
    Vec3 n = m.normals[i];
    const int axis = axis_of(n);
    // A face on the bar's outside shows the skin; the others are cut faces.
    const float face_at = (cell_center - bar.center)[axis] + (n[axis] > 0 ? cell_half[axis] : -cell_half[axis]);
    const bool outer = std::abs(std::abs(face_at) - bar.half[axis]) < 1e-4f;
    // Points beyond the bar's rounded edge are pulled onto it.
    const Vec3 core = glm::clamp(p, -inner, inner);
    const Vec3 off = p - core;
    const float len = glm::length(off);
    if (len > bar.round && len > 1e-6f) {
      p = core + off * (bar.round / len);
      if (outer) n = off / len;
    }
    float u = 0, v = 0;
    if (axis == 0) {
      u = unit(p.z, bar.half.z), v = unit(p.y, bar.half.y);
    } else if (axis == 1) {
      u = unit(p.z, bar.half.z);
      v = bar.layered ? unit(p.y, bar.half.y) : unit(p.x, bar.half.x);
    } else {
      u = unit(p.x, bar.half.x), v = unit(p.y, bar.half.y);
    }
    v = std::clamp(v, 0.02f, 0.98f) * 0.5f + (outer ? 0.0f : 0.5f);
    m.uvs[i] = {u, v};
    m.positions[i] = to_piece * (p + bar.center - cell_center);
    m.normals[i] = glm::normalize(to_piece * n);
  }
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
          const int cx = x / 5, cy = y / 5;
          const float r = hash(cx, cy, 3);
          const float dx = float(x % 5) - 2, dy = float(y % 5) - 2;
          t = r > 0.82f && dx * dx + dy * dy < 3.5f ? 0.9f : 0.0f;
          break;
        }
        case Look::marbled:
          t = smooth(0.82f, 0.97f, std::abs(std::sin(u * 11 + 2.4f * std::sin(v * 5 + u * 13) + v * 4)));
          break;
      }
      Color c = art::mix(look.base, look.accent, std::clamp(t, 0.0f, 1.0f));
      if (look.look == Look::plain) c = art::mix(look.base, art::lighten(look.base, 0.3f), std::max(t, 0.0f) * 4);
      // The freshly cut inside is lighter and a little creamier than the skin.
      if (inside) c = art::mix(c, engine::rgb(0xFFFBF2), 0.33f);
      img.set(x, y, c);
    }
  }
  return img;
}

}  // namespace toys::soap_mesh
