/*
 * Animates the saber's visuals from the state of the selector, the blade's mask and the colour
 * picker. The sway is started by the swing event, while the other looks poll their sources in
 * late_update. How far the blade is out is read from the mask each time, so the lights follow the
 * visible blade.
 */
#include "toys/light_sound/light_saber_looks.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/random.h"

namespace toys {

void SaberSway::start() {
  if (LightSaberSelector* s = selector.get()) listener_ = s->onSwing.add_listener([this] { Sway(); });
}

// The listener captures this, so it must be removed in case the selector outlives the sway.
void SaberSway::on_destroy() {
  if (LightSaberSelector* s = selector.get(); s && listener_) s->onSwing.remove_listener(listener_);
  listener_ = 0;
}

void SaberSway::Sway() {
  // Restarting the clock begins a new lean from zero, and flipping the side makes successive
  // swings lean opposite ways.
  elapsed_ = 0;
  side_ = -side_;
}

void SaberSway::update() {
  elapsed_ += engine().time().delta_time();
  const float t = std::clamp(elapsed_ / seconds, 0.0f, 1.0f);
  // Half a sine wave leans out and back: a quarter through, the angle is about 0.71 of degrees,
  // and halfway it is the full amount.
  angle_ = t < 1 ? side_ * degrees * std::sin(t * std::numbers::pi_v<float>) : 0;
  transform().set_local_euler_angles({0, 0, angle_});
}

void IgnitionButtonLook::late_update() {
  const bool lit = selector && selector->isLightSaberOn;
  if (engine::UiImage* f = face.get()) {
    f->sprite = held ? down : up;
    const float s = held ? 0.94f : 1.0f;
    f->transform().set_local_scale({s, s, 1});
  }
  // The glow eases towards bright while lit.
  const float target = lit ? 1.0f : 0.5f;
  // A 0.016 s frame closes 16% of the gap, taking 0.5 to 0.58 when lit. The cap at 1 stops frames
  // longer than 0.1 s from overshooting.
  glow_ += (target - glow_) * std::min(1.0f, engine().time().delta_time() * 10);
  if (engine::UiImage* g = glow.get()) {
    g->cross_alpha = glow_;
    const float s = 0.9f + 0.2f * glow_;
    g->transform().set_local_scale({s, s, 1});
  }
}

float BladeAmbience::extension() const {
  const LightSaberSelector* s = selector.get();
  if (!s) return 0;
  const kit::PaddedRectMask* mask = s->lightSaberMask.get();
  if (!mask || s->maxPadding == s->minPadding) return 0;
  // The top padding shrinks as the blade grows. With maxPadding 600 and minPadding 0, a top of 150
  // gives 0.75.
  const float e = (float(s->maxPadding) - mask->top()) / float(s->maxPadding - s->minPadding);
  return std::clamp(e, 0.0f, 1.0f);
}

void BladeAmbience::late_update() {
  engine::SpriteRenderer* r = halo.get();
  const LightSaberSelector* s = selector.get();
  if (!r || !s) return;
  const float e = extension();
  // A restless shimmer while lit.
  if (s->isLightSaberOn) flicker_ = 0.85f * flicker_ + 0.15f * engine::Random::range(-1.0f, 1.0f);
  const engine::Color c = s->colorPicker ? s->colorPicker->outputColor : engine::Color(1.0f);
  const float a = strength * e * (1 + 0.12f * flicker_);
  r->color = engine::Color(c.r, c.g, c.b, std::clamp(a, 0.0f, 1.0f));
}

void BladeTip::late_update() {
  const kit::PaddedRectMask* m = mask.get();
  if (!m) return;
  const engine::Rect r = m->clip_rect();
  const float top = r.y + r.height;
  const auto step = [](float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
  };
  // The cap fades in over the first fadeIn units and out over the last ones before tipY. With
  // fadeIn 20 and tipY 500, a top of 10 or 490 gives 0.5, and 500 gives 0.
  const float a = r.height <= 0 ? 0 : step(0, fadeIn, top) * (1 - step(tipY - fadeIn, tipY, top));
  const float y = std::min(top, tipY);
  const engine::Color c = colorPicker ? colorPicker->outputColor : engine::Color(1.0f);
  if (engine::SpriteRenderer* s = cap.get()) {
    s->transform().set_local_position({0, y, 0});
    s->color = engine::Color(1, 1, 1, a);
  }
  if (engine::SpriteRenderer* g = glow.get()) {
    g->transform().set_local_position({0, y, 0});
    g->color = engine::Color(c.r, c.g, c.b, a * glowAlpha);
  }
  if (engine::SpriteRenderer* hl = halo.get()) {
    const float lit = r.height <= 0 ? 0 : step(0, fadeIn, top);
    // Never shorter than its two rounded ends together, and no longer growing once the blade
    // passes tipY.
    hl->size.y = haloEnds + std::max(0.0f, y);
    hl->color = engine::Color(c.r, c.g, c.b, lit);
  }
}

void DesignCardPop::late_update() {
  const int active = current ? current() : -1;
  if (active != shown_) {
    // No pop for the first design shown.
    pop_ = shown_ >= 0 && active >= 0 ? 1.0f : 0.0f;
    shown_ = active;
    // The marker differs from any ordinary scale, so the new card's own scale is taken as its
    // rest, not the last card's.
    written_ = engine::Vec3(-1);
  }
  // A change to a negative index sets pop_ to 0, so this returns before the cast to size_t.
  if (pop_ <= 0 || active >= int(cards.size())) return;
  engine::Object* card = cards[size_t(active)].get();
  if (!card) return;
  // Whatever else set the card's scale since (the ring's lift) is its rest.
  const engine::Vec3 now = card->transform().local_scale();
  if (now != written_) rest_ = now;
  pop_ = std::max(0.0f, pop_ - engine().time().delta_time() / seconds);
  // At half the pop, s peaks at 1 + amount. The last write has pop_ at exactly 0, which leaves the
  // card at its rest scale.
  const float s = 1 + amount * std::sin(pop_ * std::numbers::pi_v<float>);
  written_ = engine::Vec3(rest_.x * s, rest_.y * s, rest_.z);
  card->transform().set_local_scale(written_);
}

}  // namespace toys
