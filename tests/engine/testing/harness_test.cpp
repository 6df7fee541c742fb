/*
 * Drives a harness-owned engine with scripted input and checks what a behaviour sees on each
 * frame. Actions are queued with at, drag, tap or the mouse calls, then frames are run, and the
 * touches and mouse edges logged during update are compared with exact frame numbers. Frames count
 * from 1, so an action due after 30 frames shows up in frame 31. The remaining tests pin the
 * clock, the order of scheduled actions and the object lookups.
 */
#include "engine/testing/harness.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace engine {
namespace {

// Records finger 0 as behaviours see it, frame by frame.
struct FingerLog : Behaviour {
  struct Seen {
    long long frame;
    TouchPhase phase;
    Vec2 position;
  };
  std::vector<Seen> seen;
  std::vector<long long> mouse_downs, mouse_ups;
  void update() override {
    Input& in = engine().service<Input>();
    for (const Touch& t : in.touches())
      if (t.finger_id == 0) seen.push_back({engine().time().frame_count(), t.phase, t.position});
    if (in.mouse_button_down(0)) mouse_downs.push_back(engine().time().frame_count());
    if (in.mouse_button_up(0)) mouse_ups.push_back(engine().time().frame_count());
  }
};

FingerLog* add_log(Harness& h) {
  FingerLog* log = nullptr;
  // The function captures a local by reference and the pointer is returned straight after, so load
  // has to run it before returning.
  h.load("log", [&log](Engine& e) { log = e.create("log")->add_component<FingerLog>(); });
  return log;
}

TEST(Harness, ScriptedDragGivesBeganMovedEndedOnTheExpectedFrames) {
  Harness h;  // 60 fps
  FingerLog* log = add_log(h);
  // At 0.5 s (before frame 31): land, move over 3 frames (0.05 s), lift.
  h.at(0.5, [&h] { h.drag({100, 100}, {400, 160}, 0.05f); });
  h.run_seconds(1);
  ASSERT_EQ(log->seen.size(), 5u);
  const TouchPhase expected[] = {TouchPhase::began, TouchPhase::moved, TouchPhase::moved, TouchPhase::moved,
                                 TouchPhase::ended};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(log->seen[i].frame, 31 + long(i));
    EXPECT_EQ(log->seen[i].phase, expected[i]) << "frame " << log->seen[i].frame;
  }
  EXPECT_EQ(log->seen[0].position, Vec2(100, 100));
  // Three moves split the way evenly: 100 + 300 / 3 = 200 across and 100 + 60 / 3 = 120 up.
  EXPECT_EQ(log->seen[1].position, Vec2(200, 120));
  EXPECT_EQ(log->seen[3].position, Vec2(400, 160));
  EXPECT_EQ(log->seen[4].position, Vec2(400, 160));
  EXPECT_EQ(log->mouse_downs, (std::vector<long long>{31}));
  EXPECT_EQ(log->mouse_ups, (std::vector<long long>{35}));
}

TEST(Harness, TapsAndMouseClicksSpanTwoFrames) {
  Harness h;
  FingerLog* log = add_log(h);
  h.tap(h.screen_point(0.5f, 0.5f));
  h.run_frames(3);
  ASSERT_EQ(log->seen.size(), 2u);
  EXPECT_EQ(log->seen[0].phase, TouchPhase::began);
  EXPECT_EQ(log->seen[0].position, Vec2(540, 960));
  EXPECT_EQ(log->seen[1].phase, TouchPhase::ended);

  // Down and up are queued together with no frame between them, yet they must land on frames 4 and
  // 5, or a behaviour could miss the press.
  h.mouse_down({10, 10});
  h.mouse_up({10, 10});
  h.run_frames(2);
  EXPECT_EQ(log->mouse_downs, (std::vector<long long>{1, 4}));
  EXPECT_EQ(log->mouse_ups, (std::vector<long long>{2, 5}));
  EXPECT_EQ(log->seen.size(), 2u);  // the mouse alone is no finger
}

TEST(Harness, ClockRunsWholeFramesAtTheChosenRate) {
  struct Case {
    float fps;
    double seconds;
    long long frames;
  };
  // A span shorter than a frame still runs one: 0.001 s at 60 fps is 0.06 of a frame.
  for (const Case c : {Case{60, 1.0, 60}, Case{30, 1.0, 30}, Case{60, 0.001, 1}, Case{60, 0.5, 30}}) {
    Harness h(c.fps);
    h.run_seconds(c.seconds);
    EXPECT_EQ(h.frames(), c.frames) << c.fps << " fps, " << c.seconds << " s";
    EXPECT_NEAR(h.engine().time().unscaled_time(), double(c.frames) / c.fps, 1e-5);
  }
}

TEST(Harness, ScheduledActionsRunInTimeOrderBeforeTheirFrame) {
  Harness h;
  std::vector<std::pair<int, long long>> ran;  // (action, frames run when it ran)
  h.at(0.1, [&] { ran.emplace_back(2, h.frames()); });
  h.at(0.0, [&] { ran.emplace_back(1, h.frames()); });
  // Same time as the first action registered, so the two must run in the order they were added,
  // both after 6 frames.
  h.at(0.1, [&] { ran.emplace_back(3, h.frames()); });
  h.run_frames(10);
  EXPECT_EQ(ran, (std::vector<std::pair<int, long long>>{{1, 0}, {2, 6}, {3, 6}}));
}

TEST(Harness, LooksUpObjectsAndTiltsAndWaits) {
  Harness h;
  h.load("shelf", [](Engine& e) {
    for (int i = 0; i < 3; ++i) e.create("jar")->set_tag("Jar");
    e.create("lid")->set_active(false);
    e.create("lid")->set_tag("Jar");
  });
  EXPECT_EQ(h.count_active_with_tag("Jar"), 4u);
  h.find("jar")->set_active(false);
  EXPECT_EQ(h.count_active_with_tag("Jar"), 3u);
  EXPECT_NE(h.find("lid"), nullptr);  // the active one

  h.tilt({1, 0, 0});
  EXPECT_TRUE(h.run_until([&] { return h.input().acceleration().x == 1; }, 1));
  EXPECT_EQ(h.frames(), 1);
  // The condition never holds, so the limit ends the wait: 0.5 s is 30 frames on top of the 1
  // already run.
  EXPECT_FALSE(h.run_until([] { return false; }, 0.5));
  EXPECT_EQ(h.frames(), 31);
}

}  // namespace
}  // namespace engine
