// SDL events reach the engine as fingers, mouse, back and focus.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/platform/event_feed.h"

namespace engine {
namespace {

// Hands made-up SDL events to the feed, then runs a frame so that Input takes them up; touches are
// read after frame(), not straight after an event. The engine is declared first because the other
// two members are built from it.
struct EventFeedTest : ::testing::Test {
  Engine e;
  EventFeed feed{e};
  Input& input = e.service<Input>();
  // The window is half the reference size with no bars, so a window point doubles and y is
  // flipped: (270, 240) becomes (540, 1920 - 480) = (540, 1440).
  void SetUp() override { feed.set_letterbox(Letterbox::fit(540, 960, 1080, 1920)); }
  void mouse_button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event ev{};
    ev.type = type;
    ev.button.button = button;
    ev.button.x = x, ev.button.y = y;
    feed.handle(ev);
  }
  // SDL gives finger positions as fractions of the window from its top left, unlike the pixels of
  // the mouse.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event ev{};
    ev.type = type;
    ev.tfinger.fingerId = id;
    ev.tfinger.x = x, ev.tfinger.y = y;
    feed.handle(ev);
  }
  void mouse_motion(int x, int y) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = x, ev.motion.y = y;
    feed.handle(ev);
  }
  void frame() { e.step(1.0f / 60); }
  // This frame's touch of a finger; a canceled blank when it is not there.
  [[nodiscard]] Touch touch(int finger_id) const {
    for (const Touch& t : input.touches())
      if (t.finger_id == finger_id) return t;
    return {};
  }
};

TEST_F(EventFeedTest, TheMouseIsFingerZeroInReferencePixels) {
  mouse_button(SDL_MOUSEBUTTONDOWN, 270, 240);  // window top-left origin, half size
  frame();
  ASSERT_EQ(input.touch_count(), 1);
  const Touch& t = input.get_touch(0);
  EXPECT_EQ(t.finger_id, 0);
  EXPECT_EQ(t.phase, TouchPhase::began);
  EXPECT_FLOAT_EQ(t.position.x, 540);
  EXPECT_FLOAT_EQ(t.position.y, 1440);
  EXPECT_TRUE(input.mouse_button_down(0));
  mouse_button(SDL_MOUSEBUTTONUP, 270, 240);
  frame();
  EXPECT_EQ(input.get_touch(0).phase, TouchPhase::ended);
}

TEST_F(EventFeedTest, TouchesBecomeFingersFromOneUpAndIdsAreReused) {
  finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
  // 0.75 of 540 is 405 window pixels, or 810 on the screen; 0.25 of 960 is 240, which gives 1920 -
  // 480 = 1440.
  finger(SDL_FINGERDOWN, 91, 0.75f, 0.25f);
  frame();
  ASSERT_EQ(input.touch_count(), 2);
  EXPECT_EQ(input.get_touch(0).finger_id, 1);
  EXPECT_EQ(input.get_touch(1).finger_id, 2);
  EXPECT_FLOAT_EQ(input.get_touch(1).position.x, 810);
  EXPECT_FLOAT_EQ(input.get_touch(1).position.y, 1440);
  finger(SDL_FINGERUP, 77, 0.25f, 0.5f);
  // The first frame reports the finger as ended, the second drops it and frees its number.
  frame();
  frame();
  finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
  frame();
  ASSERT_EQ(input.touch_count(), 2);
  // The newcomer is second in the list although its number is lower than that of the finger still
  // down: place in the list and finger id are separate things.
  EXPECT_EQ(input.get_touch(1).finger_id, 1);  // the freed id comes back
}

TEST_F(EventFeedTest, TheRightButtonPinsASecondFingerWhileTheLeftOneDrags) {
  // The pin lands at (100 * 2, 1920 - 960) = (200, 960) and takes number 1, since 0 belongs to the
  // left button.
  mouse_button(SDL_MOUSEBUTTONDOWN, 100, 480, SDL_BUTTON_RIGHT);
  frame();
  mouse_motion(400, 240);
  mouse_button(SDL_MOUSEBUTTONDOWN, 400, 240);
  frame();
  mouse_motion(300, 240);
  frame();
  ASSERT_EQ(input.touch_count(), 2);
  const Touch pinned = touch(1);
  EXPECT_EQ(pinned.phase, TouchPhase::stationary) << "the pin stays where it was pressed";
  EXPECT_EQ(pinned.position, Vec2(200, 960));
  EXPECT_EQ(touch(0).phase, TouchPhase::moved);
  EXPECT_EQ(touch(0).position, Vec2(600, 1440));

  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);  // a touch screen's finger takes the next free number
  // Released far from the pin: the pointer's own place would be (40, 1880).
  mouse_button(SDL_MOUSEBUTTONUP, 20, 20, SDL_BUTTON_RIGHT);
  frame();
  EXPECT_EQ(touch(2).phase, TouchPhase::began);
  EXPECT_EQ(touch(1).phase, TouchPhase::ended);
  EXPECT_EQ(touch(1).position, Vec2(200, 960)) << "lifted where it was pinned, not at the pointer";
  EXPECT_TRUE(is_down(touch(0).phase));

  // Lets the ended touch drop out, so that number 1 is free for the next press.
  frame();
  mouse_button(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT);  // pins again, under the freed number
  frame();
  EXPECT_EQ(touch(1).phase, TouchPhase::began);
  EXPECT_EQ(touch(1).position, Vec2(100, 1820));
  SDL_Event win{};
  win.type = SDL_WINDOWEVENT;
  win.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  feed.handle(win);
  frame();
  EXPECT_EQ(touch(1).phase, TouchPhase::canceled) << "losing the window takes the pin away too";
  mouse_button(SDL_MOUSEBUTTONUP, 50, 50, SDL_BUTTON_RIGHT);  // the late release finds nothing to lift
  frame();
  frame();
  // The id of the blank that touch() returns, so no finger 1 is left.
  EXPECT_EQ(touch(1).finger_id, -1);
}

TEST_F(EventFeedTest, EscapeIsBackAndFocusReachesTheDevice) {
  int backs = 0;
  feed.hooks.back = [&] { ++backs; };
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
  feed.handle(key);
  // The event is otherwise the same, so the repeat flag alone must hold back the second call.
  key.key.repeat = 1;  // held keys repeat: one back only
  feed.handle(key);
  EXPECT_EQ(backs, 1);

  mouse_button(SDL_MOUSEBUTTONDOWN, 10, 10);
  SDL_Event win{};
  win.type = SDL_WINDOWEVENT;
  win.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  feed.handle(win);
  EXPECT_FALSE(e.service<Device>().focused());
  // Press and focus loss came before the same frame, so this one shows the finger as began and the
  // next as canceled.
  frame();  // the press lands first: a finger changes state once per frame
  frame();
  ASSERT_EQ(input.touch_count(), 1);
  EXPECT_EQ(input.get_touch(0).phase, TouchPhase::canceled) << "a finger held when focus goes is taken away";
  // Losing focus and being minimized are told apart: the first clears focused, this one sets
  // paused, and restoring clears it.
  win.window.event = SDL_WINDOWEVENT_MINIMIZED;
  feed.handle(win);
  EXPECT_TRUE(e.service<Device>().paused());
  win.window.event = SDL_WINDOWEVENT_RESTORED;
  feed.handle(win);
  EXPECT_FALSE(e.service<Device>().paused());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Quitting is told through the return value, for the caller to act on.
  EXPECT_EQ(feed.handle(quit), EventFeed::Result::quit);
}

}  // namespace
}  // namespace engine
