/*
 * Checks delayed calls, coroutine routines and the clock against a known run of frames. The
 * fixture puts a Host behaviour on one object; tests schedule work on it, step frames of 0.1 s
 * unless told otherwise, and compare counters or logs. Invokes and WaitSeconds follow scaled time,
 * while WaitRealSeconds ignores the time scale. Routines and callbacks hold references to locals
 * of the test, so those locals must live for as long as frames may resume them.
 */
#include <gtest/gtest.h>

#include "recorder.h"

namespace engine::test {
namespace {

struct Host : Behaviour {
  std::vector<std::string> calls;
  void awake() override {
    // Ties the name to a function so invoke can find it by text. The frame number in the entry
    // shows exactly when the call came.
    expose("Ping", [this] { calls.push_back("ping@" + std::to_string(engine().time().frame_count())); });
  }
};

class Scheduling : public ::testing::Test {
 protected:
  Engine e;
  Host* host = nullptr;
  void SetUp() override { host = e.create("host")->add_component<Host>(); }
  void frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }
};

TEST_F(Scheduling, InvokeCallsTheNamedOperationOnceAfterItsDelay) {
  host->invoke("Ping", 0.25f);
  EXPECT_TRUE(host->is_invoking("Ping"));
  // Two frames reach 0.2 s, short of 0.25. The third reaches 0.3 s and fires, hence "ping@3".
  frames(2);
  EXPECT_TRUE(host->calls.empty());
  frames(1);
  ASSERT_EQ(host->calls.size(), 1u);
  EXPECT_EQ(host->calls[0], "ping@3");
  EXPECT_FALSE(host->is_invoking("Ping"));
  frames(5);
  EXPECT_EQ(host->calls.size(), 1u);
}

TEST_F(Scheduling, RepeatingInvokeKeepsItsRateUntilCancelledByName) {
  int ticks = 0, others = 0;
  host->invoke_repeating("Tick", 0.2f, 0.2f, [&] { ++ticks; });
  host->invoke("Other", 0.5f, [&] { ++others; });
  frames(10);  // 1 s: ticks at 0.2, 0.4, 0.6, 0.8, 1.0
  EXPECT_EQ(ticks, 5);
  host->cancel_invoke("Tick");
  EXPECT_FALSE(host->is_invoking("Tick"));
  // Another second passes to show that the cancelled repeat stays silent and that the single call
  // at 0.5 s does not come again.
  frames(10);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(others, 1);
}

TEST_F(Scheduling, InvokesSurviveDeactivationAndEndWithTheObject) {
  int calls = 0;
  host->invoke("Later", 0.3f, [&] { ++calls; });
  host->object().set_active(false);
  // Four frames make 0.4 s, past the 0.3 s delay, so the call arrives although its object is
  // inactive.
  frames(4);
  EXPECT_EQ(calls, 1);
  host->invoke("Never", 0.3f, [&] { ++calls; });
  e.destroy(&host->object());
  frames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(Scheduling, InvokeUsesScaledTime) {
  int calls = 0;
  host->invoke("Later", 0.2f, [&] { ++calls; });
  e.time().set_time_scale(0);
  frames(10);
  EXPECT_EQ(calls, 0);
  e.time().set_time_scale(1);
  // Game time stood still during the ten frames above, so the full 0.2 s delay is still to run and
  // takes two frames.
  frames(2);
  EXPECT_EQ(calls, 1);
}

// The coroutine keeps only a reference to the log, not a copy.
Routine WaitBoth(std::vector<std::string>& log) {
  log.push_back("begin");
  co_await WaitRealSeconds{0.25f};
  log.push_back("real");
  co_await WaitSeconds{0.25f};
  log.push_back("scaled");
}

TEST_F(Scheduling, ScaledWaitsFreezeAtTimeScaleZeroAndRealWaitsDoNot) {
  std::vector<std::string> log;
  e.time().set_time_scale(0);
  host->start_routine(WaitBoth(log));
  EXPECT_EQ(log, std::vector<std::string>{"begin"});  // runs at once up to its first wait
  // 0.3 s of real time passes the 0.25 s wait, although the time scale is 0.
  frames(3);
  EXPECT_EQ(log.back(), "real");
  // Two more real seconds must not move the scaled wait that the routine has now reached.
  frames(20);
  EXPECT_EQ(log.back(), "real");
  e.time().set_time_scale(1);
  frames(3);
  EXPECT_EQ(log.back(), "scaled");
  EXPECT_EQ(e.routine_count(), 0u);
}

Routine CountFrames(int& n, long long& fixed_steps_seen, Engine& e) {
  for (int i = 0; i < 3; ++i) {
    co_await NextFrame{};
    ++n;
  }
  // Resumes inside the fixed-step part of a frame, which the next line records as 1.
  co_await NextFixedStep{};
  fixed_steps_seen = e.time().in_fixed_step() ? 1 : 0;
}

TEST_F(Scheduling, FrameAndFixedStepWaits) {
  int n = 0;
  // Starts at -1 to tell a routine that never got this far from one that resumed outside a fixed
  // step, which would give 0.
  long long in_fixed = -1;
  host->start_routine(CountFrames(n, in_fixed, e));
  for (int i = 1; i <= 3; ++i) {
    e.step(0.016f);
    EXPECT_EQ(n, i);
  }
  // 0.03 s is longer than one fixed step of 0.02, so this frame is sure to run one.
  e.step(0.03f);
  EXPECT_EQ(in_fixed, 1);
}

Routine UntilThenChild(bool& flag, std::vector<std::string>& log) {
  co_await WaitUntil{[&] { return flag; }};
  log.push_back("flag");
  // The parent goes on only after the child has run to its end, so "after child" follows the
  // child's last entry.
  co_await WaitBoth(log);
  log.push_back("after child");
}

TEST_F(Scheduling, WaitUntilAndAwaitingAChildRoutine) {
  bool flag = false;
  std::vector<std::string> log;
  host->start_routine(UntilThenChild(flag, log));
  frames(3);
  EXPECT_TRUE(log.empty());
  flag = true;
  // The child's two waits of 0.25 s need up to three frames each, so eight frames leave room for
  // the flag to be noticed first.
  frames(8);
  const std::vector<std::string> want = {"flag", "begin", "real", "scaled", "after child"};
  EXPECT_EQ(log, want);
}

// Logs the frame's steps: the render stage, and a routine that waits for the
// end of the frame twice and then for the next frame.
Routine AfterRender(Engine& e, std::vector<std::string>& log) {
  co_await WaitForEndOfFrame{};
  log.push_back("end@" + std::to_string(e.time().frame_count()));
  // Asked for while frame 1 is already at its end, so it waits for the end of frame 2.
  co_await WaitForEndOfFrame{};
  log.push_back("end@" + std::to_string(e.time().frame_count()));
  co_await NextFrame{};
  log.push_back("next@" + std::to_string(e.time().frame_count()));
}

TEST_F(Scheduling, EndOfFrameWaitResumesAfterRenderingBeforeDeferredDestruction) {
  std::vector<std::string> log;
  e.add_stage(Stage::render, [&] { log.push_back("render@" + std::to_string(e.time().frame_count())); });
  Object* doomed = e.create("doomed");
  Handle<Object> watch(doomed);
  host->start_routine(AfterRender(e, log));
  e.destroy(doomed);
  bool alive_at_end = false;
  // The lambda captures nothing and takes references as parameters: the closure is a temporary
  // that dies with this statement, while the coroutine lives on and would be left with dangling
  // captures.
  host->start_routine([](Handle<Object>& w, bool& alive) -> Routine {
    co_await WaitForEndOfFrame{};
    alive = bool(w);
  }(watch, alive_at_end));
  frames(3);
  // The next frame's wait resumes with the frame's routines, before it renders.
  const std::vector<std::string> want = {"render@1", "end@1", "render@2", "end@2", "next@3", "render@3"};
  EXPECT_EQ(log, want);
  EXPECT_TRUE(alive_at_end);  // destroyed at the end of that same frame, after the wait
  EXPECT_FALSE(watch);
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame{};
  }
}

TEST_F(Scheduling, RoutinesStopOneByOneAllTogetherAndWithDeactivation) {
  int a = 0, b = 0;
  RoutineId ra = host->start_routine(Forever(a));
  host->start_routine(Forever(b));
  // A routine counts once as it starts and once per frame, so both stand at 3 here. Then a is
  // stopped and b goes on to 5.
  frames(2);
  host->stop_routine(ra);
  frames(2);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);
  host->object().set_active(false);
  frames(2);
  EXPECT_EQ(b, 5);
  host->object().set_active(true);
  // Deactivation ended the routine for good; switching the object back on does not revive it.
  EXPECT_EQ(e.routine_count(), 0u);
  host->start_routine(Forever(b));
  // The new routine has already counted once on starting, which takes b to 6, and it gets no
  // further.
  host->stop_all_routines();
  frames(2);
  EXPECT_EQ(b, 6);
}

