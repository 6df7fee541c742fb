/*
 * Animates the gallery from the engine's clock. The figure of eight, the weight swing and the
 * pixel pattern are computed from absolute time, while spinning and the marquee add up frame
 * deltas and so depend on the frames before. Components that may be absent are looked up on each
 * update and skipped when missing.
 */
#include "app/gallery/gallery_motion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "art/palette.h"
#include "engine/core/engine.h"
#include "engine/render/particle_system.h"

namespace app::gallery {

namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;

float now(const engine::Component& c) {
  return float(c.engine().time().time());
}

// The candy tones around a colour wheel, t in 0..1 (wrapping).
engine::Color candy_wheel(float t) {
  static const std::array<engine::Color, 6> stops = [] {
    std::array<engine::Color, 6> s{};
    for (int i = 0; i < 6; ++i) s[size_t(i)] = art::tone(art::candy(i)).base;
    return s;
  }();
  // Wraps before scaling, so negative input works too: -0.25 becomes 0.75, then 4.5, halfway
  // between stops 4 and 5.
  t = (t - std::floor(t)) * 6;
  const int i = int(t) % 6;
  return art::mix(stops[size_t(i)], stops[size_t((i + 1) % 6)], t - std::floor(t));
}

}  // namespace

void Spin::update() {
  transform().rotate(rate * (speed * engine().time().delta_time()));
}

void FigureEight::start() {
  centre_ = transform().position();
}

void FigureEight::update() {
  // The doubled angle in y makes the path cross itself at the centre twice per period.
  const float a = now(*this) / period_ * two_pi;
  transform().set_position(centre_ + engine::Vec3(std::sin(a) * radii_.x, std::sin(2 * a) * radii_.y, 0));
}

void WeightSwing::update() {
  auto* skin = get_component<engine::SkinnedMeshRenderer>();
  if (!skin) return;
  // Starts at 0, peaks at half a period and eases at both ends.
  const float s = 0.5f - 0.5f * std::cos(now(*this) / period_ * two_pi);
  const float w = low_ + (high_ - low_) * s;
  skin->set_blend_shape_weight(shape_, w);
  if (engine::TextMesh* t = readout.get()) {
    const int shown = int(std::lround(w));
    t->text = readout_prefix + (shown < 10 ? "0" : "") + std::to_string(shown);
  }
}

void PixelPattern::update() {
  engine::Image& img = texture_->pixels();
  const float t = now(*this);
  const float w = float(img.width), h = float(img.height);
  const engine::Vec2 c1(w * (0.5f + 0.3f * std::cos(t * 0.9f)), h * (0.5f + 0.3f * std::sin(t * 1.3f)));
  const engine::Vec2 c2(w * (0.5f + 0.35f * std::sin(t * 0.7f)), h * (0.5f + 0.25f * std::cos(t * 1.1f)));
  const float corner = w * 0.18f;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const engine::Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
      const float ripple =
          std::sin(glm::length(p - c1) * 0.55f - t * 4.0f) + std::sin(glm::length(p - c2) * 0.4f + t * 2.5f);
      engine::Color c = candy_wheel(0.12f * ripple + p.x / w * 0.35f + t * 0.08f);
      c = art::mix(c, art::ink::white, 0.18f + 0.12f * std::sin(ripple * 2));
      // A rounded square: pixels beyond the corners stay clear.
      const engine::Vec2 q =
          glm::max(glm::abs(p - engine::Vec2(w, h) * 0.5f) - (engine::Vec2(w, h) * 0.5f - corner), 0.0f);
      // For a width of 48 the corner is 8.64, so alpha is 1 up to a distance of 8.14 and 0 from
      // 9.14, a one-pixel soft edge.
      c.a = std::clamp(corner - glm::length(q) + 0.5f, 0.0f, 1.0f);
      img.set(x, y, c);
    }
  // The pixels were edited in place, so the whole area is marked as changed before it is applied.
  texture_->touch(0, 0, img.width, img.height);
  texture_->apply();
}

void Marquee::update() {
  const float step = speed_ * engine().time().delta_time();
  for (engine::Transform* child : transform().children()) {
    engine::Vec3 p = child->local_position();
    p.x -= step;
    // Adding the span instead of resetting to the right edge keeps the overshoot, and with it the
    // spacing: with a span of 3.5, -1.76 becomes 1.74.
    if (p.x < -span_ / 2) p.x += span_;
    child->set_local_position(p);
  }
}

void WarmUp::start() {
  // In small steps, as frames would run: one long step would age every particle alike.
  if (auto* ps = get_component<engine::ParticleSystem>())
    for (float t = 0; t < seconds_; t += 1.0f / 30) ps->simulate(1.0f / 30);
}

void VideoProgress::update() {
  auto* bar = get_component<engine::UiImage>();
  const engine::VideoPlayer* p = player.get();
  // A length of zero would otherwise be divided by below.
  if (!bar || !p || p->length() <= 0) return;
  bar->set_fill_amount(float(p->time() / p->length()));
}

}  // namespace app::gallery
