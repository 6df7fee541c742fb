/*
 * Shows haptic pulses on screen as rings that grow and fade where the finger or pointer is. A
 * listener on the haptics service adds a ripple per pulse; the ripples are then turned into quads
 * on a UI draw list, either one passed in by a caller or, with show_over_ui on, a merged copy
 * handed to the renderer. Ripples are born on the unscaled clock, so callers of live and
 * append_quads have to pass that clock's time too.
 */
#include "app/haptic_ripples.h"

#include <algorithm>
#include <cmath>

#include "engine/core/geometry.h"
#include "engine/input/input.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_system.h"

namespace app {
namespace {

float strength_of(engine::HapticKind kind) {
  using K = engine::HapticKind;
  switch (kind) {
    case K::heavy_impact:
    case K::vibrate_strong:
    case K::failure:
      return 1.4f;
    case K::light_impact:
    case K::selection:
    case K::soft_impact:
      return 0.7f;
    case K::rigid_impact:
      return 0.85f;
    case K::vibrate:
    case K::success:
    case K::warning:
    case K::medium_impact:
      return 1.0f;
  }
  return 1.0f;
}

// A soft-edged ring, full alpha on its middle line.
engine::TexturePtr make_ring() {
  constexpr int size = 64;
  engine::Image img(size, size, engine::Color(1, 1, 1, 0));
  // The ring fades out at 27 + 3.5 = 30.5 from the centre, inside the 31.5 that reach the edge, so
  // the texture does not cut it off.
  const float c = (size - 1) * 0.5f, radius = size * 0.5f - 5.0f, half_width = 3.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(float(x) - c, float(y) - c);
      const float a = std::clamp(1.0f - std::abs(d - radius) / half_width, 0.0f, 1.0f);
      img.set(x, y, engine::Color(1, 1, 1, a * a * (3 - 2 * a)));
    }
  return engine::Texture::make(std::move(img), "haptic ripple");
}

}  // namespace

HapticRipples::HapticRipples(engine::Engine& e) : engine_(e) {
  token_ = e.service<engine::Haptics>().add_listener([this](const engine::HapticPulse& p) { add(p); });
}

// The stage and the listener both hold a pointer to this object, so both must go before it does.
// The haptics service is looked up again because it may already be gone.
HapticRipples::~HapticRipples() {
  show_over_ui(false);
  if (auto* haptics = engine_.find_service<engine::Haptics>()) haptics->remove_listener(token_);
}

void HapticRipples::add(const engine::HapticPulse& pulse) {
  const auto& input = engine_.service<engine::Input>();
  // The finger that landed last, or where the pointer was left.
  const glm::vec2 at = input.touches().empty() ? input.mouse_position() : input.touches().back().position;
  const double now = engine_.time().unscaled_time();
  // Pruning here too keeps the list short while nothing is drawing it.
  prune(now);
  ripples_.push_back({at, now, strength_of(pulse.kind)});
}

void HapticRipples::prune(double now) {
  std::erase_if(ripples_, [now](const Ripple& r) { return now - r.born >= lifetime; });
}

// The reference is to the object's own list, which the next pulse or prune may change.
const std::vector<HapticRipples::Ripple>& HapticRipples::live(double now) {
  prune(now);
  return ripples_;
}

void HapticRipples::append_quads(engine::UiDrawList& list, double now) {
  if (live(now).empty()) return;
  if (!ring_) ring_ = make_ring();
  const float unit = float(engine_.service<engine::Screen>().height) / 1920.0f;
  for (const Ripple& r : ripples_) {
    // Halfway, k = 0.5 gives grow 0.75 and a radius of 122.5 at strength 1 on a 1920 high screen,
    // with an alpha of 0.16. The pruning above keeps k below 1.
    const float k = float((now - r.born) / lifetime);   // 0..1
    const float grow = 1.0f - (1.0f - k) * (1.0f - k);  // eases out
    const float radius = (40.0f + 110.0f * grow) * r.strength * unit;
    engine::UiQuad q;
    q.corners = {r.center + glm::vec2(-radius, -radius), r.center + glm::vec2(radius, -radius),
                 r.center + glm::vec2(radius, radius), r.center + glm::vec2(-radius, radius)};
    q.uvs = {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)};
    q.color = engine::rgb(0x5A6B8C, 0.32f * (1.0f - k));
    q.texture = ring_;
    list.quads.push_back(std::move(q));
  }
}

void HapticRipples::show_over_ui(bool on) {
  // stage_ is 0 while the overlay is off, so a repeated call changes nothing.
  if (on == (stage_ != 0)) return;
  auto* graphics = engine_.find_service<engine::Graphics>();
  if (!on) {
    engine_.remove_stage(stage_);
    stage_ = 0;
    // merged_ goes with this object: hand the renderer the UI's own list again.
    const engine::UiSystem* ui = engine_.find_service<engine::UiSystem>();
    if (graphics) graphics->set_ui_draw_list(ui ? &ui->draw_list() : nullptr);
    return;
  }
  // After the UI has built its list, before the renderer draws it: while rings
  // show, the renderer draws a copy of the UI's list with them on top.
  stage_ = engine_.add_stage(
      engine::Stage::render,
      [this] {
        auto& g = engine_.service<engine::Graphics>();
        const engine::UiSystem* ui = engine_.find_service<engine::UiSystem>();
        const double now = engine_.time().unscaled_time();
        if (live(now).empty()) {
          // With no ring to show, the UI's own list goes back, which spares the copy.
          g.set_ui_draw_list(ui ? &ui->draw_list() : nullptr);
          return;
        }
        merged_ = ui ? ui->draw_list() : g.ui_draw_list();
        append_quads(merged_, now);
        g.set_ui_draw_list(&merged_);
      },
      engine::Graphics::render_order - 1);
}

}  // namespace app
