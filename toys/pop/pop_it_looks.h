#pragma once
// How the pop-it shows what happens: boards that come into view bounce in,
// and every press throws a puff of flecks in the pressed bubble's colour.
#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "toys/pop/pop_it.h"

namespace engine {
class ParticleSystem;
}

namespace toys {

// Boards that come into view after the first grow in with a little bounce.
class BoardPopIn : public engine::Cloneable<BoardPopIn> {
 protected:
  void on_enable() override;

 private:
  bool shown_before_ = false;
};

// A puff of silicone-coloured flecks over every bubble the controller presses.
class PopFeedback : public engine::Cloneable<PopFeedback> {
 public:
  engine::Handle<PopController> controller;
  engine::Handle<engine::ParticleSystem> flecks;

 protected:
  void late_update() override;

 private:
  size_t seen_ = 0;
};

// The flecks ("Press Flecks") and a PopFeedback on `host` that throws them
// for `controller`.
PopFeedback* add_press_flecks(engine::Engine& e, engine::Object& host, PopController& controller);

}  // namespace toys
