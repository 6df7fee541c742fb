/*
 * Steps the registered animators from one stage callback. The constructor adds that callback and
 * the destructor removes it, because it captures this.
 */
#include "engine/anim/animators.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"

namespace engine {

Animators::Animators(Engine& engine) : engine_(engine) {
  stage_token_ = engine_.add_stage(Stage::animators, [this] { advance(); });
}

Animators::~Animators() {
  engine_.remove_stage(stage_token_);
}

void Animators::add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void Animators::remove(Animator* a) {
  std::erase(animators_, a);
}

void Animators::advance() {
  running_.assign(animators_.begin(), animators_.end());
  const Time& time = engine_.time();
  for (const Handle<Animator>& h : running_) {
    Animator* a = h.get();
    // Checked at each animator's turn, not when the list is copied, so one destroyed or disabled
    // by an earlier animator's callback is skipped in the same frame.
    if (!a || !a->is_active_and_enabled()) continue;
    a->advance(a->update_mode == AnimatorUpdateMode::unscaled ? time.unscaled_delta_time() : time.delta_time());
  }
  running_.clear();
}

}  // namespace engine
