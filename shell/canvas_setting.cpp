/*
 * Sets the match of the canvas scaler in MainCan from the screen size on start, and does nothing
 * when there is no scaler.
 */
#include "shell/canvas_setting.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/geometry.h"

namespace shell {

float canvas_match_for(int screen_width, int screen_height) {
  if (screen_height <= 0) return 0.0f;
  // The division is between integers: 1080x1920 gives 0 and a match of 0, 1920x1080 gives 1 and a
  // match of 0.9.
  return std::clamp(float(screen_width / screen_height) - 0.1f, 0.0f, 1.0f);
}

void CanvasSetting::start() {
  const engine::Screen& s = engine().service<engine::Screen>();
  if (engine::CanvasScaler* scaler = MainCan.get())
    scaler->set_match_width_or_height(canvas_match_for(s.width, s.height));
}

}  // namespace shell
