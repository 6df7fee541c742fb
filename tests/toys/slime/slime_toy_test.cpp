// The slime toy's scene on the virtual clock: the squeeze and its swell,
// every way a held slime is let go, the spin by the finger and the automatic
// turn, and the colours with their rewarded unlocks.
#include "toys/slime/slime_toy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ads/ad_caller.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/testing/harness.h"
#include "engine/ui/ui_image.h"
#include "tests/shell/facade_fakes.h"
#include "tests/toys/common/toy_fixture.h"
#include "toys/slime/slime_toy_scene.h"

namespace toys::test {
namespace {

using engine::Vec2;
using engine::Vec3;

class SlimeToy : public ToyFixture {
 public:  // the table of ways to let go reaches in
  using ToyFixture::facades;
  using ToyFixture::h;
  void load() {
    h.load(std::string(kSlimeToyScene), build_slime_toy);
    h.run_frames(1);
    c = h.find_component<SlimeWireController>();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->_rotate_blendShape.size(), 32u);
  }

  [[nodiscard]] engine::PrefStore& prefs() { return h.engine().service<engine::Prefs>().game(); }
  [[nodiscard]] engine::Camera& cam() { return *engine::Camera::main(h.engine()); }
  [[nodiscard]] Vec2 on_screen(Vec3 world) { return Vec2(cam().world_to_screen(world)); }
  // The part facing the camera most squarely.
  [[nodiscard]] kit::Rotate_Blend* front_part() {
    kit::Rotate_Blend* best = nullptr;
    float nearest = 1e9f;
    for (const auto& p : c->_rotate_blendShape)
      if (const float z = middle_of(*p).z; z < nearest) {
        nearest = z;
        best = p.get();
      }
    return best;
  }
  // The middle of a part's goo in the world: its mesh's first vertex.
  [[nodiscard]] Vec3 middle_of(const kit::Rotate_Blend& p) {
    return p.transform().transform_point(p.s_rend->shared_mesh->positions[0]);
  }
  [[nodiscard]] Vec2 spot_on(const kit::Rotate_Blend& p) { return on_screen(middle_of(p)); }
  [[nodiscard]] Vec2 beside_the_ball() { return on_screen(c->Rotater_obj->transform().position() + Vec3(3.6f, 0, 0)); }
  [[nodiscard]] int swelling() {
    int n = 0;
    for (const auto& p : c->_rotate_blendShape) n += p->isBlend;
    return n;
  }
  [[nodiscard]] float most_swell() {
    float most = 0;
    for (const auto& p : c->_rotate_blendShape) most = std::max(most, p->s_rend->blend_shape_weight(0));
    return most;
  }
  [[nodiscard]] float least_swell(const kit::Rotate_Blend* except) {
    float least = 1e9f;
    for (const auto& p : c->_rotate_blendShape)
      if (p.get() != except) least = std::min(least, p->s_rend->blend_shape_weight(0));
    return least;
  }
  [[nodiscard]] engine::Quat turn() { return c->Rotater_obj->transform().rotation(); }
  [[nodiscard]] static float degrees_between(engine::Quat a, engine::Quat b) {
    return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
  }
  // Down on the front part and held until the swell is full.
  kit::Rotate_Blend* squeeze() {
    kit::Rotate_Blend* p = front_part();
    h.touch_down(0, spot_on(*p));
    h.run_seconds(0.15);
    return p;
  }
  [[nodiscard]] engine::Object* badge(int i) {
    return &c->btn_transform->transform().child(size_t(i))->object().transform().child(0)->object();
  }

