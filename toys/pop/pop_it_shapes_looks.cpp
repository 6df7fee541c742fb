/*
 * Both components react to state kept elsewhere: ShapePopIn tweens its object up to full size when
 * it is enabled again, and ShapePopFeedback compares the shown shape's domes with the last frame's
 * in late_update to squash new pops and refresh the counter.
 */
#include "toys/pop/pop_it_shapes_looks.h"

#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "toys/common/pop_board_ui.h"

namespace toys {

void ShapePopIn::on_enable() {
  if (!shown_before_) {
    shown_before_ = true;
    return;
  }
  transform().set_local_scale(engine::Vec3(0.86f));
  engine().service<engine::Tweens>().scale(&object(), 1.0f, 0.35f).set_ease(engine::Ease::OutBack);
}

void ShapePopFeedback::late_update() {
  const PopItShapeController* c = controller.get();
  if (!c) return;
  const PopItShape* shape = c->currentPopIts.get();
  // A newly shown shape starts with no dome seen, so domes already popped on it squash too on this
  // first pass.
  if (shape != watched_) {
    watched_ = shape;
    seen_.assign(shape ? shape->_popItsChild.size() : 0, false);
  }
  int popped = 0;
  for (size_t i = 0; shape && i < shape->_popItsChild.size(); ++i) {
    PopItShapeChild* dome = shape->_popItsChild[i].get();
    const bool now = dome && dome->IsPoped;
    popped += now ? 1 : 0;
    if (now && !seen_[i]) {
      // Pressed flat it spreads for an instant, then settles.
      dome->transform().set_local_scale(engine::Vec3(1.18f, 0.86f, 1));
      engine().service<engine::Tweens>().scale(&dome->object(), 1.0f, 0.22f).set_ease(engine::Ease::OutBack);
    }
    seen_[i] = now;
  }
  const int total = c->dome_count();
  engine::Text* t = counter.get();
  // The -1 starting values force the first write.
  if (t && (popped != shown_popped_ || total != shown_total_)) {
    shown_popped_ = popped;
    shown_total_ = total;
    t->text = scene::pop_tally(popped, total);
  }
}

}  // namespace toys
