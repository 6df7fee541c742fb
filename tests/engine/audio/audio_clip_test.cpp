/*
 * Checks how a clip derives its length from its samples, and how it answers buffers that don't fit
 * the given rate and channel count.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(AudioClip, LengthComesFromFramesAndRate) {
  // Eight samples in two channels are four frames, which at 4 frames per second last one second.
  auto stereo = AudioClip::from_samples("pop", 4, 2, std::vector<float>(8, 0.5f));
  ASSERT_TRUE(stereo);
  EXPECT_EQ(stereo->frame_count(), 4u);
  EXPECT_DOUBLE_EQ(stereo->length(), 1.0);
  EXPECT_EQ(stereo->name(), "pop");
  EXPECT_NEAR(AudioClip::silent("hum", 0.25)->length(), 0.25, 1e-9);
}

TEST(AudioClip, BadBuffersAreReported) {
  LogCapture log;
  EXPECT_EQ(AudioClip::from_samples("a", 0, 1, {0.f}), nullptr);
  EXPECT_EQ(AudioClip::from_samples("b", 100, 0, {0.f}), nullptr);
  // Three samples in two channels hold one whole frame; the odd sample is dropped, and the trim is
  // logged as well as the two refusals above.
  auto trimmed = AudioClip::from_samples("c", 100, 2, {0.f, 0.f, 0.f});
  ASSERT_TRUE(trimmed);
  EXPECT_EQ(trimmed->frame_count(), 1u);
  EXPECT_EQ(log.count("audio"), 3u);
}

}  // namespace
}  // namespace engine
