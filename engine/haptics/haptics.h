#pragma once
// Haptic pulses. A headless or desktop build has no motor: every pulse is
// recorded (for tests) and handed to listeners (the desktop app shows it).
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Engine;

enum class HapticKind {
  vibrate,         // the plain default vibration
  vibrate_strong,  // a longer, stronger one
  selection,
  success,
  warning,
  failure,
  light_impact,
  medium_impact,
  heavy_impact,
  soft_impact,
  rigid_impact,
};

[[nodiscard]] std::string_view to_string(HapticKind kind);

struct HapticPulse {
  HapticKind kind;
  double time;      // game time when it was sent
  long long frame;  // frame count when it was sent
};

class Haptics {
 public:
  explicit Haptics(Engine& engine) : engine_(engine) {}
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  void vibrate() { haptic(HapticKind::vibrate); }
  void vibrate_strong() { haptic(HapticKind::vibrate_strong); }
  void haptic(HapticKind kind);

  [[nodiscard]] const std::vector<HapticPulse>& pulses() const { return pulses_; }
  [[nodiscard]] size_t count(HapticKind kind) const;
  void clear() { pulses_.clear(); }

  using Listener = std::function<void(const HapticPulse&)>;
  int add_listener(Listener fn);
  void remove_listener(int token);

 private:
  Engine& engine_;
  std::vector<HapticPulse> pulses_;
  std::vector<std::pair<int, Listener>> listeners_;
  int next_token_ = 1;
};

}  // namespace engine
