/*
 * Checks that script text turns into actions sorted by time, or into one error that names its
 * line, and that a ScriptPlayer turns those actions into pointer events as time passes. Both
 * player tests pass the parsed actions to a player and call advance with rising times. The player
 * appends to the vectors it is given, so a test that wants the events of a single frame has to
 * clear them itself.
 */
#include <gtest/gtest.h>

#include "app/script.h"

namespace app {
namespace {

TEST(Script, ParsesEveryActionAndSortsByTime) {
  auto s = parse_script(
      "# a comment\n"
      "at 2 tap 540 960\n"
      "\n"
      "at 0.5 down 1 10 20\r\n"
      "at 0.6 move 1 15 25\n"
      "at 0.7 up 1 15 25\n"
      "at 1 drag 0 0 100 200 0.5\n"
      "at 3 tilt 0.1 -0.2 -1\n"
      "at 4 screenshot out/menu.png\n");
  ASSERT_FALSE(s.error) << s.error->message();
  ASSERT_EQ(s.actions.size(), 7u);
  EXPECT_EQ(s.actions[0].kind, ActionKind::down);
  EXPECT_EQ(s.actions[0].finger, 1);
  EXPECT_EQ(s.actions[0].line, 4);
  EXPECT_EQ(s.actions[3].kind, ActionKind::drag);
  EXPECT_FLOAT_EQ(s.actions[3].to.y, 200);
  EXPECT_DOUBLE_EQ(s.actions[3].duration, 0.5);
  // The tap is written first but falls at 2 s, after down, move, up and drag, so sorting puts it
  // at index 4.
  EXPECT_EQ(s.actions[4].kind, ActionKind::tap);
  EXPECT_FLOAT_EQ(s.actions[5].tilt.y, -0.2f);
  EXPECT_EQ(s.actions[6].file, "out/menu.png");
}

TEST(Script, ABadLineIsReportedWithItsNumberAndNothingIsKept) {
  struct Case {
    std::string text;
    int line;
    const char* fragment;
  };
  const Case cases[] = {
      {"at 1 tap 1 2\nat x tap 1 2\n", 2, "time"},
      {"at 1 poke 1 2\n", 1, "unknown action"},
      {"at 1 tap 1\n", 1, "tap X Y"},
      {"at 1 down -1 1 2\n", 1, "finger"},
      {"at 1 down 0 1 2 3\n", 1, "down F X Y"},
      {"at 1 drag 0 0 1 1 0\n", 1, "duration"},
      {"at 1 tap 1,5 2\n", 1, "not a number"},
      {"tap 1 2\n", 1, "at T"},
      {"at -1 tap 1 2\n", 1, "time"},
      {"\n\nat 1 tilt 0 0 nan\n", 3, "not a number"},
      // Absurd values: refused with their line, never played for days or overflowed.
      {"at inf tap 1 2\n", 1, "time"},
      {"at 1e7 tap 1 2\n", 1, "is past 1e+06 s"},
      {"at 1 drag 0 0 1 1 1e7\n", 1, "drag duration \"1e7\" is over"},
      {"at 1 drag 0 0 1 1 inf\n", 1, "not a number"},
      {"at 1 tap 1e39 2\n", 1, "\"1e39\" is beyond"},
      {"at 1 tap 1e400 2\n", 1, "not a number"},
      {"at 1 move 0 1 -2e5\n", 1, "is beyond"},
      {"at 1 tilt 0 0 1e9\n", 1, "is beyond"},
      {"at 1 down 99999999999 1 2\n", 1, "finger"},
      {"at 1 tap 1 2\nat 2 poke\r\nX-Injected 1 2\n", 2, "\"poke\""},
      {"at 1 " + std::string(5000, 'p') + " 1 2\n", 1, "ppp...\""},
  };
  for (const Case& c : cases) {
    auto s = parse_script(c.text);
    // A fatal check, because the next lines dereference the error.
    ASSERT_TRUE(s.error) << c.text;
    EXPECT_EQ(s.error->line, c.line) << c.text;
    EXPECT_NE(s.error->message().find(c.fragment), std::string::npos) << s.error->message();
    EXPECT_TRUE(s.actions.empty());
  }
}

TEST(ScriptPlayer, TapPressesAndReleasesInDifferentFramesAndDragMovesAlong) {
  auto s = parse_script("at 0.1 tap 100 100\nat 0.5 drag 0 0 300 0 0.2\n");
  ScriptPlayer p(s.actions);
  std::vector<PointerEvent> ev;
  std::vector<glm::vec3> tilts;
  std::vector<std::string> shots;
  std::vector<std::vector<PointerEvent>> frames;
  // One second at 60 frames a second. Frame f is stored at index f - 1.
  for (int f = 1; f <= 60; ++f) {
    ev.clear();
    p.advance(f / 60.0, ev, tilts, shots);
    frames.push_back(ev);
  }
  // The tap: down in the frame at 0.1 s, up a few frames later.
  int down_frame = -1, up_frame = -1;
  for (size_t f = 0; f < frames.size(); ++f)
    for (auto& e : frames[f]) {
      if (e.phase == PointerPhase::down && e.position.x == 100 && down_frame < 0) down_frame = int(f);
      if (e.phase == PointerPhase::up && e.position.x == 100) up_frame = int(f);
    }
  // 0.1 s is frame 6, stored at index 5.
  EXPECT_EQ(down_frame, 5);
  EXPECT_GT(up_frame, down_frame);
  // The drag: x rises monotonically and ends at 300 with an up.
  float last_x = -1;
  bool ended = false;
  for (auto& fr : frames)
    for (auto& e : fr) {
      // Leaves out the tap's events. A drag move that lands exactly on 100 is skipped as well,
      // which costs one comparison but cannot break the rising order.
      if (e.position.x == 100) continue;
      if (e.phase == PointerPhase::move) {
        EXPECT_GE(e.position.x, last_x);
        last_x = e.position.x;
      }
      if (e.phase == PointerPhase::up) ended = true;
    }
  EXPECT_FLOAT_EQ(last_x, 300);
  EXPECT_TRUE(ended);
  EXPECT_TRUE(p.finished());
}

TEST(ScriptPlayer, ALongDragYieldsItsMovesAsTheyFallDueInTimeOrderWithOtherActions) {
  // A drag of the longest allowed duration: its moves come one step at a time,
  // so the first seconds cost what any drag's do.
  auto s = parse_script("at 0 drag 0 0 1000 0 1000000\nat 1 tap 5 5\n");
  ASSERT_FALSE(s.error) << s.error->message();
  ScriptPlayer p(s.actions);
  std::vector<PointerEvent> ev;
  std::vector<glm::vec3> tilts;
  std::vector<std::string> shots;
  // Here ev is not cleared, so it gathers the events of all 121 frames, from 0 s to 2 s, in the
  // order they were given out.
  for (int f = 0; f <= 120; ++f) p.advance(f / 60.0, ev, tilts, shots);
  ASSERT_GE(ev.size(), 3u);
  EXPECT_EQ(ev[0].phase, PointerPhase::down);
  int moves = 0;
  bool tapped = false;
  for (size_t i = 1; i < ev.size(); ++i) {
    // Only the tap can be at x 5: after 2 s the drag has come no further than 0.002.
    if (ev[i].position.x == 5) {
      tapped = true;
      continue;
    }
    EXPECT_EQ(ev[i].phase, PointerPhase::move);
    // Move k is due at k/60 s, where x is that time divided by 1000: move 60 is at 0.001.
    EXPECT_NEAR(ev[i].position.x, 1000.0 * (++moves / 60.0) / 1e6, 1e-6);
    // The tap at 1 s falls between the drag's moves before and after 1 s.
    if (tapped) EXPECT_GT(ev[i].position.x, 0.00099);
    else EXPECT_LT(ev[i].position.x, 0.00101);
  }
  // Two seconds hold 120 steps; one of slack covers rounding at the last frame.
  EXPECT_NEAR(moves, 120, 1);
  EXPECT_TRUE(tapped);
  EXPECT_FALSE(p.finished());
  EXPECT_GT(p.end_time(), 1e6);
}

}  // namespace
}  // namespace app