  SlimeWireController* c = nullptr;
};

TEST_F(SlimeToy, APressSquelchesAndSwellsEveryPartButThePressedOneUntilTheLift) {
  load();
  kit::Rotate_Blend* pressed = squeeze();
  EXPECT_TRUE(c->isblend);
  EXPECT_EQ(c->startObj->name(), pressed->object().name());
  EXPECT_EQ(swelling(), 31);
  EXPECT_FALSE(pressed->isBlend);
  EXPECT_EQ(h.audio().play_count("slime_squelch"), 1u);
  // A full swell (37.8 at 650 a second) takes under a tenth of a second and holds there.
  EXPECT_FLOAT_EQ(least_swell(pressed), kit::Rotate_Blend::kMaxWeight);
  EXPECT_FLOAT_EQ(pressed->s_rend->blend_shape_weight(0), 0);
  h.run_seconds(1);
  EXPECT_EQ(h.audio().play_count("slime_squelch"), 1u) << "one squelch a press";

  h.touch_up(0, spot_on(*pressed));
  h.run_frames(2);
  EXPECT_FALSE(c->isblend);
  EXPECT_EQ(swelling(), 0);
  h.run_seconds(0.15);  // 37.8 at 350 a second
  EXPECT_EQ(most_swell(), 0);
}

// Every way a held slime can be let go: the parts sink back and the next press squeezes again.
TEST_F(SlimeToy, TheSwellFallsBackOnALiftACanceledTouchOrAnInputBlock) {
  struct Case {
    const char* name;
    std::function<void(SlimeToy&, Vec2)> let_go;
    std::function<void(SlimeToy&)> after;
  };
  const Case cases[] = {
      {"lift", [](SlimeToy& t, Vec2 at) { t.h.touch_up(0, at); }, [](SlimeToy&) {}},
      {"canceled touch", [](SlimeToy& t, Vec2) { t.h.input().cancel(0); }, [](SlimeToy&) {}},
      {"input block", [](SlimeToy& t, Vec2) { t.facades.install_ad_caller().isAdPanelOPen = true; },
       [](SlimeToy&) { ads::AdCaller::_inst->isAdPanelOPen = false; }},
  };
  load();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    kit::Rotate_Blend* pressed = squeeze();
    ASSERT_EQ(swelling(), 31);
    k.let_go(*this, spot_on(*pressed));
    h.run_seconds(0.2);
    EXPECT_FALSE(c->isblend);
    EXPECT_FALSE(c->isRotate);
    EXPECT_EQ(most_swell(), 0);
    k.after(*this);
    h.touch_up(0, spot_on(*pressed));
    h.run_frames(2);
  }
}

TEST_F(SlimeToy, SlidingOffTheSlimeSpinsItWithTheFingerAndBackOntoItStopsTheSpin) {
  load();
  kit::Rotate_Blend* pressed = squeeze();
  const Vec2 from = spot_on(*pressed);
  const size_t pulses = h.haptics().count(engine::HapticKind::vibrate);
  h.touch_move(0, from + Vec2(4, 0));
  h.run_frames(1);
  EXPECT_EQ(h.haptics().count(engine::HapticKind::vibrate), pulses + 1) << "a slide over a part buzzes";

  const engine::Quat before = turn();
  const Vec2 off = beside_the_ball();
  for (int i = 1; i <= 10; ++i) {
    h.touch_move(0, from + (off - from) * (float(i) / 10));
    h.run_frames(1);
  }
  EXPECT_FALSE(c->isblend);
  EXPECT_TRUE(c->isRotate);
  h.run_seconds(0.2);
  EXPECT_EQ(most_swell(), 0) << "the spin lets go of the squeeze";
  for (int i = 1; i <= 10; ++i) {
    h.touch_move(0, off + Vec2(0, 12.0f * float(i)));
    h.run_frames(1);
  }
  EXPECT_GT(degrees_between(before, turn()), 20);
  // A rightward slide turns the ball's front to the right: the middle of the pressed part moved right.
  EXPECT_GT(spot_on(*pressed).x, from.x);

  // Back onto the slime: the spin stops and the squeeze does not come back.
  h.touch_move(0, on_screen(c->Rotater_obj->transform().position()));
  h.run_frames(1);
  EXPECT_FALSE(c->isRotate);
  EXPECT_FALSE(c->isblend);
  const engine::Quat held = turn();
  h.touch_move(0, on_screen(c->Rotater_obj->transform().position()) + Vec2(30, 0));
  h.run_frames(1);
  EXPECT_LT(degrees_between(held, turn()), 0.01f);
  h.touch_up(0, on_screen(c->Rotater_obj->transform().position()));
  h.run_frames(1);
}

