#pragma once
// Flat pieces and deformations beside the art kit's solid meshes: backdrop
// and glint quads, floor quads for tables and contact shadows, and blend
// shapes made by moving every vertex of a mesh.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh_data.h"

namespace art {

// A rectangle in the x-y plane facing -z (towards a camera looking along +z),
// blending from `bottom` to `top` over `rows` bands; `row_alpha` (bottom to
// top, one per row edge) multiplies the alpha. Empty: one opaque band.
[[nodiscard]] std::shared_ptr<engine::MeshData> quad(engine::Vec2 size, engine::Color bottom, engine::Color top,
                                                     const std::vector<float>& row_alpha = {});
// A rectangle lying in the x-z plane facing up, with uvs for a texture:
// `near` colour at -z and `far` at +z.
[[nodiscard]] std::shared_ptr<engine::MeshData> floor_quad(engine::Vec2 size, engine::Color near, engine::Color far);
[[nodiscard]] inline std::shared_ptr<engine::MeshData> floor_quad(engine::Vec2 size, engine::Color color) {
  return floor_quad(size, color, color);
}

// Adds a blend shape whose full weight moves every vertex p to deform(p); the
// normals follow the moved surface.
void add_deformed_shape(engine::MeshData& mesh, std::string name,
                        const std::function<engine::Vec3(const engine::Vec3& p)>& deform);

[[nodiscard]] inline std::shared_ptr<engine::MeshData> shared(engine::MeshData m) {
  return std::make_shared<engine::MeshData>(std::move(m));
}

}  // namespace art
