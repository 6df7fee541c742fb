/*
 * Plays small generated clips in an engine stepped by hand and reads back from the target texture
 * which frame is showing. The clip writes its frame number into the red channel and shown() turns
 * that back into a number, so a test covers the path from clock to pixels. The first step after
 * play() on an unprepared player goes into preparing and shows frame 0. With the clips at 10
 * frames a second and steps of 0.1 s, n steps therefore end on frame n - 1, before any looping.
 */
#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Frame i paints the picture with red = i / 255, so the texture tells which frame it holds.
VideoClipPtr counting_clip(int frames, float fps) {
  // Red tops out at 255, so frame numbers above that could not be told apart.
  return VideoClip::procedural("count", 4, 2, frames, fps,
                               [](int i, Image& img) { img.clear(Color(float(i) / 255.0f, 0.5f, 0, 1)); });
}

class VideoTest : public ::testing::Test {
 protected:
  VideoPlayer* make_player(VideoClipPtr clip, bool loop = true) {
    auto* vp = e.create("screen")->add_component<VideoPlayer>();
    vp->loop = loop;
    vp->set_target(target);
    vp->set_clip(std::move(clip));
    return vp;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.step(0.1f);
  }
  // Adding 0.5 rounds to the nearest number; plain truncation could turn a stored 3 into 2.
  [[nodiscard]] int shown() const { return int(target->get_pixel(1, 1).r * 255.0f + 0.5f); }

  // Declared before the engine, so it is capturing while the engine is built and torn down.
  LogCapture log;
  Engine e;
  // Starts at 1 x 1, so a width of 4 later on proves that the player resized it.
  TexturePtr target = Texture::make(Image(1, 1), "raw");
};

TEST_F(VideoTest, FramesAdvanceWithGameTimeAfterOneFrameOfPreparing) {
  VideoPlayer* vp = make_player(counting_clip(10, 10));
  int prepared = 0;
  vp->prepare_completed = [&](VideoPlayer& p) {
    ++prepared;
    EXPECT_TRUE(p.is_prepared());
  };
  vp->play();
  frames(1);
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(target->width(), 4);  // the target takes the clip's size
  EXPECT_EQ(shown(), 0);
  const uint64_t version = target->version();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    frames(1);
    seen.push_back(shown());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(vp->frame(), 4);
  EXPECT_GT(target->version(), version);  // each new frame is uploaded
  e.time().set_time_scale(0.5f);
  // At half speed four steps advance 0.2 s, two frames: 4 becomes 6.
  frames(4);
  EXPECT_EQ(vp->frame(), 6);
  EXPECT_EQ(prepared, 1);
}

TEST_F(VideoTest, LoopPointCallbackOncePerLoopAndTheClipWraps) {
  VideoPlayer* vp = make_player(counting_clip(5, 10));  // 0.5 s
  std::vector<long long> loops;
  vp->loop_point_reached = [&](VideoPlayer&) { loops.push_back(e.time().frame_count()); };
  vp->play();
  frames(1 + 12);
  // One step prepares and each pass takes five, so the ends fall on steps 6 and 11. Twelve playing
  // steps leave 12 - 10 = 2, the frame shown.
  EXPECT_EQ(loops, (std::vector<long long>{6, 11}));
  EXPECT_TRUE(vp->is_playing());
  EXPECT_EQ(shown(), 2);
}

TEST_F(VideoTest, WithoutLoopItStopsOnTheLastFrame) {
  VideoPlayer* vp = make_player(counting_clip(5, 10), false);
  int ends = 0;
  vp->loop_point_reached = [&](VideoPlayer&) { ++ends; };
  vp->play();
  frames(20);
  // The clip is over long before the 20 steps are, yet its end is reported once.
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(vp->is_playing());
  EXPECT_EQ(shown(), 4);
}

TEST_F(VideoTest, PauseHoldsStopRewindsAndDisablingStops) {
  VideoPlayer* vp = make_player(counting_clip(10, 10));
  vp->play();
  frames(4);
  vp->pause();
  frames(3);
  EXPECT_EQ(vp->frame(), 3);
  EXPECT_TRUE(vp->is_paused());
  vp->play();
  frames(1);
  // Resuming needs no new preparing step, so a single step moves from frame 3 to 4.
  EXPECT_EQ(shown(), 4);
  vp->set_frame(8);
  // set_frame() updates the texture at once, without a step.
  EXPECT_EQ(shown(), 8);
  vp->stop();
  EXPECT_EQ(vp->time(), 0);
  // Stopping also drops the preparation, so the next play() spends a step on it again.
  EXPECT_FALSE(vp->is_prepared());

  vp->play();
  frames(3);
  vp->object().set_active(false);
  EXPECT_FALSE(vp->is_playing());
  vp->object().set_active(true);  // play on awake: from the top again
  frames(2);
  EXPECT_EQ(vp->frame(), 1);
}

TEST_F(VideoTest, PictureClipsAndBadClips) {
  std::vector<Image> pics;
  for (int i = 0; i < 3; ++i) pics.emplace_back(2, 2, Color(float(i * 10) / 255.0f, 0, 0, 1));
  VideoPlayer* vp = make_player(VideoClip::from_images("pics", std::move(pics), 10));
  vp->play();
  frames(3);
  // The pictures carry red 0, 10 and 20, and the third step shows the last one.
  EXPECT_EQ(shown(), 20);

  // A width of zero yields no clip at all, as do pictures of unequal size below.
  EXPECT_EQ(VideoClip::procedural("bad", 0, 4, 3, 10, [](int, Image&) {}), nullptr);
  std::vector<Image> mixed;
  mixed.emplace_back(2, 2);
  mixed.emplace_back(3, 2);
  EXPECT_EQ(VideoClip::from_images("mixed", std::move(mixed), 10), nullptr);
  EXPECT_TRUE(log.contains("different sizes"));
}

TEST_F(VideoTest, WithoutATargetThePlayerMakesOne) {
  auto* vp = e.create("screen")->add_component<VideoPlayer>();
  vp->set_clip(counting_clip(3, 10));
  vp->play();
  frames(1);
  ASSERT_TRUE(vp->target());
  EXPECT_EQ(vp->target()->width(), 4);
}

}  // namespace
}  // namespace engine
