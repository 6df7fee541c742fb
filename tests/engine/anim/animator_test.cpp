/*
 * Runs the Animator frame by frame and checks which state it is in, what it writes to the object
 * and which operations it calls. A test builds a controller from parameters, states and
 * transitions, attaches an Animator, then changes parameters and steps the engine. The fixture's
 * step is 0.1 s, so frame counts stand for tenths of a second, and its slide() clips move x
 * linearly, so x shows how long a state has played. Parameters are set between frames and take
 * effect on the next step. The tests go from transitions through events and timing to the binding
 * of paths.
 */
#include "engine/anim/animator.h"

#include "tests/engine/anim/anim_fixture.h"

namespace engine {
namespace {

using Mode = AnimCondition::Mode;

// ------------------------------------------------------------ transitions

TEST_F(AnimTest, TransitionsFireOnEachParameterKind) {
  // Each row declares the parameter p with a value that fails its condition, then sets one that
  // meets it. That is why "bool false" starts as true and "float less" starts at 1: otherwise A
  // would be left during the first three frames.
  struct Case {
    const char* what;
    void (*declare)(AnimatorController&);
    AnimCondition condition;
    void (*set)(Animator&);
  };
  const Case cases[] = {
      {"bool true", [](AnimatorController& c) { c.add_bool("p"); }, {"p", Mode::if_true, 0},
       [](Animator& a) { a.set_bool("p", true); }},
      {"bool false", [](AnimatorController& c) { c.add_bool("p", true); }, {"p", Mode::if_not, 0},
       [](Animator& a) { a.set_bool("p", false); }},
      {"int equals", [](AnimatorController& c) { c.add_int("p"); }, {"p", Mode::equals, 3},
       [](Animator& a) { a.set_int("p", 3); }},
      {"int not equal", [](AnimatorController& c) { c.add_int("p"); }, {"p", Mode::not_equal, 0},
       [](Animator& a) { a.set_int("p", -1); }},
      {"int greater", [](AnimatorController& c) { c.add_int("p"); }, {"p", Mode::greater, 2},
       [](Animator& a) { a.set_int("p", 3); }},
      {"float greater", [](AnimatorController& c) { c.add_float("p"); }, {"p", Mode::greater, 0.5f},
       [](Animator& a) { a.set_float("p", 0.75f); }},
      {"float less", [](AnimatorController& c) { c.add_float("p", 1); }, {"p", Mode::less, 0.5f},
       [](Animator& a) { a.set_float("p", 0.25f); }},
      {"trigger", [](AnimatorController& c) { c.add_trigger("p"); }, {"p", Mode::if_true, 0},
       [](Animator& a) { a.set_trigger("p"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto ctl = std::make_shared<AnimatorController>();
    c.declare(*ctl);
    ctl->add_state("A", slide("a", 1));
    ctl->add_state("B", slide("b", -1));
    ctl->add_transition("A", "B").conditions.push_back(c.condition);
    // Each case gets its own object, destroyed at the end of the pass, so an earlier Animator does
    // not keep running beside the next one.
    Object* o = e.create("o");
    auto* a = o->add_component<Animator>(ctl);
    frames(3);
    EXPECT_TRUE(a->is_in_state("A"));
    c.set(*a);
    frames(1);
    EXPECT_TRUE(a->is_in_state("B"));
    // Clip b runs from 0 to -1, so 0 is its first pose. By now A had moved x to about 0.3, so a
    // leftover pose would be seen.
    EXPECT_FLOAT_EQ(o->transform().local_position().x, 0);  // the cut starts B at its first pose
    e.destroy_now(o);
  }
}

TEST_F(AnimTest, AllConditionsMustHoldAndAnyStateComesFirst) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_bool("armed");
  ctl->add_int("n");
  ctl->add_trigger("hit");
  ctl->add_state("Idle", slide("idle", 1, 1, true));
  ctl->add_state("Go", slide("go", 2));
  ctl->add_state("Hit", slide("hit", 3));
  // The conditions are joined by "and": with armed true and n still 0, two frames must pass
  // without leaving Idle.
  ctl->add_transition("Idle", "Go").when("armed", Mode::if_true).when("n", Mode::greater, 1);
  ctl->add_any_state_transition("Hit").when("hit", Mode::if_true);
  Animator* a = animate(ctl);
  a->set_bool("armed", true);
  frames(2);
  EXPECT_TRUE(a->is_in_state("Idle"));
  a->set_int("n", 2);
  a->set_trigger("hit");  // both hold; the any-state transition wins
  frames(1);
  EXPECT_TRUE(a->is_in_state("Hit"));
  frames(5);
  a->set_trigger("hit");
  frames(1);
  EXPECT_TRUE(a->is_in_state("Hit"));
  // Hit was entered at time 0, then 5 + 1 frames follow, giving 0.6 s. A restart by the second
  // trigger would give a value near 0.
  EXPECT_NEAR(a->state_time(), 0.6f, 1e-5f);  // not restarted: no transition to itself
}

TEST_F(AnimTest, TriggerIsConsumedOnceAndWaitsUntilUsed) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_trigger("Back");
  ctl->add_state("Open", slide("open", 1));
  ctl->add_state("Packed", slide("packed", 0));
  ctl->add_state("Gone", slide("gone", 0));
  // The same trigger guards both transitions in a row, so a trigger that was not used up would
  // carry the machine straight through Packed to Gone.
  ctl->add_transition("Open", "Packed").when("Back", Mode::if_true).with_exit_time(1);
  ctl->add_transition("Packed", "Gone").when("Back", Mode::if_true);
  Animator* a = animate(ctl);
  a->set_trigger("Back");  // set early: held until Open reaches its end
  frames(9);
  EXPECT_TRUE(a->is_in_state("Open"));
  // get_bool() also reads triggers, and shows here that this one is still pending.
  EXPECT_TRUE(a->get_bool("Back"));
  frames(1);
  EXPECT_TRUE(a->is_in_state("Packed"));
  EXPECT_FALSE(a->get_bool("Back"));
  frames(5);
  EXPECT_TRUE(a->is_in_state("Packed"));  // one trigger, one transition
  a->set_trigger("Back");
  frames(1);
  EXPECT_TRUE(a->is_in_state("Gone"));
}

TEST_F(AnimTest, ExitTimeOnALoopFiresAtThatPointOfACycle) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_bool("stop");
  ctl->add_state("Spin", slide("spin", 1, 1, true));
  ctl->add_state("Rest", slide("rest", 0));
  // An exit time of 0.55 falls between the frames at 0.5 and 0.6, so rounding in the summed time
  // cannot change which frame passes it.
  ctl->add_transition("Spin", "Rest").when("stop", Mode::if_true).with_exit_time(0.55f);
  Animator* a = animate(ctl);
  frames(7);  // past 0.55 of the first cycle with the bool still false
  a->set_bool("stop", true);
  // Seven frames reached 0.7, so the exit point of the first cycle is already gone. Eight more
  // reach 1.5, and the following frame passes 1.55 in the second cycle.
  frames(8);  // t = 1.5: not yet at 1.55
  EXPECT_TRUE(a->is_in_state("Spin"));
  frames(1);
  EXPECT_TRUE(a->is_in_state("Rest"));
}

TEST_F(AnimTest, ExitTimeWithoutConditionsLeavesWhenTheClipEnds) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_state("Pop", slide("pop", 1, 0.3f));
  ctl->add_state("Idle", slide("idle", 5));
  // Exit time is a fraction of the clip, not seconds: 1 means the end of this 0.3 s clip, reached
  // on the third frame.
  ctl->add_transition("Pop", "Idle").with_exit_time(1);
  Animator* a = animate(ctl);
  frames(2);
  EXPECT_TRUE(a->is_in_state("Pop"));
  frames(1);
  EXPECT_TRUE(a->is_in_state("Idle"));
}

TEST_F(AnimTest, CrossFadeBlendsBothPosesOverItsDuration) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_bool("go");
  auto left = std::make_shared<AnimClip>("left");
  // Both clips hold a constant x, so the position shows the blend weight directly: x = 2 * weight
  // - 1.
  left->curve("", "position.x").key(0, -1).key(1, -1);
  auto right = std::make_shared<AnimClip>("right");
  right->curve("", "position.x").key(0, 1).key(1, 1);
  ctl->add_state("L", left);
  ctl->add_state("R", right);
  ctl->add_transition("L", "R").when("go", Mode::if_true).with_duration(0.4f);
  Animator* a = animate(ctl);
  frames(1);
  EXPECT_FLOAT_EQ(x(), -1);
  a->set_bool("go", true);
  frames(1);  // starts: weight 0
  EXPECT_TRUE(a->in_transition());
  // During the fade the state being entered already counts as the current one.
  EXPECT_TRUE(a->is_in_state("R"));
  EXPECT_FLOAT_EQ(x(), -1);
  // The fade lasts 0.4 s, so each frame adds 0.25 to the weight. After two more frames it is 0.5
  // and x is 0, and the next two bring it to 1 and end the transition.
  frames(2);  // half way
  EXPECT_NEAR(x(), 0, 1e-5f);
  frames(2);
  EXPECT_FALSE(a->in_transition());
  EXPECT_FLOAT_EQ(x(), 1);
}

