#pragma once
// A rectangular clipping mask with padding: renderers below its object draw
// only inside `area` shrunk by the padding (left, bottom, right, top). The
// padding may pass the area's size; the clip then shrinks to nothing.
#include "engine/core/component.h"
#include "engine/core/geometry.h"

namespace kit {

class PaddedRectMask final : public engine::Cloneable<PaddedRectMask, engine::Component> {
 public:
  PaddedRectMask() = default;
  PaddedRectMask(engine::Rect area, glm::vec4 padding) : area_(area), padding_(padding) {}

  // The unpadded rectangle, in the object's local XY plane.
  [[nodiscard]] engine::Rect area() const { return area_; }
  void set_area(engine::Rect r);
  // x: left, y: bottom, z: right, w: top.
  [[nodiscard]] glm::vec4 padding() const { return padding_; }
  void set_padding(glm::vec4 p);
  [[nodiscard]] float top() const { return padding_.w; }
  void set_top(float top);
  // The rectangle renderers are clipped to now (never of negative size).
  [[nodiscard]] engine::Rect clip_rect() const;

 protected:
  void on_attached() override;

 private:
  void apply() const;
  engine::Rect area_{-0.5f, -0.5f, 1, 1};
  glm::vec4 padding_{0.0f};
};

}  // namespace kit
