/*
 * Derives vertex normals and a local bounding box from a mesh's raw arrays.
 */
#include "engine/render/mesh_utils.h"

#include <cmath>

namespace engine {

void recalculate_normals(MeshData& mesh) {
  mesh.normals.assign(mesh.positions.size(), Vec3(0.0f));
  const size_t n = mesh.positions.size();
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
    // A triangle with an index past the last vertex is skipped whole.
    if (a >= n || b >= n || c >= n) continue;
    const Vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    // The cross product is left unnormalised: its length is twice the triangle's area, so larger
    // faces weigh more.
    mesh.normals[a] += face;
    mesh.normals[b] += face;
    mesh.normals[c] += face;
  }
  for (Vec3& v : mesh.normals) {
    const float len = glm::length(v);
    // Unused vertices and cancelled sums would divide by zero.
    v = len > 1e-12f ? v / len : Vec3(0, 0, -1);
  }
}

Bounds compute_bounds(const MeshData& mesh) {
  if (mesh.positions.empty()) return {};
  Vec3 lo = mesh.positions.front(), hi = lo;
  for (const Vec3& p : mesh.positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Bounds::from_min_max(lo, hi);
}

}  // namespace engine
