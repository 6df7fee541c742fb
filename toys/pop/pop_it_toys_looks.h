#pragma once
// How the pop-it toys show what happens: every bubble pressed in throws a
// puff of flecks in its colour, and a wrong press gives the toy a shudder.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "toys/pop/pop_it_toys.h"

namespace engine {
class ParticleSystem;
}

namespace toys {

class PopToyFeedback : public engine::Cloneable<PopToyFeedback> {
 public:
  engine::Handle<PopItToyGameController> controller;
  engine::Handle<engine::ParticleSystem> flecks;

 protected:
  void late_update() override;

 private:
  const PopItToy* watched_ = nullptr;
  std::vector<bool> pressed_;
  int wrong_seen_ = 0;
};

// The flecks ("Press Flecks") and a PopToyFeedback on `host` for `controller`.
PopToyFeedback* add_pop_toy_feedback(engine::Engine& e, engine::Object& host, PopItToyGameController& controller);
// The confetti thrown over a won turn.
engine::ParticleSystem* add_confetti(engine::Engine& e, engine::Vec3 at);

}  // namespace toys
