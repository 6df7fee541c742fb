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
  EXPECT_EQ(s.actions[4].kind, ActionKind::tap);
  EXPECT_FLOAT_EQ(s.actions[5].tilt.y, -0.2f);
  EXPECT_EQ(s.actions[6].file, "out/menu.png");
}

TEST(Script, ABadLineIsReportedWithItsNumberAndNothingIsKept) {
  struct Case {
    const char* text;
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
  };
  for (const Case& c : cases) {
    auto s = parse_script(c.text);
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
  EXPECT_EQ(down_frame, 5);
  EXPECT_GT(up_frame, down_frame);
  // The drag: x rises monotonically and ends at 300 with an up.
  float last_x = -1;
  bool ended = false;
  for (auto& fr : frames)
    for (auto& e : fr) {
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

}  // namespace
}  // namespace app