// ------------------------------------------------------------ events

TEST_F(AnimTest, EventsFireOncePerCycleOnTheFrameTheyArePassed) {
  auto clip = slide("loop", 1, 1, true);
  clip->event(0, "Start");
  // event() gives access to the stored event, so its payload can be set afterwards. Quarter is the
  // last event to fire in this run, and that is why last_int ends as 7.
  clip->event(0.25f, "Quarter").int_value = 7;
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_state("Loop", clip);
  auto* log_ops = obj->add_component<EventLog>();
  log_ops->listen("Start");
  log_ops->listen("Quarter");
  animate(ctl);
  frames(25);
  // The mark at 0.25 lies between frames 2 and 3, so it is passed on frame 3 and then once every
  // ten frames.
  EXPECT_EQ(log_ops->frames_of("Quarter"), (std::vector<long long>{3, 13, 23}));
  // The event at time 0 fires on the first step, and after that on the frame where the loop wraps.
  EXPECT_EQ(log_ops->frames_of("Start"), (std::vector<long long>{1, 10, 20}));
  EXPECT_EQ(log_ops->last_int, 7);
}

TEST_F(AnimTest, EventAtTheEndOfAOneShotClipFiresOnceAndMayDestroyTheObject) {
  auto clip = slide("splash", 1, 0.5f);
  clip->event(0.5f, "Done");
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_state("Splash", clip);
  std::vector<long long> done;
  auto* ops = obj->add_component<EventLog>();
  ops->expose("Done", [&] { done.push_back(e.time().frame_count()); });
  // destroy() lets the running frame finish, unlike destroy_now(), so an event may remove the
  // object whose animator is calling it.
  ops->expose("Destroy", [this] { e.destroy(obj); });
  // The clip is shared with the controller, so an event added after add_state() is still seen.
  clip->event(0.5f, "Destroy");
  // A Handle turns false once its component is gone, where a raw pointer would be left dangling.
  Handle<Animator> h(animate(ctl));
  frames(4);
  EXPECT_TRUE(done.empty());
  // Runs two frames past the clip's end, which would expose an event firing again.
  frames(3);
  EXPECT_EQ(done, std::vector<long long>{5});
  EXPECT_FALSE(h);  // removed at the end of that frame
}

