/*
 * Watches the pump controller and turns changes in its state into display: the tally text, the
 * next balloon growing in, and a stretch at each new press. It remembers the burst count, balloon
 * index and press it last saw, and acts when they differ.
 */
#include "toys/pop/balloon_pump_looks.h"

#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "toys/common/pop_board_ui.h"

namespace toys {

int BalloonPumpFeedback::shown_in_set(int bursts, int count) {
  if (bursts <= 0 || count <= 0) return 0;
  // Shifting by one before and after the remainder makes a full set read as full: with six
  // balloons, burst 6 shows 6 and burst 7 shows 1.
  return (bursts - 1) % count + 1;
}

void BalloonPumpFeedback::late_update() {
  const BalloonPumpGamePlay* c = controller.get();
  if (!c) return;
  const int count = int(c->balloonMeshrender.size());
  // shown_ starts at -1, so the first pass writes the tally even with no bursts yet.
  if (engine::Text* t = counter.get(); t && c->bursts != shown_) {
    shown_ = c->bursts;
    t->text = scene::pop_tally(shown_in_set(c->bursts, count), count);
  }
  // in_play_ starts at 0, so the opening balloon is simply there and only later ones grow in.
  if (c->selectBalloon != in_play_ && size_t(c->selectBalloon) < c->balloonMeshrender.size()) {
    in_play_ = c->selectBalloon;
    if (engine::SkinnedMeshRenderer* r = c->balloonMeshrender[size_t(in_play_)].get()) {
      r->transform().set_local_scale(engine::Vec3(0.2f));
      engine().service<engine::Tweens>().scale(&r->object(), 1.0f, 0.4f).set_ease(engine::Ease::OutBack);
    }
  }
  // Each new stroke gives the balloon a gulp of air: it stretches up and settles.
  if (c->isPress && !pressed_ && size_t(c->selectBalloon) < c->balloonMeshrender.size())
    if (engine::SkinnedMeshRenderer* r = c->balloonMeshrender[size_t(c->selectBalloon)].get()) {
      r->transform().set_local_scale(engine::Vec3(0.94f, 1.07f, 0.94f));
      engine().service<engine::Tweens>().scale(&r->object(), 1.0f, 0.3f).set_ease(engine::Ease::OutBack);
    }
  pressed_ = c->isPress;
}

}  // namespace toys
