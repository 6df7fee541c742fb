#pragma once
// How the candy answers beyond its parts: golden crumbs fly where a part
// breaks off.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "toys/cut/candy_needle.h"

namespace engine {
class ParticleSystem;
}

namespace toys {

// On the controller: a burst of crumbs at the needle for every break of the candy on show.
class CandyBreakCrumbs : public engine::Behaviour {
 public:
  engine::Handle<SquidGameController> controller;
  engine::Handle<NeedleDrag> needle;
  engine::Handle<engine::ParticleSystem> crumbs;
  int burst = 18;

 protected:
  void late_update() override;

 private:
  engine::Handle<Candy> seen_;
  int breaks_ = 0;
};

}  // namespace toys