TEST_F(AnimTest, ClipEndCallbackAndOperationRunOncePerCycle) {
  auto once = slide("once", 1, 0.5f);
  // Only this clip names an end operation. The looping one has the callback alone, so its branch
  // does not look at the operation log.
  once->end_operation = "OnEnd";
  auto loop = slide("loop", 1, 0.3f, true);
  for (auto& clip : {once, loop}) {
    SCOPED_TRACE(clip->name());
    Object* o = e.create("o");
    auto* ops = o->add_component<EventLog>();
    ops->listen("OnEnd");
    auto ctl = std::make_shared<AnimatorController>();
    ctl->add_state("S", clip);
    auto* a = o->add_component<Animator>(ctl);
    std::vector<long long> ends;
    // The engine's frame counter runs on from one clip to the next, so frames are counted from
    // this point.
    const long long start = e.time().frame_count();
    // The callback refers to locals of this loop pass, so the object has to be destroyed before
    // they go out of scope.
    a->on_clip_end = [&](Animator&, const std::string& state) {
      EXPECT_EQ(state, "S");
      ends.push_back(e.time().frame_count() - start);
    };
    frames(10);
    if (clip == once) {
      EXPECT_EQ(ends, std::vector<long long>{5});
      EXPECT_EQ(ops->frames_of("OnEnd"), std::vector<long long>{start + 5});
    } else {
      // A 0.3 s loop ends three times within ten frames, with the next end due on frame 12.
      EXPECT_EQ(ends, (std::vector<long long>{3, 6, 9}));
    }
    e.destroy_now(o);
  }
}

