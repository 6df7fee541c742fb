#pragma once
// Where the bubble wrap's pieces lie, in world units (1 unit is 100 pixels
// of the 1080 x 1920 reference screen, whose centre is the world's origin).
// The sheet has eight offset rows of five bubbles, a finger wide each.
#include <cmath>
#include <vector>

#include "engine/core/transform.h"

namespace toys::bubble_wrap_layout {

inline constexpr int kColumns = 5;
inline constexpr int kRows = 8;
inline constexpr int kBubbles = kColumns * kRows;
inline constexpr float kPitch = 1.8f;                         // between neighbours in a row
inline constexpr float kRowPitch = kPitch * 0.8660254f;       // rows sit in the gaps of the next
inline constexpr int kBubbleDiameterPx = 146;                 // the picture's bubble, at 100 px a unit
inline constexpr float kHitRadius = 0.78f;                    // a little wider than the bubble
inline constexpr float kFilmMargin = 1.0f;                    // film beyond the outer bubbles' centres
inline constexpr engine::Vec2 kSheetCenter{0.0f, -0.8f};
// The camera: half the reference height, and the half width that must always show.
inline constexpr float kReferenceHalfHeight = 9.6f;
inline constexpr float kFitHalfWidth = 5.4f;
// The counter's centre, in reference pixels below the screen's top.
inline constexpr float kCounterFromTop = 330;

// Bubble centres relative to the sheet, row by row from the top, left to right.
[[nodiscard]] inline std::vector<engine::Vec2> bubble_centers() {
  std::vector<engine::Vec2> out;
  for (int row = 0; row < kRows; ++row) {
    const float y = (float(kRows - 1) * 0.5f - float(row)) * kRowPitch;
    const float shift = row % 2 == 0 ? -kPitch * 0.25f : kPitch * 0.25f;
    for (int col = 0; col < kColumns; ++col) out.emplace_back((float(col) - float(kColumns - 1) * 0.5f) * kPitch + shift, y);
  }
  return out;
}

// The film under the bubbles.
[[nodiscard]] inline engine::Vec2 film_size() {
  return {float(kColumns - 1) * kPitch + kPitch * 0.5f + 2 * kFilmMargin, float(kRows - 1) * kRowPitch + 2 * kFilmMargin};
}

// A bubble's centre on the reference screen (origin bottom left), for scripted touches.
[[nodiscard]] inline engine::Vec2 reference_point(int bubble) {
  const engine::Vec2 p = kSheetCenter + bubble_centers()[size_t(bubble)];
  return {540 + p.x * 100, 960 + p.y * 100};
}

}  // namespace toys::bubble_wrap_layout
