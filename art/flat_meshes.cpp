/*
 * Builds one-sided rectangles, upright or lying flat, and turns a per-vertex function into a blend
 * shape. The rectangle builders need not mind the order of a triangle's corners, because
 * add_triangle compares its cross product with the wanted facing and swaps two corners if they
 * disagree. The blend shape holds differences from the rest mesh, so the mesh's own positions and
 * normals stay as they were.
 */
#include "art/flat_meshes.h"

#include "art/meshes.h"

namespace art {

namespace {

using engine::Color;
using engine::MeshData;
using engine::Vec2;
using engine::Vec3;

// Appends a triangle wound so that its front faces along `outward`.
void add_triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
  const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  // The floor's corners 0, 1, 2 give x cross z, which is -y, so they are swapped to face up.
  if (glm::dot(face, outward) < 0) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

}  // namespace

std::shared_ptr<MeshData> quad(Vec2 size, Color bottom, Color top, const std::vector<float>& row_alpha) {
  auto mesh = std::make_shared<MeshData>();
  MeshData& m = *mesh;
  // A single entry also falls back to {1, 1}, so rows - 1 below is at least 1.
  const std::vector<float> alphas = row_alpha.size() >= 2 ? row_alpha : std::vector<float>{1, 1};
  const Vec2 h = size * 0.5f;
  const size_t rows = alphas.size();
  for (size_t j = 0; j < rows; ++j) {
    const float t = float(j) / float(rows - 1);
    Color c = bottom + (top - bottom) * t;
    c.a *= alphas[j];
    for (float x : {-h.x, h.x}) {
      m.positions.push_back({x, -h.y + size.y * t, 0});
      m.normals.push_back({0, 0, -1});
      m.colors.push_back(c);
      m.uvs.push_back({x > 0 ? 1.0f : 0.0f, t});
    }
  }
  for (uint32_t j = 0; j + 1 < uint32_t(rows); ++j) {
    // Row j holds vertices 2j (left) and 2j + 1 (right); c and d are the same pair one row up.
    const uint32_t a = j * 2, b = a + 1, c = a + 3, d = a + 2;
    add_triangle(m, a, d, c, {0, 0, -1});
    add_triangle(m, a, c, b, {0, 0, -1});
  }
  return mesh;
}

std::shared_ptr<MeshData> floor_quad(Vec2 size, Color near, Color far) {
  auto mesh = std::make_shared<MeshData>();
  MeshData& m = *mesh;
  const Vec2 h = size * 0.5f;
  const Vec2 corners[] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  const Vec2 uvs[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    m.positions.push_back({corners[i].x, 0, corners[i].y});
    m.normals.push_back({0, 1, 0});
    m.colors.push_back(corners[i].y < 0 ? near : far);
    m.uvs.push_back(uvs[i]);
  }
  add_triangle(m, 0, 1, 2, {0, 1, 0});
  add_triangle(m, 0, 2, 3, {0, 1, 0});
  return mesh;
}

void add_deformed_shape(MeshData& mesh, std::string name, const std::function<Vec3(const Vec3& p)>& deform) {
  std::vector<Vec3> moved = mesh.positions;
  for (Vec3& p : moved) p = deform(p);
  // The rest normals are recomputed the same way as the moved ones, so a deform that moves nothing
  // gives zero deltas even where the stored normals differ.
  const std::vector<Vec3> before = welded_normals(mesh, mesh.positions);
  const std::vector<Vec3> after = welded_normals(mesh, moved);
  engine::BlendShape shape;
  shape.name = std::move(name);
  shape.delta_positions.resize(mesh.positions.size());
  shape.delta_normals.resize(mesh.positions.size());
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    shape.delta_positions[i] = moved[i] - mesh.positions[i];
    shape.delta_normals[i] = after[i] - before[i];
  }
  mesh.blend_shapes.push_back(std::move(shape));
  mesh.mark_changed();
}

}  // namespace art
