#pragma once
// Fits a canvas to the screen's shape: portrait screens follow the width.
#include "engine/core/component.h"
#include "engine/ui/canvas.h"

namespace shell {

class CanvasSetting : public engine::Behaviour {
 public:
  engine::Handle<engine::CanvasScaler> MainCan;  // editor-set

 protected:
  void start() override;
};

// The width-or-height match for a screen: the integer quotient of width by
// height, minus 0.1, clamped to 0..1.
[[nodiscard]] float canvas_match_for(int screen_width, int screen_height);

}  // namespace shell
