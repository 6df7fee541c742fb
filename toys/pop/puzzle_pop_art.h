#pragma once
// Puzzle pop's look: per stage a friendly alien holding a square pop-it cut
// into four quarter pieces (each with its own rounded outer corner, so a
// piece fits one slot only), the board's recessed frame, the domes up and
// pressed, the pointing hand, the confetti, the backdrop and the menu
// picture. Pictures are painted at a hundred pixels to a world unit, +y up.
#include <cstddef>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace toys::puzzle_pop {

// Pixels per world unit.
inline constexpr float kPixelsPerUnit = 100;
// Half the side of the assembled board, and of one quarter, in world units.
inline constexpr float kBoardHalf = 3.3f;
inline constexpr float kGap = 0.04f;  // between neighbouring quarters

struct StageLook {
  engine::Color alien, piece[4];
  int domes_per_side = 2;  // domes along each side of a quarter
};
[[nodiscard]] const StageLook& stage_look(int stage);

// Where quarter `q` (0 top left, 1 top right, 2 bottom left, 3 bottom right)
// sits from the board's centre, and its domes' centres from the quarter's.
[[nodiscard]] glm::vec2 quarter_centre(int q);
[[nodiscard]] std::vector<glm::vec2> quarter_domes(int stage);
[[nodiscard]] float dome_radius(int stage);

[[nodiscard]] engine::SpritePtr piece_sprite(engine::Engine& e, int stage, int q);
[[nodiscard]] engine::SpritePtr frame_sprite(engine::Engine& e, int stage);  // the empty board, its four wells
[[nodiscard]] engine::SpritePtr shine_sprite(engine::Engine& e);            // the glow of an assembled board
[[nodiscard]] engine::SpritePtr pressed_dome_sprite(engine::Engine& e, int stage, int q);
[[nodiscard]] engine::SpritePtr alien_sprite(engine::Engine& e, int stage);
[[nodiscard]] engine::SpritePtr tray_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr hand_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr backdrop_sprite(engine::Engine& e);  // 10.8 x 19.2 world units
[[nodiscard]] engine::SpritePtr retry_sprite(engine::Engine& e);
[[nodiscard]] engine::TexturePtr confetti_texture(engine::Engine& e);
[[nodiscard]] engine::TexturePtr fleck_texture(engine::Engine& e);

// The menu picture (square, any size): an alien over a pop-it, one piece still to place.
void paint_thumbnail(engine::Image& img);

}  // namespace toys::puzzle_pop
