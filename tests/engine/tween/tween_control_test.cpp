/*
 * Exercises what happens to tweens after they are made: looping, pausing, killing, completing, and
 * losing their target or engine. Handles stay in the caller's hands while the tweens live in a
 * pool whose slots get reused, so a handle must act on its own tween or on nothing. Callbacks may
 * start and kill tweens while that pool is being walked. Killing is silent unless completion is
 * asked for, and a destroyed target ends its tweens silently as well.
 */
#include "engine/core/log.h"
#include "tests/engine/tween/tween_fixture.h"

namespace engine::test {
namespace {

using TweenLoops = TweenTest;
using TweenControl = TweenTest;
using TweenLifetime = TweenTest;

TEST_F(TweenLoops, LoopTypes) {
  struct Case {
    LoopType type;
    int loops;
    float at;
    float want_x;
    bool active;
  };
  // Restart begins each loop at 0, yoyo turns round, incremental starts where the last loop ended.
  // So 1.5 s gives 5 with restart and 15 with incremental, and a yoyo ends at 0 after an even
  // number of loops and at 10 after an odd one. A count of -1 never ends.
  const Case cases[] = {
      {LoopType::restart, 2, 1.5f, 5, true},      {LoopType::restart, 2, 2.2f, 10, false},
      {LoopType::yoyo, 2, 1.2f, 8, true},         {LoopType::yoyo, 2, 2.2f, 0, false},
      {LoopType::yoyo, 3, 3.2f, 10, false},       {LoopType::incremental, 3, 1.5f, 15, true},
      {LoopType::incremental, 3, 3.2f, 30, false}, {LoopType::restart, -1, 10.5f, 5, true},
      {LoopType::yoyo, -1, 11.5f, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " loops " << c.loops << " at " << c.at);
    Object* x = e.create("x");
    TweenHandle h = tw.move(x, {10, 0, 0}, 1).set_ease(Ease::Linear).set_loops(c.loops, c.type);
    run(c.at);
    EXPECT_NEAR(x->transform().position().x, c.want_x, 1e-3f);
    EXPECT_EQ(h.is_active(), c.active);
    // The endless cases would otherwise keep running through the cases after them.
    h.kill();
  }
}

TEST_F(TweenLoops, StepCallbacksEveryLoopAndCompleteOnceAfterTheLast) {
  int steps_seen_at_complete = -1, steps = 0, completes = 0;
  tw.move(o, {1, 0, 0}, 0.5f)
      .set_loops(3, LoopType::yoyo)
      .on_step_complete([&] { ++steps; })
      .on_complete([&] {
        ++completes;
        steps_seen_at_complete = steps;
      });
  run(1.4f);
  // 1.4 s is 2.8 loops of 0.5 s, so two have ended.
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completes, 0);
  run(1.0f);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completes, 1);
  // The last loop's step callback must come before the completion callback, which therefore sees
  // 3.
  EXPECT_EQ(steps_seen_at_complete, 3);
}

TEST_F(TweenControl, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
  int completes = 0;
  Object* other = e.create("other");
  TweenHandle a = tw.move(o, {10, 0, 0}, 1).set_ease(Ease::Linear).on_complete([&] { ++completes; });
  // The two callbacks add different amounts, so a total of 10 proves that b completed once and a
  // did not.
  TweenHandle b = tw.move(other, {10, 0, 0}, 1).set_loops(3).on_complete([&] { completes += 10; });
  run(0.5f);
  a.kill();
  b.kill(true);
  run(1.0f);
  expect_vec(pos(), {5, 0, 0});
  expect_vec(other->transform().position(), {10, 0, 0});
  EXPECT_EQ(completes, 10);
  EXPECT_FALSE(a.is_active());
  EXPECT_FALSE(b.is_active());
}

TEST_F(TweenControl, CompleteEndsAnEndlessTweenAtTheEndOfItsLoop) {
  int completes = 0;
  TweenHandle h = tw.move(o, {10, 0, 0}, 1).set_loops(-1, LoopType::incremental).on_complete([&] { ++completes; });
  run(2.5f);
  h.complete();
  // 2.5 s is in the third loop, which runs from 20 to 30. An endless tween has no last loop, so
  // complete settles for the end of the current one.
  expect_vec(pos(), {30, 0, 0});
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(h.is_active());
  // Completing a tween still in its delay starts it first.
  Object* late = e.create("late");
  late->transform().set_position({1, 0, 0});
  tw.move(late, {2, 0, 0}, 1).set_relative().set_delay(5).complete();
  // The forced start reads x = 1, and the relative end is 1 + 2 = 3.
  expect_vec(late->transform().position(), {3, 0, 0});
}

