#pragma once
// The balloon pump's look: the hand pump (foot, barrel and a handle whose
// blend shape 0 pushes it down), glossy balloons whose blend shape 0 blows
// them up from a limp skin to full size, the hose between them, the confetti
// colours and the menu picture. World units, y up; the pump stands on y = 0.
#include <memory>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/mesh_data.h"

namespace toys::balloon_pump {

using engine::Color;
using engine::Vec3;

// How far the handle travels down at weight 100.
inline constexpr float kStroke = 0.7f;
// The handle's grip at rest, over the barrel's axis.
inline constexpr float kGripHeight = 3.6f;
inline constexpr float kGripHalfWidth = 0.7f;
inline constexpr float kBarrelRadius = 0.3f;
inline constexpr float kBarrelHeight = 2.5f;
// The balloon at full size, above its nozzle.
inline constexpr float kBalloonHeight = 3.1f;
inline constexpr float kBalloonRadius = 1.35f;

// The foot plate and the barrel (one mesh, vertex colours).
[[nodiscard]] std::shared_ptr<engine::MeshData> pump_body_mesh();
// The rod and the T-bar with its grips; blend shape 0 ("pushed") lowers it by kStroke.
[[nodiscard]] std::shared_ptr<engine::MeshData> pump_handle_mesh();
// A hose from the pump's foot to the balloon's nozzle, `to` from the pump's axis.
[[nodiscard]] std::shared_ptr<engine::MeshData> hose_mesh(Vec3 from, Vec3 to);
// The balloon on its nozzle at the origin, white (its material gives the colour);
// blend shape 0 ("inflated") grows it to kBalloonHeight x kBalloonRadius.
[[nodiscard]] std::shared_ptr<engine::MeshData> balloon_mesh();

// The set of balloons, in turn.
[[nodiscard]] const std::vector<Color>& balloon_colours();
// The confetti colours of a burst.
[[nodiscard]] const std::vector<Color>& confetti_colours();

// A confetti fleck: a small rounded paper square.
[[nodiscard]] engine::Image paint_confetti();
// The menu picture (square, any size): the pump and a big balloon.
void paint_thumbnail(engine::Image& img);

}  // namespace toys::balloon_pump
