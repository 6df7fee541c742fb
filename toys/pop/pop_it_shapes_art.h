#pragma once
// The pop-it shapes' look: the flat shaped boards (a star, a heart and
// animals), their domes in rows of candy colours, the pictures painted from
// them, the backdrop, the item cards and the menu picture. Designs are laid
// out in design units, a hundred to a world unit, with +y up.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace toys::pop_shapes {

using engine::Color;
using Vec2 = glm::vec2;

// Design units per world unit.
inline constexpr float kDesignPerUnit = 100;
// The rim left bare around the domes, in design units.
inline constexpr float kRim = 22;

struct ShapeDome {
  Vec2 at;
  size_t colour = 0;  // into ShapeDesign::colours
};

struct ShapeDesign {
  std::string name;
  art::Shape outline;  // design units, centred on the board
  float dome_radius = 44;
  std::vector<Color> colours;  // one per row of domes, from the top, repeating
  std::vector<ShapeDome> domes;
  std::function<Color(Vec2)> board;  // set from the rows of domes
  // The board's flat colour at a point: its row's colour, a shade deeper.
  [[nodiscard]] Color board_at(Vec2 p) const;
  // Half the side of the square the board fits in, with room for its shadow.
  [[nodiscard]] float extent() const;
};

// The shapes in item order; shape 0 is the free one.
[[nodiscard]] const std::vector<ShapeDesign>& shape_designs();

// The board without its domes, filling a square of `size` pixels that spans
// [-extent, extent]: a soft shadow, the flat bright body, its rim and gloss,
// and the shallow well every dome stands in.
[[nodiscard]] engine::Image paint_board(const ShapeDesign& d, int size);
// The board with its domes, centred at `centre` with `scale` pixels per
// design unit; domes for which `popped` answers true are pressed in.
void paint_board_picture(engine::Image& img, const ShapeDesign& d, Vec2 centre, float scale,
                         const std::function<bool(size_t)>& popped = {});

// --- The scene's pictures (shape `index` is shape_designs()[index]) ---
[[nodiscard]] engine::SpritePtr board_sprite(engine::Engine& e, size_t index);
// A dome of `colour` up or popped, shared by every shape's domes of that colour.
[[nodiscard]] engine::SpritePtr dome_sprite(engine::Engine& e, Color colour, float radius, bool popped);
// The backdrop: 10.7 x 19 world units at scale 1.
[[nodiscard]] engine::SpritePtr backdrop_sprite(engine::Engine& e);
// The item cards: a plain paper card, and shape `index`'s picture over it.
[[nodiscard]] engine::SpritePtr card_face(engine::Engine& e);
[[nodiscard]] engine::SpritePtr card_picture(engine::Engine& e, size_t index);

// The menu picture (square, any size): the star with a swipe of domes popped.
void paint_thumbnail(engine::Image& img);

}  // namespace toys::pop_shapes
