/*
 * Feeds raw touch, mouse and acceleration events to the input service and checks what game code
 * reads after the next engine step. Events only wait until a step samples them, so the tests
 * repeat one order: feed, step, read. One sample gives a finger or button a single state, so a
 * press and release that arrive together are spread over two frames. The table tests build a new
 * engine for each row, which keeps fingers and taps of one row out of the next.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float dt = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
 protected:
  void frame() { e.step(dt); }

  // Must stay above in, whose initializer asks this engine for the service; members are built in
  // the order they are declared.
  Engine e;
  Input& in = e.service<Input>();
};

using Feed = std::function<void(Input&)>;
const Vec2 A{100, 200};
const Vec2 B{130, 240};

struct PhaseCase {
  std::string name;
  std::vector<Feed> per_frame;  // what arrives before each frame
  // One entry for each entry of per_frame, since both are read with the same index. nullopt means
  // finger 0 is not listed in that frame.
  std::vector<std::optional<TouchPhase>> expected;
};

TEST(InputPhases, FrameByFrame) {
  using P = TouchPhase;
  const auto none = std::nullopt;
  auto nothing = [](Input&) {};
  const std::vector<PhaseCase> cases = {
      {"hold, move, lift",
       {[](Input& i) { i.press(0, A); }, [](Input& i) { i.move(0, B); }, nothing, [](Input& i) { i.release(0, B); },
        nothing},
       {P::began, P::moved, P::stationary, P::ended, none}},
      {"press and release in one frame",
       {[](Input& i) {
          // Both events arrive before the first sample. The press shows as began, and the release
          // is held back so that the next frame can show ended.
          i.press(0, A);
          i.release(0, A);
        },
        nothing, nothing},
       {P::began, P::ended, none}},
      {"press, move and release in one frame",
       {[](Input& i) {
          i.press(0, A);
          // No frame is spent on moved here: began comes first, and the held release then decides
          // the second frame.
          i.move(0, B);
          i.release(0, B);
        },
        nothing, nothing},
       {P::began, P::ended, none}},
      {"lift and land again in one frame",
       {[](Input& i) { i.press(0, A); },
        [](Input& i) {
          // The old touch has to end before the new one may begin: frame 2 shows ended, frame 3
          // shows began for the second landing, and frame 4 finds the finger resting.
          i.release(0, A);
          i.press(0, B);
        },
        nothing, nothing},
       {P::began, P::ended, P::began, P::stationary}},
      {"move to the same place is no move",
       {[](Input& i) { i.press(0, A); }, [](Input& i) { i.move(0, A); }},
       {P::began, P::stationary}},
      {"cancel",
       {[](Input& i) { i.press(0, A); }, [](Input& i) { i.cancel(0); }, nothing},
       {P::began, P::canceled, none}},
      {"events for a finger that is not down are ignored",
       {[](Input& i) {
         i.move(0, A);
         i.release(0, A);
         i.cancel(0);
       }},
       {none}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine fresh;
    Input& input = fresh.service<Input>();
    for (size_t f = 0; f < c.per_frame.size(); ++f) {
      c.per_frame[f](input);
      fresh.step(dt);
      // Stays empty when finger 0 is not in the list, which is how the none entries are matched.
      std::optional<TouchPhase> got;
      for (const Touch& t : input.touches())
        if (t.finger_id == 0) got = t.phase;
      EXPECT_EQ(got, c.expected[f]) << "frame " << f + 1;
    }
  }
}

TEST_F(InputTest, MovesMergeAndDeltasCountFromTheLastFrame) {
  in.press(0, A);
  frame();
  in.move(0, {110, 200});
  // Two moves before one sample count as one. The last position wins, and the delta is taken from
  // the last frame's (100, 200), giving (20, 10) and not the (10, 10) of the second move alone.
  in.move(0, {120, 210});
  frame();
  ASSERT_EQ(in.touch_count(), 1);
  EXPECT_EQ(in.get_touch(0).phase, TouchPhase::moved);
  EXPECT_EQ(in.get_touch(0).position, Vec2(120, 210));
  EXPECT_EQ(in.get_touch(0).delta_position, Vec2(20, 10));
  frame();
  EXPECT_EQ(in.get_touch(0).delta_position, Vec2(0, 0));
  // A release carries its own position, so the last bit of travel, 125 - 120 = 5, still shows in
  // the ended frame.
  in.release(0, {125, 210});
  frame();
  EXPECT_EQ(in.get_touch(0).phase, TouchPhase::ended);
  EXPECT_EQ(in.get_touch(0).delta_position, Vec2(5, 0));
}

TEST_F(InputTest, FingersAreIndependentAndListedInLandingOrder) {
  in.press(3, A);
  frame();
  in.press(1, B);
  // The ended touch keeps its slot for this frame. Finger 3 therefore stays at index 0 ahead of
  // finger 1, although its id is higher, and finger 1 moves up to index 0 only in the next frame.
  in.release(3, A);  // finger 3 lifts while finger 1 lands
  frame();
  ASSERT_EQ(in.touch_count(), 2);
  EXPECT_EQ(in.get_touch(0).finger_id, 3);
  EXPECT_EQ(in.get_touch(0).phase, TouchPhase::ended);
  EXPECT_EQ(in.get_touch(1).finger_id, 1);
  EXPECT_EQ(in.get_touch(1).phase, TouchPhase::began);
  frame();
  ASSERT_EQ(in.touch_count(), 1);
  EXPECT_EQ(in.get_touch(0).finger_id, 1);
}

TEST(InputTaps, CountGrowsForQuickTapsInOnePlace) {
  struct Case {
    std::string name;
    // Frames stepped after the first tap's began frame. The second began comes one step later
    // still, so 6 means 7/60 = 0.12 s between landings and 30 means 31/60 = 0.52 s.
    int frames_between;
    Vec2 second;
    int expected;
  };
  // The nearby tap lies about 28 units from the first and still counts as the same place; the one
  // at 100 units starts a new count.
  const std::vector<Case> cases = {
      {"quick, same place", 6, A, 2},
      {"quick, nearby", 6, A + Vec2(20, 20), 2},
      {"quick, far away", 6, A + Vec2(100, 0), 1},
      {"too slow", 30, A, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine fresh;
    Input& input = fresh.service<Input>();
    input.press(0, A);
    // The release shows as ended only in the first of the frames between, so a row needs at least
    // one of them before the second tap.
    input.release(0, A);
    fresh.step(dt);
    EXPECT_EQ(input.get_touch(0).tap_count, 1);
    for (int i = 0; i < c.frames_between; ++i) fresh.step(dt);
    input.press(0, c.second);
    fresh.step(dt);
    EXPECT_EQ(input.get_touch(0).tap_count, c.expected);
  }
}

TEST_F(InputTest, MouseButtonPressAndReleaseInOneFrameIsNotLost) {
  in.set_mouse_button(0, true);
  // Like a quick touch, the release waits: the first frame reads down and held, the second reads
  // up.
  in.set_mouse_button(0, false);
  frame();
  EXPECT_TRUE(in.mouse_button_down(0));
  EXPECT_TRUE(in.mouse_button(0));
  frame();
  EXPECT_TRUE(in.mouse_button_up(0));
  EXPECT_FALSE(in.mouse_button(0));
  frame();
  EXPECT_FALSE(in.mouse_button_up(0));
}

TEST_F(InputTest, MouseFollowsTheFirstTouchWhenAsked) {
  in.press(0, A);
  frame();
  EXPECT_TRUE(in.mouse_button_down(0));
  EXPECT_EQ(in.mouse_position(), A);
  in.move(0, B);
  frame();
  EXPECT_TRUE(in.mouse_button(0));
  EXPECT_FALSE(in.mouse_button_down(0));
  EXPECT_EQ(in.mouse_position(), B);
  in.release(0, B);
  frame();
  EXPECT_TRUE(in.mouse_button_up(0));

  // The desktop feed: the same pointer as finger 0 and as button 0 gives one click, not two.
  in.press(0, A);
  in.set_mouse(A);
  in.set_mouse_button(0, true);
  frame();
  EXPECT_TRUE(in.mouse_button_down(0));
  in.release(0, A);
  // Finger and button are let go before the same step, so both sources agree when it samples them.
  in.set_mouse_button(0, false);
  frame();
  EXPECT_TRUE(in.mouse_button_up(0));

  // The last position given to the mouse was A. With following off, the touch at B must leave both
  // that position and button 0 alone.
  in.set_mouse_follows_touch(false);
  in.press(0, B);
  frame();
  EXPECT_FALSE(in.mouse_button(0));
  EXPECT_EQ(in.mouse_position(), A);
}

TEST_F(InputTest, PointerAxesReadThisFramesMovementTimesTheFactor) {
  in.set_mouse({100, 100});
  // This frame sets the starting point. The next one then measures 120 - 100 = 20 and 90 - 100 =
  // -10 from it.
  frame();
  in.set_mouse({120, 90});
  frame();
  EXPECT_FLOAT_EQ(in.get_axis("Mouse X"), 20 * pointer_axis_per_pixel);
  EXPECT_FLOAT_EQ(in.get_axis("Mouse Y"), -10 * pointer_axis_per_pixel);
  frame();
  EXPECT_FLOAT_EQ(in.get_axis("Mouse X"), 0);

  // A finger landing far from the mouse is no swipe; its moves are.
  in.press(0, {900, 900});
  frame();
  EXPECT_FLOAT_EQ(in.get_axis("Mouse X"), 0);
  in.move(0, {890, 930});
  frame();
  EXPECT_FLOAT_EQ(in.get_axis("Mouse X"), -10 * pointer_axis_per_pixel);
  EXPECT_FLOAT_EQ(in.get_axis("Mouse Y"), 30 * pointer_axis_per_pixel);
  in.release(0, {890, 930});
  // Two frames: the first shows the touch as ended, the second has no touch at all, and the
  // pointer must not jump back in either.
  frame();
  frame();
  EXPECT_FLOAT_EQ(in.get_axis("Mouse X"), 0);  // the pointer stays where the finger lifted
}

TEST_F(InputTest, UnknownAxisReadsZeroAndWarnsOnce) {
  // Made before the reads, so that it catches the warning of the first one.
  LogCapture log;
  EXPECT_EQ(in.get_axis("Horizontal"), 0);
  EXPECT_EQ(in.get_axis("Horizontal"), 0);
  EXPECT_EQ(log.count("Horizontal"), 1u);
}

TEST_F(InputTest, AccelerationStartsFlatAndChangesAtTheNextSample) {
  EXPECT_EQ(in.acceleration(), Vec3(0, 0, -1));
  in.set_acceleration({0.5f, -0.5f, -0.7f});
  // The new value waits for a sample, so all code within one frame reads the same acceleration.
  EXPECT_EQ(in.acceleration(), Vec3(0, 0, -1));
  frame();
  EXPECT_EQ(in.acceleration(), Vec3(0.5f, -0.5f, -0.7f));
}

TEST_F(InputTest, ConsumedFlagLastsOneFrame) {
  in.press(2, A);
  frame();
  // Set after the sample, where a reader of the touch would set it. The next sample drops it even
  // though finger 2 is still down.
  in.set_consumed(2, true);
  EXPECT_TRUE(in.is_consumed(2));
  EXPECT_FALSE(in.is_consumed(0));
  frame();
  EXPECT_FALSE(in.is_consumed(2));
}

TEST_F(InputTest, TouchOutOfRangeWarnsAndReadsNoFinger) {
  LogCapture log;
  // No finger is down, so index 0 is already out of range. The returned touch has finger id -1,
  // which no test finger uses.
  EXPECT_EQ(in.get_touch(0).finger_id, -1);
  EXPECT_TRUE(log.contains("get_touch"));
}

TEST_F(InputTest, BehavioursReadTheFrameSampledBeforeTheirUpdate) {
  struct Reader : Behaviour {
    std::vector<std::optional<TouchPhase>> seen;
    void update() override {
      auto& input = engine().service<Input>();
      // Asks for the count first, since reading touch 0 of an empty list would log a warning.
      seen.push_back(input.touch_count() ? std::optional(input.get_touch(0).phase) : std::nullopt);
    }
  };
  auto* r = e.create("reader")->add_component<Reader>();
  // Both events come before the first step. If update ran ahead of the sampling, the first entry
  // would be nullopt and the whole list would shift by a frame.
  in.press(0, A);
  in.release(0, A);
  frame();
  frame();
  frame();
  const std::vector<std::optional<TouchPhase>> expected = {TouchPhase::began, TouchPhase::ended, std::nullopt};
  EXPECT_EQ(r->seen, expected);
}

}  // namespace
}  // namespace engine
