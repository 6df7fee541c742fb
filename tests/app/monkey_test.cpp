/*
 * Runs the random touch generator at 60 steps a second and checks the events it appends. Equal
 * seeds must repeat the same positions, so a storm can be replayed. Positions stay within 1080 by
 * 1920, and no finger moves or lifts without being down.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/monkey.h"

namespace app {
namespace {

std::vector<PointerEvent> storm(uint64_t seed, int frames) {
  MonkeyStorm m(seed);
  std::vector<PointerEvent> all;
  for (int f = 1; f <= frames; ++f) m.advance(f / 60.0, all);
  return all;
}

TEST(Monkey, SameSeedSameStormAndEveryPressIsBalanced) {
  // 1800 frames at 60 a second make 30 s of input.
  auto a = storm(7, 1800), b = storm(7, 1800), c = storm(8, 1800);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
  ASSERT_FALSE(c.empty());
  EXPECT_NE(a.front().position, c.front().position);

  std::map<int, bool> down;
  int multi = 0, moves = 0;
  for (auto& e : a) {
    EXPECT_GE(e.position.x, 0);
    EXPECT_LE(e.position.x, 1080);
    EXPECT_GE(e.position.y, 0);
    EXPECT_LE(e.position.y, 1920);
    if (e.phase == PointerPhase::down) {
      EXPECT_FALSE(down[e.finger]) << "finger pressed twice";
      down[e.finger] = true;
      int held = 0;
      // Counts the fingers down after this press; two or more make it a multi-finger gesture.
      for (auto& [f, d] : down) held += d;
      multi += held > 1;
    } else {
      EXPECT_TRUE(down[e.finger]) << "move or up without a press";
      if (e.phase == PointerPhase::up) down[e.finger] = false;
      moves += e.phase == PointerPhase::move;
    }
  }
  EXPECT_GT(multi, 0) << "no multi-finger gesture in 30 s";
  EXPECT_GT(moves, 0) << "no drag in 30 s";
}

}  // namespace
}  // namespace app