TEST_F(SlimeToy, TheSpinButtonTurnsTheBallAVisibleThirtyDegreesASecondAtAnyFrameRate) {
  load();
  const engine::Quat still = turn();
  h.run_seconds(1);
  EXPECT_LT(degrees_between(still, turn()), 0.01f) << "off at first";
  c->StartRot();
  EXPECT_EQ(prefs().get_int(kRotaterKey), 1);
  for (float fps : {60.0f, 30.0f}) {
    SCOPED_TRACE(fps);
    h.set_fps(fps);
    const engine::Quat from = turn();
    h.run_seconds(2);
    EXPECT_NEAR(degrees_between(from, turn()), 60, 1.5f);
  }
  c->StartRot();
  EXPECT_EQ(prefs().get_int(kRotaterKey), 0);
  const engine::Quat stopped = turn();
  h.run_seconds(1);
  EXPECT_LT(degrees_between(stopped, turn()), 0.01f);
}

TEST_F(SlimeToy, ColoursZeroToTwoAreFreeAndALockedOneComesWithTheRewardedAd) {
  shell_test::FakeAds& ads = facades.install_ads();
  load();
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(prefs().get_int("color" + std::to_string(i)), i < 3 ? 1 : 0) << i;
    EXPECT_EQ(badge(i)->active_self(), i >= 3) << i;
    EXPECT_EQ(c->btn_transform->transform().child(size_t(i))->object().get_component<engine::UiImage>()->color,
              c->_colors[size_t(i)]);
  }
  EXPECT_EQ(c->_m->color, c->_colors[0]);

  c->PopItsSelection(2);
  EXPECT_EQ(c->_m->color, c->_colors[2]);
  c->PopItsSelection(5);
  EXPECT_EQ(ads.requests, 1);
  EXPECT_EQ(c->_m->color, c->_colors[2]) << "locked: unchanged until the reward";
  c->PopItsSelection(5);
  EXPECT_EQ(ads.requests, 1) << "the colour asked for last is not asked for again";
  ads.grant();
  EXPECT_EQ(prefs().get_int("color5"), 1);
  EXPECT_FALSE(badge(5)->active_self());
  EXPECT_EQ(c->_m->color, c->_colors[5]);
  EXPECT_EQ(c->shownIndex(), 5);
  ads.grant();  // a second reward for it changes nothing
  EXPECT_EQ(prefs().get_int("color6"), 0);

  // A declined ad leaves the colour locked and the slime as it was.
  c->PopItsSelection(6);
  ads.decline();
  EXPECT_EQ(prefs().get_int("color6"), 0);
  EXPECT_TRUE(badge(6)->active_self());
  EXPECT_EQ(c->_m->color, c->_colors[5]);
}

TEST_F(SlimeToy, SquelchAndBuzzFollowTheirSwitches) {
  load();
  prefs().set_int("Sound", 1);
  prefs().set_int("Vibration", 1);
  kit::Rotate_Blend* pressed = squeeze();
  h.touch_move(0, spot_on(*pressed) + Vec2(4, 0));
  h.run_frames(1);
  EXPECT_EQ(h.audio().play_count("slime_squelch"), 0u);
  EXPECT_EQ(h.haptics().count(engine::HapticKind::vibrate), 0u);
  EXPECT_EQ(swelling(), 31) << "a silent squeeze still swells";
  h.touch_up(0, spot_on(*pressed));
  h.run_frames(1);
}

}  // namespace
}  // namespace toys::test
