#pragma once
// The six pop-it boards: their outlines, bubble layouts and colours, and the
// pictures painted from them (the board's top texture, and the flat picture
// on the item buttons and the menu tile). Designs are laid out in design
// units, one per centimetre, seen from above with +y toward the far side.
#include <functional>
#include <string>
#include <vector>

#include "art/canvas.h"
#include "engine/render/image.h"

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

}  // namespace toys::pop_it
