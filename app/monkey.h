#pragma once
// A seeded storm of random taps, drags and multi-finger gestures in the
// reference space: the same seed gives the same storm.
#include <cstdint>
#include <random>
#include <vector>

#include "app/pointer_event.h"

namespace app {

class MonkeyStorm {
 public:
  explicit MonkeyStorm(uint64_t seed, glm::vec2 space = {1080, 1920});
  // Appends the events of the time since the last call.
  void advance(double now, std::vector<PointerEvent>& out);
  // Fingers held down right now.
  [[nodiscard]] int fingers_down() const;

 private:
  struct Finger {
    bool down = false;
    glm::vec2 pos{0.0f}, vel{0.0f};
    double release_at = 0;
  };
  void start_gesture(double now, std::vector<PointerEvent>& out);
  glm::vec2 random_point();

  std::mt19937_64 rng_;
  glm::vec2 space_;
  Finger fingers_[5];
  double next_gesture_ = 0;
  double last_ = 0;
};

}  // namespace app
