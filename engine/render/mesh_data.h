#pragma once
// Plain mesh geometry, built at run time by code (art kit, toys) and drawn by mesh renderers.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/transform.h"

namespace engine {

// A blend-shape target: per-vertex offsets applied with a weight of 0..100 (larger weights extrapolate).
struct BlendShape {
  std::string name;
  std::vector<Vec3> delta_positions;
  std::vector<Vec3> delta_normals;  // may be empty
};

struct MeshData {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Color> colors;  // may be empty (white)
  std::vector<Vec2> uvs;      // may be empty
  std::vector<uint32_t> triangles;
  std::vector<BlendShape> blend_shapes;
  // Renderers upload a mesh once and again only when this changes (or a size
  // does): call mark_changed() after editing the vectors in place.
  uint64_t version = 0;
  void mark_changed() { ++version; }

  [[nodiscard]] size_t vertex_count() const { return positions.size(); }
  [[nodiscard]] size_t triangle_count() const { return triangles.size() / 3; }
  [[nodiscard]] int blend_shape_index(const std::string& name) const {
    for (size_t i = 0; i < blend_shapes.size(); ++i)
      if (blend_shapes[i].name == name) return int(i);
    return -1;
  }
};

}  // namespace engine
