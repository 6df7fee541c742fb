/*
 * Plays sequences on a stepped clock and checks where targets stand, which callbacks ran and in
 * what order. A sequence is built first and then run; once it has started it refuses changes.
 * Tweens handed to it belong to its timeline, so they loop, reverse and die with it. Expected
 * positions follow from mapping elapsed time to a place on that timeline.
 */
#include "engine/core/log.h"
#include "tests/engine/tween/tween_fixture.h"

namespace engine::test {
namespace {

using Sequences = TweenTest;

TEST_F(Sequences, AppendPlaysInTurnAndStartsEachFromWhereThePreviousEnded) {
  Sequence s = tw.sequence();
  // The second move reads its start when its turn comes, so x is already 10 and stays there while
  // y climbs: 5 after 1.5 s.
  s.append(tw.move(o, {10, 0, 0}, 1).set_ease(Ease::Linear)).append(tw.move(o, {10, 10, 0}, 1).set_ease(Ease::Linear));
  EXPECT_FLOAT_EQ(s.duration(), 2);
  run(0.5f);
  expect_vec(pos(), {5, 0, 0});
  run(1.0f);
  expect_vec(pos(), {10, 5, 0});
  run(0.6f);
  expect_vec(pos(), {10, 10, 0});
  EXPECT_FALSE(s.is_active());
}

TEST_F(Sequences, JoinRunsAlongsideAndIntervalsAndCallbacksKeepTheirPlace) {
  Object* b = e.create("b");
  Sequence s = tw.sequence();
  // Times on the line: the move runs 0 to 0.5, the joined scale starts with it and ends at 0.3,
  // the insert runs 0.2 to 0.4, and the gap lasts from 0.5 to 1. Inserts fall inside that span, so
  // the duration stays 1.
  s.append_callback(note("start"))
      .append(tw.move(o, {1, 0, 0}, 0.5f).on_complete(note("a done")))
      .join(tw.scale(b, 2.0f, 0.3f).on_complete(note("b done")))
      .append_interval(0.5f)
      .append_callback(note("after gap"))
      .insert(0.2f, tw.move(b, {0, 3, 0}, 0.2f).on_complete(note("inserted done")))
      .insert_callback(0.6f, note("at 0.6"));
  s.on_complete(note("sequence done"));
  EXPECT_FLOAT_EQ(s.duration(), 1.0f);
  run(0.1f);
  EXPECT_EQ(events, std::vector<std::string>({"start"}));
  run(1.0f);
  const std::vector<std::string> want = {"start", "b done", "inserted done", "a done", "at 0.6", "after gap", "sequence done"};
  EXPECT_EQ(events, want);
  expect_vec(pos(), {1, 0, 0});
  expect_vec(b->transform().position(), {0, 3, 0});
  expect_vec(b->transform().local_scale(), {2, 2, 2});
}

TEST_F(Sequences, DelaysOfTweensBecomeGapsAndTheSequenceHasItsOwnDelay) {
  Sequence s = tw.sequence();
  s.append(tw.move(o, {4, 0, 0}, 1).set_ease(Ease::Linear).set_delay(0.5f));
  s.set_delay(0.5f);
  // The tween's delay counts towards the length, 0.5 + 1, but the sequence's own does not.
  // Movement begins after 1 s in all.
  EXPECT_FLOAT_EQ(s.duration(), 1.5f);
  run(1.0f);
  expect_vec(pos(), {0, 0, 0});
  run(0.5f);
  expect_vec(pos(), {2, 0, 0});
}

TEST_F(Sequences, LoopsReplayTheTimelineAndCompleteOnce) {
  int steps = 0, completes = 0, ticks = 0;
  Sequence s = tw.sequence();
  s.append(tw.move(o, {2, 0, 0}, 0.5f).set_ease(Ease::Linear)).append_callback([&] { ++ticks; });
  s.set_loops(3, LoopType::restart).on_step_complete([&] { ++steps; }).on_complete([&] { ++completes; });
  run(0.7f);
  // 0.7 s is 0.2 s into the second loop: 2 * 0.2 / 0.5 = 0.8.
  expect_vec(pos(), {0.8f, 0, 0});  // restarted from the start value
  run(1.0f);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completes, 1);
  expect_vec(pos(), {2, 0, 0});
}

TEST_F(Sequences, YoyoPlaysTheTimelineBackwards) {
  Sequence s = tw.sequence();
  s.append(tw.move(o, {2, 0, 0}, 0.5f).set_ease(Ease::Linear)).append(tw.move(o, {2, 2, 0}, 0.5f).set_ease(Ease::Linear));
  s.set_loops(2, LoopType::yoyo);
  run(1.2f);
  // 1.2 s is 0.2 s into the way back, which is 0.8 s on the timeline: the second move stands at 2
  // * 0.3 / 0.5 = 1.2.
  expect_vec(pos(), {2, 1.2f, 0});
  run(0.6f);
  expect_vec(pos(), {0.8f, 0, 0});
  run(0.3f);
  expect_vec(pos(), {0, 0, 0});
  EXPECT_FALSE(s.is_active());
}

TEST_F(Sequences, KillingTheSequenceKillsItsTweensAndCallbacksMayKillIt) {
  TweenHandle inner = tw.move(o, {1, 0, 0}, 1);
  Sequence s = tw.sequence();
  s.append(inner).append_callback(note("never"));
  run(0.2f);
  s.kill();
  EXPECT_FALSE(inner.is_active());
  run(1.0f);
  EXPECT_TRUE(events.empty());

  Sequence t = tw.sequence();
  // The callback sits at time 0 and kills the sequence that is calling it, so the move after it
  // must not complete.
  t.append_callback([&] { t.kill(); }).append(tw.move(o, {5, 0, 0}, 0.2f).on_complete(note("moved")));
  run(0.5f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(t.is_active());
}

// A tween in a sequence whose target goes ends silently; the rest of the timeline plays on.
TEST_F(Sequences, LostTargetEndsOnlyItsOwnTween) {
  Object* doomed = e.create("doomed");
  Sequence s = tw.sequence();
  s.append(tw.move(doomed, {1, 0, 0}, 0.5f).on_complete(note("doomed done")))
      .append(tw.move(o, {1, 0, 0}, 0.5f).on_complete(note("o done")))
      .on_complete(note("sequence done"));
  run(0.2f);
  e.destroy(doomed);
  run(1.0f);
  EXPECT_EQ(events, std::vector<std::string>({"o done", "sequence done"}));
}

// Three calls must be refused, each with one warning: appending a running tween, closing a cycle,
// and extending a sequence that has started. A refused append leaves the duration at 0.
TEST_F(Sequences, RefusesRunningOrNestedTweensAndChangesAfterStart) {
  LogCapture log;
  Log::set_echo(false);
  TweenHandle running = tw.move(o, {1, 0, 0}, 1);
  run(0.1f);
  Sequence s = tw.sequence();
  s.append(running);
  EXPECT_FLOAT_EQ(s.duration(), 0);
  s.append_interval(1);
  Sequence outer = tw.sequence();
  outer.append(s);
  s.append(outer);  // would contain itself
  run(0.1f);
  outer.append_interval(1);
  EXPECT_EQ(log.count("tween"), 3u);
  EXPECT_TRUE(running.is_active());  // still playing on its own
  Log::set_echo(true);
}

TEST_F(Sequences, NestedSequencesPlayInsideTheirParent) {
  Sequence inner = tw.sequence();
  inner.append(tw.move(o, {1, 0, 0}, 0.2f).set_ease(Ease::Linear)).append_callback(note("inner"));
  inner.set_loops(2);
  Sequence outer = tw.sequence();
  outer.append(inner).append(tw.move(o, {1, 1, 0}, 0.2f).set_ease(Ease::Linear)).on_complete(note("outer"));
  // Loops of the inner sequence count: 2 * 0.2 + 0.2 = 0.6. At 0.3 s its second loop is halfway.
  EXPECT_FLOAT_EQ(outer.duration(), 0.6f);
  run(0.3f);
  expect_vec(pos(), {0.5f, 0, 0});
  run(0.4f);
  EXPECT_EQ(events, std::vector<std::string>({"inner", "inner", "outer"}));
  expect_vec(pos(), {1, 1, 0});
}

}  // namespace
}  // namespace engine::test
