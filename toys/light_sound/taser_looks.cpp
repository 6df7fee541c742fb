/*
 * Animates the taser from state set elsewhere: the picked colour, the shown model's index and the
 * held flag. ArcBolts takes its gap when the arc is enabled, then redraws random bolts on a timer,
 * while GlowFlicker draws a new alpha each frame. The tremble and the trigger's face run in
 * late_update, so they follow the held flag as the frame's updates left it.
 */
#include "toys/light_sound/taser_looks.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui_image.h"

namespace toys {

void ArcBolts::on_enable() {
  for (auto* set : {&glows, &cores})
    for (const auto& l : *set)
      if (engine::LineRenderer* r = l.get()) {
        // Local space keeps the bolts with the arc wherever it is moved; redraw() writes no
        // further than the point count set here.
        r->use_world_space = false;
        r->set_position_count(kPoints);
      }
  // The arc plays at the electrodes of the model "currentItem" names.
  const int shown = TaserPreferenceManager::GetCurrentItemInd(engine());
  if (shown >= 0 && shown < int(gaps.size())) gap = gaps[size_t(shown)];
  redraw();
}

void ArcBolts::update() {
  const engine::Color c = picker ? picker->output : engine::Color(1.0f);
  for (const auto& l : glows)
    if (engine::LineRenderer* r = l.get()) {
      r->start_color = engine::Color(c.r, c.g, c.b, 0.75f);
      r->end_color = r->start_color;
    }
  since_ += engine().time().delta_time();
  if (since_ >= jump) redraw();
}

void ArcBolts::redraw() {
  since_ = 0;
  for (size_t b = 0; b < glows.size(); ++b) {
    // Each bolt bows up by its own amount and zigzags about that bow.
    const float bow = engine::Random::range(0.15f, 0.6f) * gap * (b == 0 ? 1.0f : 0.6f);
    engine::Vec3 points[kPoints];
    for (int i = 0; i < kPoints; ++i) {
      const float t = float(i) / float(kPoints - 1);
      const float x = -gap * 0.5f + gap * t;
      const float edge = i == 0 || i == kPoints - 1 ? 0.0f : 1.0f;
      // The parabola 4t(1 - t) is 0 at both ends and near 1 in the middle, and edge drops the
      // jitter at the ends, so a bolt meets both tips. With gap 150 it runs from x -75 to 75, and
      // the first one bows 22.5 to 90 high.
      const float y = bow * 4 * t * (1 - t) + edge * engine::Random::range(-jitter, jitter);
      points[i] = {x, y, 0};
    }
    for (const auto* l : {&glows[b], &cores[b]})
      if (engine::LineRenderer* r = l->get())
        for (int i = 0; i < kPoints && i < r->position_count(); ++i) r->positions[size_t(i)] = points[i];
  }
}

void GlowFlicker::update() {
  const float a = std::clamp(base + engine::Random::range(-spread, spread), 0.0f, 1.0f);
  if (engine::SpriteRenderer* s = sprite.get()) {
    // Without a picker the sprite keeps its own colour and only its alpha jumps.
    const engine::Color c = picker ? picker->output : s->color;
    s->color = engine::Color(c.r, c.g, c.b, a);
  }
  if (engine::UiImage* i = image.get()) i->color.a = a;
}

void TaserTremble::start() {
  // Each tremble is an offset from this spot, so the offsets don't add up into a drift.
  rest_ = transform().local_position();
}

void TaserTremble::late_update() {
  const ItemManager* m = item.get();
  if (m && m->isItemTapped)
    transform().set_local_position(
        rest_ + engine::Vec3(engine::Random::range(-amount, amount), engine::Random::range(-amount, amount), 0));
  else
    transform().set_local_position(rest_);
}

void TriggerLook::late_update() {
  engine::UiImage* f = face.get();
  if (!f) return;
  const bool held = item && item->isItemTapped;
  f->sprite = held ? down : up;
  const float s = held ? 0.95f : 1.0f;
  f->transform().set_local_scale({s, s, 1});
}

}  // namespace toys
