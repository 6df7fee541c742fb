#pragma once
// The pop-it's look. First the six boards: their outlines, bubble
// layouts and colours, and the pictures painted from them (the board's top
// texture, and the flat picture on the item cards and the menu tile).
// Designs are laid out in design units, one per centimetre, seen from above
// with +y toward the far side. Then what the scene is made of: the silicone,
// the board and dome meshes, the table and the cards. The domes' flat
// pictures, the wash and the sounds come from the poppers' kit.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh_data.h"
#include "engine/render/texture.h"

namespace toys::pop_it {

using engine::Color;
using Vec2 = glm::vec2;

// Heights and widths of every board, in design units.
inline constexpr float kRimWidth = 22;     // the rounded rim all around
inline constexpr float kRimHeight = 30;    // top of the rim over the table
inline constexpr float kPlateHeight = 14;  // the plate the bubbles stand on
inline constexpr float kDomeRatio = 0.6f;  // a dome's height over its radius
// World units per design unit.
inline constexpr float kWorldScale = 0.01f;

struct BubbleSpot {
  Vec2 at;
  Color color;
};

struct BoardDesign {
  std::string name;
  art::Shape outline;  // design units, centred on the board
  float bubble_radius = 30;
  std::vector<BubbleSpot> bubbles;
  std::function<Color(Vec2)> plate;  // the plate's colour at a point
  std::function<Color(Vec2)> rim;    // the rim's colour at a point
  // Half the side of the square the board fits in, with a little room.
  [[nodiscard]] float extent() const;
};

// The boards in item order; board 0 is the free one.
[[nodiscard]] const std::vector<BoardDesign>& board_designs();

// The board's top seen from straight above, filling a square of `size`
// pixels that spans [-extent, extent] on both axes: rim, plate and the soft
// shade round every bubble's foot. Lighting comes from the scene.
[[nodiscard]] engine::Image paint_board_texture(const BoardDesign& d, int size);

// A flat picture of the board in the house style, lit from the upper left,
// centred at `centre` with `scale` pixels per design unit; bubbles for which
// `pressed` answers true are drawn sunk in.
void paint_board_picture(engine::Image& img, const BoardDesign& d, Vec2 centre, float scale,
                         const std::function<bool(size_t)>& pressed = {});

// --- The scene's art (board `index` is board_designs()[index]) ---

// Boards and bubbles are silicone: matte-soft, with a broad sheen.
[[nodiscard]] engine::MaterialPtr silicone(Color c, engine::TexturePtr tex = nullptr);

// The board's solid in world units, its top wearing board_texture().
[[nodiscard]] std::shared_ptr<engine::MeshData> board_mesh(const BoardDesign& d);
[[nodiscard]] engine::TexturePtr board_texture(engine::Engine& e, size_t index);
// The board's soft shadow on the table, in its outline's shape, on a square
// of board_shadow_side() world units.
[[nodiscard]] engine::TexturePtr board_shadow(engine::Engine& e, size_t index);
[[nodiscard]] float board_shadow_side(const BoardDesign& d);

// The board's bubbles in world units: the dome mesh they share (white, tinted
// by their material) and the size of the collider that stands for each.
[[nodiscard]] std::shared_ptr<engine::MeshData> bubble_dome(const BoardDesign& d);
[[nodiscard]] float bubble_radius(const BoardDesign& d);
[[nodiscard]] float bubble_height(const BoardDesign& d);

// The table: the soft lilac gradient with a scatter of faint polka dots, and
// the pool of light that lifts the board off it.
[[nodiscard]] engine::TexturePtr table_texture(engine::Engine& e);
[[nodiscard]] engine::TexturePtr table_glow();

// Board `index`'s item card: the board's picture on a paper card.
[[nodiscard]] engine::SpritePtr card_sprite(engine::Engine& e, size_t index);

// The menu picture (square, any size): the rainbow board with a finger's
// path of bubbles already down.
void paint_thumbnail(engine::Image& img);

}  // namespace toys::pop_it