TEST_F(TweenControl, KillByTargetIdAndAll) {
  Object* other = e.create("other");
  auto* shadow = other->add_component<Component>();
  tw.move(o, {1, 0, 0}, 1);
  tw.scale(o, 2.0f, 1).set_id("pulse");
  tw.move(other, {1, 0, 0}, 1).set_id("pulse");
  // Bound to a component and not to its object, so the kill by component below ends this tween and
  // leaves the move of the same object running.
  tw.value(0, 1, 1, [](float) {}).set_target(shadow);
  EXPECT_TRUE(tw.is_tweening(o));
  EXPECT_EQ(tw.kill_target(o), 2);
  EXPECT_FALSE(tw.is_tweening(o));
  EXPECT_EQ(tw.kill_target(shadow), 1);
  // The other "pulse" tween already died with its target o, which leaves one. Passing true sends
  // it to its end first.
  EXPECT_EQ(tw.kill_id("pulse", true), 1);
  expect_vec(other->transform().position(), {1, 0, 0});
  tw.move(o, {1, 0, 0}, 1);
  tw.delayed_call(1, [] {});
  EXPECT_EQ(tw.active_count(), 2u);
  EXPECT_EQ(tw.kill_all(), 2);
  EXPECT_EQ(tw.active_count(), 0u);
}

// The pool walk of a kill must not catch tweens that completions start during it,
// even when they land in freed slots further on.
TEST_F(TweenControl, KillLeavesTweensStartedByTheCompletionsItFires) {
  tw.move(o, {2, 0, 0}, 1).on_complete([&] { tw.scale(o, 3.0f, 1); });
  std::vector<TweenHandle> spare;
  // Making four tweens and killing them leaves free slots, which the scale started by the
  // completion may take while the kill is still walking.
  for (int i = 0; i < 4; ++i) spare.push_back(tw.delayed_call(1, [] {}));
  for (TweenHandle& h : spare) h.kill();
  // The count covers the move alone; the new scale has the same target and must survive.
  EXPECT_EQ(tw.kill_target(o, true), 1);
  EXPECT_TRUE(tw.is_tweening(o));
  expect_vec(pos(), {2, 0, 0});
}

TEST_F(TweenControl, PausePlayRestart) {
  TweenHandle h = tw.move(o, {10, 0, 0}, 1).set_ease(Ease::Linear).set_delay(0.2f);
  run(0.7f);
  h.pause();
  EXPECT_FALSE(h.is_playing());
  run(1.0f);
  expect_vec(pos(), {5, 0, 0});
  // Elapsed time leaves out the delay: 0.7 - 0.2 = 0.5, and the paused second adds nothing.
  EXPECT_NEAR(h.elapsed(), 0.5f, 1e-4f);
  h.play();
  run(0.2f);
  expect_vec(pos(), {7, 0, 0});
  // Restart goes back to the start value at once and waits out the delay again.
  h.restart();
  expect_vec(pos(), {0, 0, 0});
  run(0.2f);
  expect_vec(pos(), {0, 0, 0});
  run(0.3f);
  expect_vec(pos(), {3, 0, 0});
}

TEST_F(TweenControl, TimeScaleZeroFreezesScaledTweensOnly) {
  Object* ui = e.create("ui");
  tw.move(o, {10, 0, 0}, 1).set_ease(Ease::Linear);
  tw.move(ui, {10, 0, 0}, 1).set_ease(Ease::Linear).set_unscaled();
  e.time().set_time_scale(0);
  run(0.5f);
  expect_vec(pos(), {0, 0, 0});
  expect_vec(ui->transform().position(), {5, 0, 0});
  e.time().set_time_scale(0.5f);
  run(0.4f);
  // 0.4 s at half speed is 0.2 s of scaled time, so x is 2.
  expect_vec(pos(), {2, 0, 0});
}

TEST_F(TweenLifetime, DestroyedTargetEndsSilently) {
  int calls = 0;
  // Updates add 1 and completion adds 100, so a single counter shows whether either ran after the
  // destroy.
  TweenHandle h = tw.move(o, {10, 0, 0}, 1).on_update([&] { ++calls; }).on_complete([&] { calls += 100; });
  run(0.3f);
  const int before = calls;
  e.destroy(o);
  run(1.0f);
  EXPECT_FALSE(h.is_active());
  EXPECT_EQ(calls, before + 1);  // the frame of the destroy still moved it (destruction is deferred)
  // A getter/setter tween guarded by a component: its lambdas never run once the component is gone.
  struct Tint : Component {
    Vec4 color{1.0f};
  };
  Object* sprite = e.create("sprite");
  auto* tint = sprite->add_component<Tint>();
  // The lambdas hold a raw pointer to the component. Naming it as the target is what stops them
  // from running after the sprite is destroyed.
  TweenHandle fade = tw.fade([tint] { return tint->color; }, [tint](const Vec4& c) { tint->color = c; }, 0, 1)
                         .set_target(tint)
                         .on_complete([&] { ++calls; });
  run(0.2f);
  e.destroy(sprite);
  run(1.0f);
  EXPECT_FALSE(fade.is_active());
  EXPECT_EQ(calls, before + 1);
}

