/*
 * Polls the toy's state in late updates and turns it into motion and light: a damped spring
 * squashes the ball, the goo's emission follows its colour, and the spin button follows a stored
 * setting. Nothing here calls back into the controller to change it.
 */
#include "toys/slime/slime_toy_looks.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "toys/slime/slime_toy_art.h"

namespace toys {

void SlimeJiggle::late_update() {
  const SlimeWireController* c = controller.get();
  if (!c) return;
  // Capping the step at 1/30 s keeps the stiff spring stable after a long frame.
  const float dt = std::min(engine().time().delta_time(), 1.0f / 30);
  // A press pushes the ball in at once and a release lets it spring back past its rest.
  if (c->isblend != squeezed_) {
    squeezed_ = c->isblend;
    speed_ += squeezed_ ? 2.2f : -1.2f;
  }
  if (c->shownIndex() != colour_) {
    // The starting -2 means no colour seen yet, so the first one gives no kick.
    if (colour_ != -2) speed_ += kRecolourKick;
    colour_ = c->shownIndex();
  }
  const float target = squeezed_ ? kSqueezedSquash : 0;
  speed_ += (kStiffness * (target - squash_) - kDamping * speed_) * dt;
  squash_ += speed_ * dt;
  if (std::abs(squash_ - target) < 1e-4f && std::abs(speed_) < 1e-3f) {
    squash_ = target;
    speed_ = 0;
  }
  // Flatter and wider, keeping about the same volume.
  const float wide = 1 + squash_ * 0.5f;
  // At 0.07 squash: height 0.93, width 1.035.
  transform().set_local_scale({wide, 1 - squash_, wide});
}

void SlimeGlow::late_update() {
  engine::Material* m = goo.get();
  if (!m || m->color == shown_) return;
  shown_ = m->color;
  m->emission = slime_art::inner_glow(shown_);
}

void SpinButtonLook::late_update() {
  const bool on = engine().service<engine::Prefs>().game().get_int(kRotaterKey) == 1;
  if (engine::Object* g = glow.get(); g && g->active_self() != on) g->set_active(on);
  if (engine::Object* a = arrow.get(); a && on)
    a->transform().rotate({0, 0, -kArrowDegreesPerSecond * engine().time().delta_time()});
}

}  // namespace toys