TEST_F(AnimTest, AnEventWithoutAReceiverLogsOnce) {
  auto clip = slide("loop", 1, 0.2f, true);
  clip->event(0.1f, "Nobody");
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_state("S", clip);
  animate(ctl);
  frames(10);
  // The loop passes the event at 0.1, 0.3, 0.5, 0.7 and 0.9 s, yet the missing receiver is
  // reported only once.
  EXPECT_EQ(log.count("'Nobody' has no receiver"), 1u);
}

TEST_F(AnimTest, PlayFromAnEventStopsTheRestOfThatFrame) {
  auto first = slide("first", 1, 1);
  // Both events share the time 0.2, so they fall on the same frame and run in the order they were
  // added.
  first->event(0.2f, "Jump");
  first->event(0.2f, "After");  // skipped: the jump restarted the machine
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_state("First", first);
  ctl->add_state("Second", slide("second", 5, 1));
  auto* ops = obj->add_component<EventLog>();
  ops->listen("After");
  Animator* a = animate(ctl);
  // Exposed after animate() because the lambda needs the Animator. That is early enough, since the
  // name is first called on the second frame.
  ops->expose("Jump", [a] { a->play("Second"); });
  frames(2);
  EXPECT_TRUE(a->is_in_state("Second"));
  EXPECT_TRUE(ops->calls.empty());
  frames(2);
  EXPECT_NEAR(x(), 1.0f, 1e-5f);  // Second from its start: 0.2 s of 5 per second
}

// ------------------------------------------------------------ time, speed, enabling

TEST_F(AnimTest, SpeedScalesTimeAndZeroHolds) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_float("k", 1);
  // The clip moves 10 units in 10 s, so x equals the seconds of clip time played.
  AnimState& s = ctl->add_state("Move", slide("move", 10, 10));
  s.speed_parameter = "k";
  Animator* a = animate(ctl);
  // The animator's speed and the state's parameter multiply: 0.5 s * 2 * 1 adds 1.0, then 0.5 s *
  // 2 * 0.5 adds another 0.5.
  a->set_speed(2);
  frames(5);
  EXPECT_NEAR(x(), 1.0f, 1e-5f);
  a->set_float("k", 0.5f);
  frames(5);
  EXPECT_NEAR(x(), 1.5f, 1e-5f);
  a->set_speed(0);
  frames(5);
  EXPECT_NEAR(x(), 1.5f, 1e-5f);
}

TEST_F(AnimTest, ScaledTimeStopsAtTimeScaleZeroUnlessUnscaled) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_state("Move", slide("move", 10, 10));
  Animator* a = animate(ctl);
  e.time().set_time_scale(0);
  frames(5);
  EXPECT_FLOAT_EQ(x(), 0);
  // The mode can be changed while playing. The first five frames added nothing, so the next five
  // count from 0 and give 0.5.
  a->update_mode = AnimatorUpdateMode::unscaled;
  frames(5);
  EXPECT_NEAR(x(), 0.5f, 1e-5f);
}

TEST_F(AnimTest, DisabledAnimatorDoesNotMoveAndRestartsWhenEnabledAgain) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_bool("b");
  ctl->add_state("Move", slide("move", 10, 10));
  Animator* a = animate(ctl);
  frames(3);
  a->set_bool("b", true);
  a->set_enabled(false);
  // Read before the object is moved, to show that disabling leaves the last pose in place.
  const float held = x();
  obj->transform().set_local_position({-4, 0, 0});  // someone else moves it
  frames(5);
  EXPECT_FLOAT_EQ(x(), -4);
  EXPECT_NEAR(held, 0.3f, 1e-5f);
  a->set_enabled(true);
  // Enabling again resets the parameters at once, before a frame has run.
  EXPECT_FALSE(a->get_bool("b"));
  frames(1);
  EXPECT_NEAR(x(), 0.1f, 1e-5f);  // from the start of the default state
}

