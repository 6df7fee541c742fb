#pragma once
// The balloon pop's look: glossy party balloons on strings in the candy
// colours, the confetti burst each turns into, a sky with soft clouds, the
// places a set of balloons floats at, and the menu picture. Pictures are
// painted at a hundred pixels to a world unit, with +y up.
#include <cstddef>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace toys::balloon_art {

using engine::Color;
using Vec2 = glm::vec2;

// Pixels per world unit of the balloon pictures.
inline constexpr float kPixelsPerUnit = 100;
// The balloon's body, in world units: the half-width and half-height of its oval.
inline constexpr Vec2 kBodyRadii{0.92f, 1.12f};

// The balloon colours, one template each.
[[nodiscard]] const std::vector<Color>& balloon_colours();
// Where a set's balloons float (world units, the screen's centre at 0).
[[nodiscard]] const std::vector<Vec2>& balloon_places();

// A balloon of `colour` with its knot and string, the body's centre at
// `centre`, `scale` pixels per world unit.
void paint_balloon(engine::Image& img, Vec2 centre, float scale, Color colour);
// The burst of a balloon of `colour` around `centre`: a flash, shreds of its
// skin and confetti flung out; `seed` varies the throw.
void paint_burst(engine::Image& img, Vec2 centre, float scale, Color colour, unsigned seed);

// --- The scene's pictures (each pivoted on the balloon's body) ---
[[nodiscard]] engine::SpritePtr balloon_sprite(engine::Engine& e, size_t colour);
[[nodiscard]] engine::SpritePtr burst_sprite(engine::Engine& e, size_t colour);
// The sky: 14 x 24 world units.
[[nodiscard]] engine::SpritePtr backdrop_sprite(engine::Engine& e);

// The menu picture (square, any size): balloons rising, one bursting.
void paint_thumbnail(engine::Image& img);

}  // namespace toys::balloon_art
