/*
 * Watches the teeth trap's controller on each late update and turns changes in its state into
 * motion: a newly freed tooth gets a flight, the end of the round gets one snap, and the counter
 * is rewritten when the number out changes. It learns of events by comparing the controller with
 * what it has already shown, so seen_out_, snapped_ and shown_out_ are what make each change play
 * just once.
 */
#include "toys/pop/teeth_trap_looks.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "toys/common/pop_board_ui.h"

namespace toys {

namespace {

constexpr float kFlight = 0.8f;  // seconds a popped tooth flies, out of sight below
constexpr float kBlastGrow = 0.35f, kBlastFade = 0.5f;

}  // namespace

void TeethTrapFeedback::late_update() {
  const TeethBurstManager* c = controller.get();
  if (!c) return;
  // Growing keeps the flags already set and adds false for new teeth.
  seen_out_.resize(c->teethBlasts.size(), false);
  for (size_t i = 0; i < c->teethBlasts.size(); ++i) {
    const TeethBlast* tooth = c->teethBlasts[i].get();
    if (!tooth || !tooth->out() || seen_out_[i]) continue;
    seen_out_[i] = true;
    Fly(*tooth);
  }
  if (c->isDone && !snapped_) {
    snapped_ = true;
    Snap();
  }
  const int total = int(c->teethBlasts.size());
  const int out = total - c->teeth_in();
  // shown_out_ starts at -1, so the first pass writes the counter even with no tooth out.
  if (engine::Text* t = counter.get(); t && out != shown_out_) {
    shown_out_ = out;
    t->text = scene::pop_tally(out, total);
  }
}

void TeethTrapFeedback::Fly(const TeethBlast& tooth) {
  engine::Tweens& tw = engine().service<engine::Tweens>();
  if (const TeethBurstManager* c = controller.get())
    if (engine::Object* mouth = c->mouthOpen.get()) {
      // The jaw gives a little as the tooth comes free.
      mouth->transform().set_local_scale(engine::Vec3(1.03f, 0.97f, 1));
      tw.scale(mouth, 1.0f, 0.25f).set_ease(engine::Ease::OutBack);
    }
  if (flyers.empty()) return;
  // Flyers are taken in turn: with six, the seventh tooth gets the first flyer again.
  engine::SpriteRenderer* flyer = flyers[next_flyer_ % flyers.size()].get();
  ++next_flyer_;
  const engine::SpriteRenderer* picture = tooth.picture.get();
  if (!flyer || !picture) return;
  engine::Object& o = flyer->object();
  // An older flight on this flyer must stop first, or its on_complete would hide the flyer in the
  // middle of the new one.
  tw.kill_target(&o);
  const engine::Vec3 from = tooth.transform().position();
  const float side = from.x < 0 ? -1.0f : 1.0f;
  flyer->sprite = picture->sprite;
  o.transform().set_position(from + engine::Vec3(0, 0, -0.2f));
  o.transform().set_local_scale(engine::Vec3(1.15f));
  o.transform().set_local_euler_angles(engine::Vec3(0));
  o.set_active(true);
  const engine::Vec3 to = from + engine::Vec3(side * engine::Random::range(1.6f, 2.8f), -13.0f, -0.2f);
  tw.jump(&o, to, engine::Random::range(2.2f, 3.2f), 1, kFlight);
  tw.rotate(&o, engine::Vec3(0, 0, -side * 420), kFlight, engine::RotateMode::beyond360);
  engine::Object* self = &o;
  tw.scale(&o, 0.7f, kFlight).on_complete([self] { self->set_active(false); });
}

void TeethTrapFeedback::Snap() {
  // Not tested for null here: late_update, the caller, has already done so.
  const TeethBurstManager* c = controller.get();
  engine::Tweens& tw = engine().service<engine::Tweens>();
  if (engine::Object* shut = c->mouthClose.get()) {
    shut->transform().set_local_scale(engine::Vec3(1.15f, 0.7f, 1));
    tw.scale(shut, 1.0f, 0.3f).set_ease(engine::Ease::OutBack);
  }
  if (engine::Object* blast = c->explosion.get()) {
    blast->transform().set_local_scale(engine::Vec3(0.3f));
    tw.scale(blast, 1.1f, kBlastGrow).set_ease(engine::Ease::OutBack);
    if (auto* r = blast->get_component<engine::SpriteRenderer>()) {
      // Full alpha is restored before the fade, which waits out the growth: 0.35 s growing, then
      // 0.5 s fading, gone at 0.85 s.
      r->color.a = 1;
      tw.fade([r] { return r->color; }, [r](const engine::Vec4& v) { r->color = v; }, 0, kBlastFade)
          .set_delay(kBlastGrow)
          .set_target(r);
    }
  }
}

}  // namespace toys
