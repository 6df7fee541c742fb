#pragma once
// A desktop has no vibration motor: each haptic pulse shows as a faint ring
// that spreads and fades where the finger (or the mouse) last was, drawn over
// the UI while show_over_ui is on (the desktop window turns it on).
#include <vector>

#include "engine/core/engine.h"
#include "engine/haptics/haptics.h"
#include "engine/render/ui_draw_list.h"

namespace app {

class HapticRipples {
 public:
  explicit HapticRipples(engine::Engine& e);
  ~HapticRipples();
  HapticRipples(const HapticRipples&) = delete;
  HapticRipples& operator=(const HapticRipples&) = delete;

  static constexpr double lifetime = 0.4;  // seconds of unscaled time

  struct Ripple {
    glm::vec2 center{0.0f};  // screen pixels
    double born = 0;         // unscaled time
    float strength = 1;      // light pulses make smaller rings
  };
  // Ripples still showing at unscaled time now (older ones are dropped).
  [[nodiscard]] const std::vector<Ripple>& live(double now);
  // One quad per live ripple, on top of whatever the list holds.
  void append_quads(engine::UiDrawList& list, double now);
  // While on, the renderer draws the ripples over the UI each frame.
  void show_over_ui(bool on = true);

 private:
  void add(const engine::HapticPulse& pulse);
  void prune(double now);

  engine::Engine& engine_;
  int token_ = 0;
  int stage_ = 0;
  engine::UiDrawList merged_;  // the UI's list with the ripples on top
  std::vector<Ripple> ripples_;
  engine::TexturePtr ring_;
};

}  // namespace app
