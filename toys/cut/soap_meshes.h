#pragma once
// The soap's pieces, its looks and the knife, built at run time. Each piece is
// a plain block of the bar: its faces on the bar's outside follow the bar's
// rounded edges and take their normals and texture coordinates from the whole
// bar, so the pieces of a whole bar read as one smooth bar with no seams. The
// picture's lower half is the outer skin, its upper half the lighter freshly
// cut inside shown on the faces that were inside the bar.
#include <memory>
#include <string>

#include "engine/render/image.h"
#include "engine/render/mesh_data.h"

namespace toys::soap_mesh {

using engine::Color;
using engine::MeshData;
using engine::Quat;
using engine::Vec3;

// The bar: centred on `center` (its local space), `half` its half extents, edges rounded by `round`.
struct BarShape {
  Vec3 center{0.0f};
  Vec3 half{0.3f, 0.15f, 0.88f};
  float round = 0.06f;
  bool layered = false;  // the faces take their colour from their height (layered soaps)
};

// One piece of the bar: its cell (centre and size in the bar's space) as a
// block in the piece's own space (to_piece turns bar directions into the piece's).
[[nodiscard]] MeshData piece(const BarShape& bar, Vec3 cell_center, Vec3 cell_size, const Quat& to_piece);

// The soap kinds' looks.
enum class Look { plain, stripes, swirl, two_layer, speckled, marbled };
struct SoapLook {
  Color base;
  Color accent;
  Look look = Look::plain;
};
// The picture a soap's pieces are textured with (square, `size` pixels).
[[nodiscard]] engine::Image pattern(const SoapLook& look, int size = 256);

// --- The knife ---

// A kitchen knife's blade lying flat: the heel at x = 0, the tip at x = length,
// the cutting edge along z = 0 and the spine at z = width, curving to the tip.
// Vertex colours shade it from a bright ground edge to a darker spine; uvs run
// along the blade (u) and across it (v).
[[nodiscard]] MeshData knife_blade(float length, float width, float thickness);
// Fine streaks along u: the brushed finish of the blade.
[[nodiscard]] engine::Image brushed_steel(int width = 256, int height = 64);
// The mesh mirrored in x, its triangles turned so it still faces out.
[[nodiscard]] MeshData mirrored_x(MeshData m);

}  // namespace toys::soap_mesh
