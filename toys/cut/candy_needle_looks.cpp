/*
 * Throws a burst of crumbs at the needle when the shown candy's break count changes between
 * frames; a newly shown candy only sets the count to compare with.
 */
#include "toys/cut/candy_needle_looks.h"

#include "engine/core/engine.h"
#include "engine/render/particle_system.h"

namespace toys {

void CandyBreakCrumbs::late_update() {
  const SquidGameController* c = controller.get();
  Candy* candy = c ? c->current_candy() : nullptr;
  if (candy != seen_.get()) {
    seen_ = candy;
    breaks_ = candy ? candy->currentBreakcount : 0;
    return;
  }
  if (!candy || candy->currentBreakcount == breaks_) return;
  // Taken before the checks below, so a break with no emitter or needle is dropped, not thrown
  // later.
  breaks_ = candy->currentBreakcount;
  engine::ParticleSystem* ps = crumbs.get();
  const NeedleDrag* n = needle.get();
  const engine::Object* tip = n ? n->needleParent.get() : nullptr;
  if (!ps || !tip) return;
  const engine::Vec3 at = tip->transform().position();
  ps->transform().set_position({at.x, at.y, ps->transform().position().z});
  ps->emit(burst);
}

}  // namespace toys
