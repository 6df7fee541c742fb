/*
 * Turns the ad panel's state into a single release call by comparing each frame with the last, so
 * only the change from closed to open fires it.
 */
#include "toys/common/input_block.h"

#include "toys/common/ad_panel.h"

namespace toys::scene {

void ReleaseOnBlock::update() {
  const bool blocked = ad_panel_open();
  if (blocked && !blocked_ && release) release();
  blocked_ = blocked;
}

ReleaseOnBlock& release_on_block(engine::Object& on, std::function<void()> let_go) {
  auto* hook = on.add_component<ReleaseOnBlock>();
  hook->release = std::move(let_go);
  return *hook;
}

}  // namespace toys::scene