TEST_F(AnimTest, KeepStateOnDisableResumesWhereItWas) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_state("Move", slide("move", 10, 10));
  Animator* a = animate(ctl);
  // With this flag the state's time survives: three frames before and one after give 0.4, and the
  // five inactive frames do not count.
  a->keep_state_on_disable = true;
  frames(3);
  // This switches off the whole object, where the previous test disabled only the component.
  obj->set_active(false);
  frames(5);
  obj->set_active(true);
  frames(1);
  EXPECT_NEAR(x(), 0.4f, 1e-5f);
}

// ------------------------------------------------------------ paths and rebind

TEST_F(AnimTest, RebindFindsChildrenAddedOrMovedAfterTheFirstBind) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_state("Wave", slide("wave", 10, 10, false, "arm/hand"));
  Object* arm = e.create("arm", &obj->transform());
  Animator* a = animate(ctl);
  frames(1);  // binds: no hand yet
  EXPECT_TRUE(log.contains("no child 'arm/hand'"));
  Object* hand = e.create("hand", &arm->transform());
  // A child created after the first bind is not picked up by itself, so the hand stays at 0 until
  // rebind() looks the path up again.
  frames(1);
  EXPECT_FLOAT_EQ(hand->transform().local_position().x, 0);
  a->rebind();
  // rebind() also restarts the state: two frames give 0.2, not the 0.4 that all frames so far
  // would add up to.
  frames(2);
  EXPECT_NEAR(hand->transform().local_position().x, 0.2f, 1e-5f);

  // Move the hand away and put another one in its place.
  hand->transform().set_parent(&obj->transform());
  Object* other = e.create("hand", &arm->transform());
  frames(1);
  EXPECT_NEAR(hand->transform().local_position().x, 0.3f, 1e-5f);  // still bound to the old one
  EXPECT_FLOAT_EQ(other->transform().local_position().x, 0);
  a->rebind();
  frames(1);
  EXPECT_NEAR(other->transform().local_position().x, 0.1f, 1e-5f);  // and the state restarted
  // After the second rebind the first hand is released, so it has to stay exactly where it was
  // while the new one moves.
  const float left = hand->transform().local_position().x;
  frames(1);
  EXPECT_FLOAT_EQ(hand->transform().local_position().x, left);
}

TEST_F(AnimTest, TemplateCopiesAnimateTheirOwnChildren) {
  Object* tmpl = e.create_template("button");
  e.create("face", &tmpl->transform());
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_trigger("Press");
  // A state may have no clip. It then only waits for its transition.
  ctl->add_state("Idle", nullptr);
  // The path is relative to the object carrying the Animator, so each copy finds its own "face".
  ctl->add_state("Pressed", slide("press", 1, 1, false, "face"));
  ctl->add_transition("Idle", "Pressed").when("Press", Mode::if_true);
  tmpl->add_component<Animator>(ctl);
  Object* one = e.instantiate(*tmpl);
  Object* two = e.instantiate(*tmpl);
  // The controller is shared by both copies, but parameter values belong to each Animator, so this
  // trigger reaches one copy only.
  one->get_component<Animator>()->set_trigger("Press");
  // The first frame takes the transition and starts Pressed at 0, and the other five bring x to
  // 0.5.
  frames(6);
  EXPECT_NEAR(one->transform().find("face")->local_position().x, 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(two->transform().find("face")->local_position().x, 0);
  EXPECT_FLOAT_EQ(tmpl->transform().find("face")->local_position().x, 0);
}

TEST_F(AnimTest, UnknownNamesLogAndChangeNothing) {
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_bool("b");
  ctl->add_state("S", slide("s", 1));
  Animator* a = animate(ctl);
  a->set_float("b", 1);  // wrong kind
  a->set_bool("missing", true);
  // The repeated call shows that an unknown name is logged once, not on each use.
  a->set_bool("missing", true);
  a->play("Nowhere");
  EXPECT_FALSE(a->get_bool("b"));
  EXPECT_EQ(log.count("'missing'"), 1u);
  EXPECT_TRUE(log.contains("no parameter of that kind 'b'"));
  EXPECT_TRUE(log.contains("no state 'Nowhere'"));
  // No frame has been stepped here: the first state is current as soon as the Animator is
  // attached, and the failed play() does not change it.
  EXPECT_TRUE(a->is_in_state("S"));
}

}  // namespace
}  // namespace engine
