// The splash's memory gate and the small screen helpers.
#include "shell/splash.h"

#include "engine/anim/animator.h"
#include "engine/device/device.h"
#include "shell/canvas_setting.h"
#include "shell/deactivate_delay.h"
#include "shell/low_memory_handler.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

// The toys are installed in the constructor, so they are in place before a test body loads a
// scene. start_splash sets the memory figure ahead of the load, so the splash meets the test's
// number from its first moment.
class SplashGate : public ShellRun {
 protected:
  SplashGate() { use_catalogue(stand_in_toys(2)); }
  shell::Splash& start_splash(int memory_mb) {
    h.device().set_system_memory_mb(memory_mb);
    e().load_scene_now("Splash");
    return *h.find_component<shell::Splash>();
  }
};

// 1024 is the largest size still refused. The panel must come up between 0.2 s and 0.3 s after the
// load, which the two short runs bracket.
TEST_F(SplashGate, ADeviceAt1024MegabytesStopsAtTheWarning) {
  shell::Splash& splash = start_splash(1024);
  engine::Object& warning = *splash.warningPanel;
  h.run_seconds(0.2);
  EXPECT_FALSE(warning.active_self());
  h.run_seconds(0.1);
  EXPECT_TRUE(warning.active_self());
  // Two seconds past the splash time, a menu load that was merely late would have shown.
  h.run_seconds(splash.splashtime + 2);
  EXPECT_EQ(scene(), "Splash");
  EXPECT_EQ(shell::Gamemanager::instance, nullptr);
  tap(*e().find("Exit Button"));
  EXPECT_TRUE(h.device().quit_requested());
}

TEST_F(SplashGate, ADeviceAbove1024MegabytesReachesTheMenuAfterTheSplashTime) {
  shell::Splash& splash = start_splash(1025);
  EXPECT_FALSE(engine::Log::enabled());  // the splash switches the log off
  // This wait is meant to time out. With the next one it confines the load to a window from 0.05 s
  // before the splash time to about 0.45 s after it.
  EXPECT_FALSE(h.run_until([&] { return scene() == "MainMenu"; }, splash.splashtime - 0.05));
  EXPECT_TRUE(run_until_scene("MainMenu", 0.5));
  EXPECT_FALSE(e().find("Warning Panel"));
  ASSERT_NE(shell::Gamemanager::instance, nullptr);
  EXPECT_FALSE(gm().home_btn->active_self());
}

TEST_F(SplashGate, TheShineStartsAfterAMomentAndGoesWhenItsAnimationEnds) {
  start_splash(4096);
  engine::Object* shine = e().find("Shine");
  ASSERT_NE(shine, nullptr);
  // The handle turns empty when the object is destroyed, so the last wait can watch for that
  // without touching the raw pointer.
  engine::Handle<engine::Object> handle(shine);
  engine::Animator& anim = *shine->get_component<engine::Animator>();
  h.run_seconds(0.65);
  EXPECT_FALSE(anim.enabled());
  h.run_seconds(0.1);
  EXPECT_TRUE(anim.enabled());
  EXPECT_TRUE(h.run_until([&] { return handle.empty(); }, 2.0));
}

TEST_F(ShellRun, TheLowMemoryNoticeReportsLowersQualityAndUnloads) {
  FakeAnalytics& analytics = install_analytics();
  engine::Object* o = e().create("Handler");
  auto* handler = o->add_component<shell::LowMemoryHandler>();
  h.run_frames(1);
  h.device().raise_low_memory();
  EXPECT_EQ(analytics.count("LowMemoryCallback", ""), 1u);
  EXPECT_EQ(h.device().quality_level(), 0);
  EXPECT_EQ(h.device().unload_unused_assets_count(), 1);
  // The count below must stay at one: a disabled handler no longer reacts to the device's notice.
  handler->set_enabled(false);
  h.device().raise_low_memory();
  EXPECT_EQ(analytics.count("LowMemoryCallback"), 1u);
}

// The ratio is cut to a whole number first: 1920 / 1080 gives 1, so 0.9, where 1.78 would have
// clamped to 1. 1080 / 1920 gives 0, and -0.1 clamps to 0; 2400 / 1080 gives 2, and 1.9 clamps to
// 1.
TEST(CanvasSetting, TheMatchIsTheWholeRatioMinusATenthClamped) {
  struct Case {
    int w, h;
    float match;
  };
  for (const Case& c :
       {Case{1080, 1920, 0.0f}, Case{1000, 1000, 0.9f}, Case{2400, 1080, 1.0f}, Case{1920, 1080, 0.9f}}) {
    SCOPED_TRACE(c.w);
    EXPECT_FLOAT_EQ(shell::canvas_match_for(c.w, c.h), c.match);
  }
}

TEST_F(ShellRun, DeactivateDelayHidesItsObjectAfterRealSeconds) {
  engine::Object* toast = e().create("Toast");
  toast->add_component<shell::DeactivateDelay>()->delay = 2;
  e().time().set_time_scale(0);  // real time: a frozen game still hides it
  h.run_seconds(1.9);
  EXPECT_TRUE(toast->active_self());
  h.run_seconds(0.2);
  EXPECT_FALSE(toast->active_self());
  toast->set_active(true);  // every showing starts the wait again
  h.run_seconds(1.9);
  EXPECT_TRUE(toast->active_self());
  h.run_seconds(0.2);
  EXPECT_FALSE(toast->active_self());
}

}  // namespace
}  // namespace shell_test
