#pragma once
// One finger on the screen, as read during a frame.
//
// Screen positions are in pixels with the origin at the bottom-left corner of
// the screen and y growing upwards, as such engines report them. Platform
// layers whose windows count from the top-left flip y before feeding.
#include "engine/core/transform.h"

namespace engine {

enum class TouchPhase {
  began,       // the finger landed this frame
  moved,       // it moved this frame
  stationary,  // it stayed down without moving this frame
  ended,       // it lifted this frame (the touch is gone next frame)
  canceled,    // the system took it away this frame (gone next frame)
};

struct Touch {
  int finger_id = -1;
  TouchPhase phase = TouchPhase::canceled;
  Vec2 position{0.0f};
  Vec2 delta_position{0.0f};  // movement since the previous frame
  int tap_count = 0;          // 1 for a single tap, 2 for a double tap, ...
};

// Consecutive taps count up when a finger lands again within this time of the
// previous touch lifting, and this close to where it lifted.
inline constexpr double tap_interval_seconds = 0.3;
inline constexpr float tap_slop_pixels = 40.0f;

[[nodiscard]] constexpr bool is_down(TouchPhase p) {
  return p == TouchPhase::began || p == TouchPhase::moved || p == TouchPhase::stationary;
}

}  // namespace engine
