#pragma once
// Fitting the game's portrait screen into a window of any shape: the largest
// area of the right aspect, centred, with bars on the other sides.
#include "engine/core/transform.h"

namespace engine {

struct Letterbox {
  int x = 0, y = 0;  // lower-left corner of the game area in the window, pixels from the bottom left
  int width = 0, height = 0;
  float scale = 1;  // window pixels per game screen pixel
  int window_width = 0, window_height = 0;
  int screen_width = 1080, screen_height = 1920;

  static Letterbox fit(int window_width, int window_height, int screen_width, int screen_height);
  // A window point (pixels from the top left, as window systems count) to the
  // game screen (origin bottom left), clamped to the game area.
  [[nodiscard]] Vec2 window_to_screen(Vec2 window_top_left) const;
  // The inverse, for tests and tools.
  [[nodiscard]] Vec2 screen_to_window(Vec2 screen) const;
};

}  // namespace engine