Routine SelfDestruct(Object& o, int& after) {
  co_await NextFrame{};
  // From here on o must not be touched. The next line uses only a counter that belongs to the
  // test.
  o.engine().destroy_now(&o);
  ++after;  // the routine still finishes this step safely
  co_await NextFrame{};
  ++after;
}

TEST_F(Scheduling, ARoutineThatDestroysItsObjectEndsSafely) {
  int after = 0;
  host->start_routine(SelfDestruct(host->object(), after));
  frames(4);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(e.routine_count(), 0u);
}

TEST_F(Scheduling, RoutinesDoNotStartOnInactiveObjects) {
  int n = 0;
  host->object().set_active(false);
  // The returned id tests false and the body does not run at all; otherwise n would already be 1.
  EXPECT_FALSE(host->start_routine(Forever(n)));
  EXPECT_EQ(n, 0);
}

TEST(Time, StallIsClampedAndFixedStepsAreCapped) {
  Engine e;
  struct FixedCounter : Behaviour {
    int n = 0;
    void fixed_update() override { ++n; }
  };
  auto* c = e.create("c")->add_component<FixedCounter>();
  e.step(0.1f);  // 5 fixed steps of 0.02
  EXPECT_EQ(c->n, 5);
  e.step(10.0f);  // a long stall counts as max_delta of game time
  EXPECT_FLOAT_EQ(e.time().delta_time(), e.time().settings.max_delta);
  EXPECT_FLOAT_EQ(e.time().unscaled_delta_time(), 10.0f);
  // The stall may add no more than max_fixed_steps to the 5 already counted, however long the
  // frame was.
  EXPECT_LE(c->n, 5 + e.time().settings.max_fixed_steps);
  EXPECT_EQ(e.time().frame_count(), 2);
  e.time().set_time_scale(0);
  const int before = c->n;
  e.step(0.5f);
  EXPECT_EQ(c->n, before);
  EXPECT_FLOAT_EQ(e.time().delta_time(), 0.0f);
}

}  // namespace
}  // namespace engine::test
