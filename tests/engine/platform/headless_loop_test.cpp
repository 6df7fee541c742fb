// The headless loop: a virtual clock, limits, hooks and quitting.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/platform/app_loop.h"
#include "engine/render/graphics.h"

namespace engine {
namespace {

TEST(HeadlessLoop, RunsOnAVirtualClockUntilALimit) {
  Engine e;
  HeadlessSettings s;
  s.use_gl = false;
  s.fps = 30;
  HeadlessLoop loop(e, s);
  EXPECT_EQ(e.service<Screen>().width, 1080);
  EXPECT_EQ(e.service<Screen>().height, 1920);
  int hooks = 0;
  loop.set_before_frame([&] { ++hooks; });
  // 45 frames at 30 a second make 1.5 seconds of virtual time.
  EXPECT_EQ(loop.run({.max_frames = 45}), 45);
  EXPECT_EQ(hooks, 45);
  EXPECT_NEAR(e.time().time(), 1.5, 1e-4);
  // The limit is a point on the engine's clock, not a length for this run: from 1.5 to 2.0 leaves
  // 15 frames, where two full seconds would take 60.
  EXPECT_EQ(loop.run({.max_seconds = 2.0}), 15);
  EXPECT_NEAR(e.time().time(), 2.0, 1e-4);
}

TEST(HeadlessLoop, EndsWhenTheGameQuits) {
  Engine e;
  HeadlessLoop loop(e, HeadlessSettings{.use_gl = false});
  loop.set_before_frame([&] {
    // The hook runs ahead of its frame, and the frame in which the game quits is still finished
    // and counted: nine before it and this one make ten.
    if (e.time().frame_count() == 9) e.service<Device>().quit();
  });
  EXPECT_EQ(loop.run(), 10);
}

TEST(HeadlessLoop, WithoutGlScreenshotsFailWithAReason) {
  Engine e;
  HeadlessLoop loop(e, HeadlessSettings{.use_gl = false});
  loop.run({.max_frames = 1});
  // Created after the run, so the message it finds comes from the screenshot.
  LogCapture log;
  EXPECT_FALSE(loop.draws_pixels());
  EXPECT_FALSE(loop.take_screenshot("/tmp/never.png"));
  EXPECT_TRUE(log.contains("null renderer"));
}

}  // namespace
}  // namespace engine
