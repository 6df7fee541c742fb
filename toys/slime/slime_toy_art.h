#pragma once
// The slime toy's look and voice: a ball of wet slime held in a white net,
// the slime bulging out of every cell of the net. The ball is split into
// cells around the centres of a football's faces (12 pentagons and 20
// hexagons); each cell is its own mesh with one blend shape that swells it.
// Then the colours, the glossy goo material, the backdrop, the colour
// swatches of the item row, the spin button, the squelch and the menu picture.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/texture.h"

namespace toys::slime_art {

using engine::Color;
using engine::Vec3;

// The ball's radius in world units, and how far a cell stands out at the
// blend weight a full swell shows (kit::Rotate_Blend::kMaxWeight).
inline constexpr float kBallRadius = 2.5f;
inline constexpr float kSwellHeight = 0.24f;  // of the radius, at the cell's middle

// One colour item: its name, its colour and how much of it glows through the
// goo (the light it seems to carry inside).
struct SlimeColor {
  std::string name;
  Color color;
  float glow = 0.2f;
};
// In button order; the first three are free.
[[nodiscard]] const std::vector<SlimeColor>& slime_colors();
// The light goo of colour `c` seems to carry inside (a material's emission):
// as much as its colour item says, else the usual amount.
[[nodiscard]] Color inner_glow(Color c);

// One cell of the ball, in the ball's own space (its centre at the origin).
struct Cell {
  Vec3 centre;                             // unit direction to the cell's middle
  std::shared_ptr<engine::MeshData> mesh;  // white, tinted by the material; blend shape 0 swells it
};
// The ball's 32 cells; built once, shared.
[[nodiscard]] const std::vector<Cell>& cells();
// The slime under the cells, which fills their seams, a shade deeper.
[[nodiscard]] std::shared_ptr<engine::MeshData> core_mesh();
// The net: a round cord along the edge of every cell.
[[nodiscard]] std::shared_ptr<engine::MeshData> net_mesh();

// Wet goo: a broad soft light, a sharp bright highlight and a glow of its own colour.
[[nodiscard]] engine::MaterialPtr slime_material(Color c);
// The net's soft white cord.
[[nodiscard]] engine::MaterialPtr net_material();

// The backdrop, kSlimeBackdropWidth x kSlimeBackdropHeight world units at its unit scale.
[[nodiscard]] engine::SpritePtr backdrop_sprite(engine::Engine& e);
// The soft shadow the ball lays on the backdrop.
[[nodiscard]] engine::SpritePtr ball_shadow_sprite(engine::Engine& e);

// An item's swatch: a slime ball in shades of grey that the button's colour
// tints, and over it, untinted, the net and the wet highlights.
[[nodiscard]] engine::SpritePtr swatch_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr swatch_shine_sprite(engine::Engine& e);
// The spin button: a round candy button, the arrow that turns on it, and the
// glow round it while the slime turns by itself.
[[nodiscard]] engine::SpritePtr spin_button_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr spin_arrow_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr spin_glow_sprite(engine::Engine& e);

// The squelch of a squeeze.
[[nodiscard]] const engine::ClipPtr& squelch_clip();

// The menu picture (square, any size): the pink ball in its net, squeezed.
void paint_thumbnail(engine::Image& img);

}  // namespace toys::slime_art
