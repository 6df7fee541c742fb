#pragma once
// Helpers for run-time meshes. Triangles are wound clockwise seen from their
// front, so a face's normal is cross(b - a, c - a).
#include "engine/core/bounds.h"
#include "engine/render/mesh_data.h"

namespace engine {

// Smooth vertex normals from the triangles (area-weighted).
void recalculate_normals(MeshData& mesh);
[[nodiscard]] Bounds compute_bounds(const MeshData& mesh);

}  // namespace engine
