#pragma once
// The poppers' meshes, in world units with y up: a silicone dome whose blend
// shape 0 presses it into a cup, and a board of any star-shaped outline with
// a thick rounded rim around a flat plate.
#include <memory>

#include "art/canvas.h"
#include "engine/render/mesh_data.h"

namespace art {

// A dome standing on y = 0: radius and height in world units, one vertex colour.
// Blend shape 0 ("pressed") sinks its top into a shallow cup inside a raised lip.
[[nodiscard]] std::shared_ptr<engine::MeshData> dome_mesh(float radius, float height, engine::Color color);

// The height of the dome's surface at `u` (0 at the middle, 1 at the foot),
// as a share of its height: up, and pressed.
[[nodiscard]] float dome_profile_up(float u);
[[nodiscard]] float dome_profile_pressed(float u);

struct BoardShape {
  Shape outline;      // design units, star-shaped about its origin
  float unit = 0.01f;      // world units per design unit
  float rim_width = 22;    // design units
  float rim_height = 30;
  float plate_height = 14;
  float texture_extent = 220;  // the texture spans [-extent, extent] design units on both axes
};

// The board: outer wall, rounded rim, inner wall and plate, with uvs that lay
// the board's top texture on it from above. Design y runs along world z.
[[nodiscard]] std::shared_ptr<engine::MeshData> board_mesh(const BoardShape& shape);


}  // namespace art
