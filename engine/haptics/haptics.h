#pragma once
// Haptic pulses. A headless or desktop build has no motor: every pulse is
// handed to listeners (the desktop app shows it), counted by kind for the whole
// run, and kept in a short history of the latest pulses (for tests), so a long
// session never holds every pulse it sent.
#include <array>
#include <deque>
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
  rigid_impact,  // the last kind: the per-kind counts end here
};

[[nodiscard]] std::string_view to_string(HapticKind kind);

struct HapticPulse {
  HapticKind kind;
  double time;      // game time when it was sent
  long long frame;  // frame count when it was sent
};

class Haptics {
 public:
  // The history keeps this many of the latest pulses.
  static constexpr size_t history_limit = 256;

  explicit Haptics(Engine& engine) : engine_(engine) {}
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  void vibrate() { haptic(HapticKind::vibrate); }
  void vibrate_strong() { haptic(HapticKind::vibrate_strong); }
  void haptic(HapticKind kind);

  // The latest pulses, oldest first: at most history_limit of them.
  [[nodiscard]] const std::deque<HapticPulse>& pulses() const { return pulses_; }
  // Pulses of this kind, and of every kind, since the start or the last clear().
  [[nodiscard]] size_t count(HapticKind kind) const { return counts_[size_t(kind)]; }
  [[nodiscard]] size_t total() const { return total_; }
  void clear();

  using Listener = std::function<void(const HapticPulse&)>;
  int add_listener(Listener fn);
  void remove_listener(int token);

 private:
  Engine& engine_;
  std::deque<HapticPulse> pulses_;
  std::array<size_t, size_t(HapticKind::rigid_impact) + 1> counts_{};
  size_t total_ = 0;
  std::vector<std::pair<int, Listener>> listeners_;
  int next_token_ = 1;
};

}  // namespace engine
