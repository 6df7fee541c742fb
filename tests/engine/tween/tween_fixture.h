#pragma once
// A fresh engine with its tween service and one object, stepped on a virtual clock.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"

namespace engine::test {

inline void expect_vec(const Vec3& got, const Vec3& want, float eps = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

// Same orientation (q and -q alike).
inline void expect_rotation(const Quat& got, const Quat& want) {
  EXPECT_GT(std::abs(glm::dot(got, want)), 0.9999f) << "got euler " << euler_from_quat(got).x << ", "
                                                    << euler_from_quat(got).y << ", " << euler_from_quat(got).z;
}

class TweenTest : public ::testing::Test {
 protected:
  Engine e;
  Tweens& tw = e.service<Tweens>();
  Object* o = e.create("x");
  std::vector<std::string> events;

  // Steps the clock by `seconds` in frames of dt.
  void run(float seconds, float dt = 0.1f) {
    const int frames = int(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) e.step(dt);
  }
  [[nodiscard]] Vec3 pos() const { return o->transform().position(); }
  std::function<void()> note(std::string what) {
    return [this, what] { events.push_back(what); };
  }
};

}  // namespace engine::test
