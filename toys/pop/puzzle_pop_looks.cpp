/*
 * Rewrites the pop counter when its numbers change, and moves the hand along a cosine around the
 * place it had at start.
 */
#include "toys/pop/puzzle_pop_looks.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "toys/common/pop_board_ui.h"

namespace toys {

void PuzzlePopCounter::late_update() {
  const PuzzlePopManager* m = manager.get();
  engine::Text* t = counter.get();
  if (!m || !t) return;
  // A stage past the end of the list counts as having no bubbles.
  const size_t stage = size_t(m->countPopactive);
  const int total = stage < m->countPopPiece.size() ? m->countPopPiece[stage] : 0;
  const int popped = m->countHowPop;
  if (popped == shown_popped_ && total == shown_total_) return;
  shown_popped_ = popped;
  shown_total_ = total;
  t->text = scene::pop_tally(popped, total);
}

void HandBob::start() {
  rest_ = transform().local_position();
}

void HandBob::update() {
  const double t = engine().time().time();
  // Runs from 0 to height and back once a period: with 0.25 and 0.9 the top comes at 0.45 seconds.
  const float lift = height * 0.5f * float(1 - std::cos(t * 6.2831853 / double(period)));
  transform().set_local_position(rest_ + engine::Vec3(0, lift, 0));
}

}  // namespace toys
