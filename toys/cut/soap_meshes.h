#pragma once
// The soap's pieces, its looks and the knife, built at run time: each piece is
// a small bevelled block of the bar whose outer faces follow the bar's rounded
// edges, textured from the soap's pattern (outer skin in the lower half of the
// picture, the lighter freshly cut inside in the upper half).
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
  bool layered = false;  // the top faces take their colour from their height (layered soaps)
};

// One piece of the bar: its cell (centre and size in the bar's space) as a
// block with bevelled edges, in the piece's own space (to_piece turns bar
// directions into the piece's).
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

}  // namespace toys::soap_mesh
