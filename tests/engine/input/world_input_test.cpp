// The world's view of input: claimed fingers stay out of it for their whole
// life, a finger claimed after the world saw it reads as lifted once, a
// canceled touch reads as ended, and the mouse that follows touches follows
// only the world's own.
#include "engine/input/world_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace engine {
namespace world_view_test {

constexpr float dt = 1.0f / 60.0f;
const Vec2 A{100, 200};
const Vec2 B{300, 240};

using Feed = std::function<void(Input&)>;

struct WorldCase {
  std::string name;
  std::vector<Feed> fed;    // before each frame
  std::vector<bool> claim;  // finger 0 claimed in that frame, after the sample (where the UI claims)
  std::vector<std::optional<TouchPhase>> seen;  // finger 0 in the world's view
  std::string mouse;                            // button 0 in the world's view per frame: d down, h held, u up, - none
};

TEST(WorldInputView, ClaimsCancelsAndTheMouseFrameByFrame) {
  using P = TouchPhase;
  const auto none = std::nullopt;
  auto nothing = [](Input&) {};
  auto press = [](Input& i) { i.press(0, A); };
  auto slide = [](Input& i) { i.move(0, B); };
  auto lift = [](Input& i) { i.release(0, B); };
  const std::vector<WorldCase> cases = {
      {"unclaimed, the world sees what the input sees",
       {press, slide, lift, nothing},
       {false, false, false, false},
       {P::began, P::moved, P::ended, none},
       "dhu-"},
      {"claimed as it lands: never seen, sliding on or lifting",
       {press, slide, lift, nothing},
       {true, false, false, false},
       {none, none, none, none},
       "----"},
      {"claimed later: it lifts for the world once, then stays out",
       {press, slide, nothing, lift, nothing},
       {false, true, false, false, false},
       {P::began, P::ended, none, none, none},
       "du---"},
      {"canceled: read as a lift",
       {press, [](Input& i) { i.cancel(0); }, nothing},
       {false, false, false},
       {P::began, P::ended, none},
       "du-"},
      {"the claim ends with the finger: the same finger landing again is seen",
       {press, lift, nothing, press, lift},
       {true, false, false, false, false},
       {none, none, none, P::began, P::ended},
       "---du"},
  };
  for (const WorldCase& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    Input& in = e.service<Input>();
    size_t frame = 0;
    e.add_stage(
        Stage::input,
        [&] {
          if (c.claim[frame]) in.claim(0);
        },
        -50);
    for (; frame < c.fed.size(); ++frame) {
      c.fed[frame](in);
      e.step(dt);
      const WorldInput& w = in.world();
      std::optional<TouchPhase> got;
      for (const Touch& t : w.touches())
        if (t.finger_id == 0) got = t.phase;
      EXPECT_EQ(got, c.seen[frame]) << "frame " << frame + 1;
      const char mouse = w.mouse_button_down(0) ? 'd' : w.mouse_button_up(0) ? 'u' : w.mouse_button(0) ? 'h' : '-';
      EXPECT_EQ(mouse, c.mouse[frame]) << "frame " << frame + 1;
    }
  }
}

// The world's mouse moves with the world's fingers only: one on the UI leaves it where it was.
TEST(WorldInputView, AFingerOnTheUiNeitherPressesNorMovesTheWorldsMouse) {
  Engine e;
  Input& in = e.service<Input>();
  in.press(0, A);
  e.step(dt);
  in.release(0, A);
  e.step(dt);
  e.step(dt);
  in.press(1, B);
  e.step(dt);
  in.claim(1);
  EXPECT_TRUE(in.mouse_button(0)) << "the input's own mouse follows every finger";
  EXPECT_FALSE(in.world().mouse_button(0));
  EXPECT_FALSE(in.world().mouse_button_down(0));
  EXPECT_EQ(in.world().mouse_position(), A);
  EXPECT_EQ(in.world().touch_count(), 0);
}

}  // namespace world_view_test
}  // namespace engine