TEST_F(TweenLifetime, TargetGoneDuringTheDelayNeverStarts) {
  bool called = false;
  // Getter and setter both raise the flag: the getter must wait for the delay to end, and the
  // target is destroyed 0.3 s before that.
  TweenHandle h = tw.to_float([&] { called = true; return 0.0f; }, [&](float) { called = true; }, 1, 1)
                      .set_target(o)
                      .set_delay(0.5f);
  run(0.2f);
  e.destroy(o);
  run(1.0f);
  EXPECT_FALSE(called);
  EXPECT_FALSE(h.is_active());
}

// Callbacks may make and kill tweens, their own included, while the pool is being walked.
TEST_F(TweenLifetime, CallbacksMakeAndKillTweens) {
  std::vector<Object*> crowd;
  for (int i = 0; i < 64; ++i) crowd.push_back(e.create("c"));
  TweenHandle self;
  int updates = 0;
  // The callback captures self by reference. It first runs in a later step, when the assignment
  // has been made, and it kills its own tween there, so it runs once and starts 64 moves.
  self = tw.move(o, {10, 0, 0}, 1).on_update([&] {
    ++updates;
    for (Object* c : crowd) tw.move(c, {1, 0, 0}, 0.2f).on_complete(note("crowd"));  // the pool grows under the callback
    self.kill();
  });
  TweenHandle chained = tw.move(o, {0, 5, 0}, 0.2f).on_complete([&] {
    tw.scale(o, 3.0f, 0.2f).on_complete(note("chained"));
    self.kill();  // long dead: harmless
  });
  run(1.0f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "crowd"), 64);
  EXPECT_EQ(std::count(events.begin(), events.end(), "chained"), 1);
  expect_vec(o->transform().local_scale(), {3, 3, 3});
  EXPECT_FALSE(chained.is_active());
}

TEST_F(TweenLifetime, StaleHandlesAreHarmless) {
  TweenHandle old = tw.move(o, {1, 0, 0}, 0.1f);
  run(0.2f);
  EXPECT_FALSE(old.is_active());
  TweenHandle fresh = tw.move(o, {5, 0, 0}, 1).set_ease(Ease::Linear);  // likely the same slot
  old.kill();
  old.pause();
  // Setters on a stale handle must still return something to chain on. Had any of these calls
  // reached the new tween, it would be paused, endless or finished.
  old.set_loops(-1).set_ease(Ease::OutBounce).complete();
  EXPECT_TRUE(fresh.is_active());
  EXPECT_TRUE(fresh.is_playing());
  run(0.5f);
  // The fresh move starts at 1, where the old one ended, so halfway to 5 is 3.
  expect_vec(pos(), {3, 0, 0});
  // A handle that never had a tween follows the same rule: inactive, and calls on it do nothing.
  TweenHandle none;
  EXPECT_FALSE(none.is_active());
  none.restart();
}

TEST(TweenService, HandlesOutliveTheirEngine) {
  TweenHandle h;
  {
    Engine e;
    h = e.service<Tweens>().move(e.create("x"), {1, 0, 0}, 1);
    EXPECT_TRUE(h.is_active());
  }
  // The pool went with the engine, so the handle has to answer this and take the kill without
  // reaching into it.
  EXPECT_FALSE(h.is_active());
  h.kill();
  Engine next;
  auto& tw = next.service<Tweens>();
  TweenHandle other = tw.move(next.create("y"), {1, 0, 0}, 1);
  EXPECT_FALSE(h.is_active());  // ids are never reused across engines
  EXPECT_TRUE(other.is_active());
}

TEST(TweenService, MissingTargetsAreRefusedWithAWarning) {
  Engine e;
  LogCapture log;
  // The setting is static and would outlast this test, so it is put back at the end.
  Log::set_echo(false);
  auto& tw = e.service<Tweens>();
  // A refused call still returns a handle, an inactive one, and logs one warning. The missing
  // getter below is treated the same way.
  EXPECT_FALSE(tw.move(static_cast<Object*>(nullptr), {1, 0, 0}, 1).is_active());
  EXPECT_FALSE(tw.to_float(nullptr, [](float) {}, 1, 1).is_active());
  ASSERT_EQ(log.lines().size(), 2u);
  for (const LogLine& line : log.lines()) {
    EXPECT_EQ(line.level, LogLevel::warning);
    EXPECT_EQ(line.tag, "tween");
  }
  Log::set_echo(true);
}

}  // namespace
}  // namespace engine::test
