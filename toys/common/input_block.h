#pragma once
// Letting go when the ad panel blocks input: a toy that holds something a
// touch began and the world's touches do not end by themselves (a button held
// through the UI, a turn in progress, a loop) registers what releases it, and
// the hook calls it once on the first frame of each block.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace toys::scene {

class ReleaseOnBlock : public engine::Behaviour {
 public:
  std::function<void()> release;

 protected:
  void update() override;

 private:
  bool blocked_ = false;
};

// Hooks `let_go` to the block on `on`. The hook is not copied with its
// object (what it calls is bound to this one): a copy registers its own.
ReleaseOnBlock& release_on_block(engine::Object& on, std::function<void()> let_go);

}  // namespace toys::scene
