/*
 * Fits the game screen into a window and converts points between the two. fit() works out the
 * sizes and offsets that both conversions use, so call it before converting.
 */
#include "engine/platform/letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

Letterbox Letterbox::fit(int window_width, int window_height, int screen_width, int screen_height) {
  Letterbox l;
  // At least 1, so an empty window or screen causes no division by zero here or in the
  // conversions.
  l.window_width = std::max(window_width, 1);
  l.window_height = std::max(window_height, 1);
  l.screen_width = std::max(screen_width, 1);
  l.screen_height = std::max(screen_height, 1);
  // The tighter side sets the scale: a 1920x1080 window for a 1080x1920 screen gives min(1.78,
  // 0.5625), so the area is 608x1080 (607.5 rounded up) with x = 656.
  l.scale = std::min(float(l.window_width) / float(l.screen_width), float(l.window_height) / float(l.screen_height));
  l.width = std::max(1, int(std::lround(float(l.screen_width) * l.scale)));
  l.height = std::max(1, int(std::lround(float(l.screen_height) * l.scale)));
  l.x = (l.window_width - l.width) / 2;
  l.y = (l.window_height - l.height) / 2;
  return l;
}

Vec2 Letterbox::window_to_screen(Vec2 p) const {
  const float from_bottom = float(window_height) - p.y;
  const float sx = (p.x - float(x)) * float(screen_width) / float(width);
  const float sy = (from_bottom - float(y)) * float(screen_height) / float(height);
  return {std::clamp(sx, 0.0f, float(screen_width)), std::clamp(sy, 0.0f, float(screen_height))};
}

Vec2 Letterbox::screen_to_window(Vec2 s) const {
  const float wx = float(x) + s.x * float(width) / float(screen_width);
  const float from_bottom = float(y) + s.y * float(height) / float(screen_height);
  return {wx, float(window_height) - from_bottom};
}

}  // namespace engine
