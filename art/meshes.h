#pragma once
// Procedural meshes into MeshData: positions, unit normals pointing out,
// uvs, counter-clockwise triangles seen from outside. All are centred on the
// origin with y up unless said otherwise.
//
//   engine::MeshData jelly = art::sphere(0.5f);
//   art::add_squash(jelly);        // blend shape "squash": flatter and wider at 100
//   art::add_press(jelly, 0.25f);  // blend shape "press": a dent in the top
#include <string>
#include <vector>

#include "art/palette.h"
#include "engine/render/mesh_data.h"

namespace art {

using engine::MeshData;
using engine::Vec3;
using Vec2f = glm::vec2;

[[nodiscard]] MeshData box(Vec3 size);
// A box whose edges and corners are rounded with `radius` (clamped to half the smallest side).
[[nodiscard]] MeshData rounded_box(Vec3 size, float radius, int segments = 4);
[[nodiscard]] MeshData sphere(float radius, int segments = 32, int rings = 16);
[[nodiscard]] MeshData cylinder(float radius, float height, int segments = 32, bool caps = true);
// height is the whole length, caps included (at least 2 * radius).
[[nodiscard]] MeshData capsule(float radius, float height, int segments = 24, int cap_rings = 8);
[[nodiscard]] MeshData torus(float major_radius, float minor_radius, int segments = 48, int sides = 24);
// Turns a profile of (radius, height) points, bottom to top, around the y axis.
// Ends on the axis close the shape; smooth shares normals between profile
// segments, otherwise every segment is a flat band.
[[nodiscard]] MeshData lathe(const std::vector<Vec2f>& profile, int segments = 32, bool smooth = true);

// Vertex colours: one colour, or a vertical blend over the mesh's height.
void paint(MeshData& mesh, Color c);
void paint_vertical(MeshData& mesh, Color bottom, Color top);

// Blend shape "squash": at weight 100 the height is (1 - amount) of what it was
// and the width grows to keep the volume, about the mesh's bottom (or pivot_y).
void add_squash(MeshData& mesh, float amount = 0.35f, std::string name = "squash");
void add_squash(MeshData& mesh, float amount, float pivot_y, std::string name);
// Blend shape "press": a smooth dent of `depth` pushed down into the top, within `radius` of the top centre.
void add_press(MeshData& mesh, float radius, float depth = -1, std::string name = "press");

// The positions and normals with blend shapes applied at weights 0..100 (larger extrapolate).
void apply_blend_shapes(const MeshData& mesh, const std::vector<float>& weights, std::vector<Vec3>& positions,
                        std::vector<Vec3>& normals);
// Smooth normals from the triangles, shared by vertices at one place whose
// given normals agree (so hard edges stay hard).
[[nodiscard]] std::vector<Vec3> welded_normals(const MeshData& mesh, const std::vector<Vec3>& positions);

}  // namespace art
