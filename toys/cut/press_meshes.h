#pragma once
// Flat pieces and deformations the press scene adds to the art kit's meshes:
// the backdrop and glint quads, the contact-shadow quads, and blend shapes made
// by moving every vertex of a mesh.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh_data.h"

namespace toys::press_mesh {

using engine::Color;
using engine::MeshData;
using engine::Vec2;
using engine::Vec3;

// A rectangle in the x-y plane facing -z (towards a camera looking along +z),
// blending from `bottom` to `top` over `rows` bands; `row_alpha` (bottom to
// top, one per row edge) multiplies the alpha. Empty: one opaque band.
[[nodiscard]] std::shared_ptr<MeshData> quad(Vec2 size, Color bottom, Color top,
                                             const std::vector<float>& row_alpha = {});
// A rectangle lying in the x-z plane facing up, with uvs for a texture.
[[nodiscard]] std::shared_ptr<MeshData> floor_quad(Vec2 size, Color color);

// Adds a blend shape whose full weight moves every vertex p to deform(p); the
// normals follow the moved surface.
void add_deformed_shape(MeshData& mesh, std::string name, const std::function<Vec3(const Vec3& p)>& deform);

[[nodiscard]] inline std::shared_ptr<MeshData> shared(MeshData m) {
  return std::make_shared<MeshData>(std::move(m));
}

}  // namespace toys::press_mesh
