#pragma once
// How the pop-it shapes show what happens: a popped dome gives a little
// squash, a shape that comes into view bounces in, and the counter over the
// board follows the pops.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "toys/pop/pop_it_shapes.h"

namespace engine {
class Text;
}

namespace toys {

// Shapes that come into view after the first grow in with a little bounce.
class ShapePopIn : public engine::Cloneable<ShapePopIn> {
 protected:
  void on_enable() override;

 private:
  bool shown_before_ = false;
};

// Squashes every dome of the shown shape as it pops, and keeps the counter
// at "popped/domes".
class ShapePopFeedback : public engine::Cloneable<ShapePopFeedback> {
 public:
  engine::Handle<PopItShapeController> controller;
  engine::Handle<engine::Text> counter;

 protected:
  void late_update() override;

 private:
  const PopItShape* watched_ = nullptr;
  std::vector<bool> seen_;
  int shown_popped_ = -1, shown_total_ = -1;
};

}  // namespace toys
