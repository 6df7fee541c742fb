#pragma once
// How the balloon pump shows what happens: the counter of balloons burst in
// the set, a little stretch of the balloon at every stroke of the handle,
// and the next balloon growing in on its nozzle.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "toys/pop/balloon_pump.h"

namespace engine {
class Text;
}

namespace toys {

class BalloonPumpFeedback : public engine::Cloneable<BalloonPumpFeedback> {
 public:
  engine::Handle<BalloonPumpGamePlay> controller;
  engine::Handle<engine::Text> counter;

  // What the counter shows after `bursts` balloons of a set of `count`: the
  // set's last balloon reads full before the next set starts at one.
  [[nodiscard]] static int shown_in_set(int bursts, int count);

 protected:
  void late_update() override;

 private:
  int shown_ = -1;
  bool pressed_ = false;
  int in_play_ = 0;
};

}  // namespace toys
