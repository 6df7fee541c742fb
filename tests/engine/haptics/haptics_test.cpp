/*
 * Drives the haptics service through a bare engine and checks what it keeps. A request for a pulse
 * stores its kind, game time and frame, and also calls the current listeners; stepping the engine
 * in between moves the time and frame that later pulses carry.
 */
#include "engine/haptics/haptics.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"

namespace engine {
namespace {

TEST(Haptics, EveryPulseIsRecordedWithItsKindAndGameTime) {
  Engine e;
  Haptics& h = e.service<Haptics>();
  h.vibrate();
  for (int i = 0; i < 5; ++i) e.step(0.1f);
  e.time().set_time_scale(0.5f);
  e.step(0.2f);  // game time moves 0.1
  h.vibrate_strong();
  h.haptic(HapticKind::soft_impact);
  ASSERT_EQ(h.pulses().size(), 3u);
  EXPECT_EQ(h.pulses()[0].kind, HapticKind::vibrate);
  EXPECT_DOUBLE_EQ(h.pulses()[0].time, 0.0);
  EXPECT_EQ(h.pulses()[1].kind, HapticKind::vibrate_strong);
  // Five steps of 0.1 plus 0.2 at half speed give 0.5 + 0.1 = 0.6. The steps are floats, hence the
  // tolerance.
  EXPECT_NEAR(h.pulses()[1].time, 0.6, 1e-6);
  // Frames count steps whatever the time scale: 5 + 1 = 6.
  EXPECT_EQ(h.pulses()[1].frame, 6);
  EXPECT_EQ(h.count(HapticKind::soft_impact), 1u);
  EXPECT_EQ(h.count(HapticKind::heavy_impact), 0u);
  h.clear();
  EXPECT_TRUE(h.pulses().empty());
}

TEST(Haptics, ListenersHearPulsesUntilRemoved) {
  Engine e;
  Haptics& h = e.service<Haptics>();
  std::vector<HapticKind> heard;
  const int token = h.add_listener([&](const HapticPulse& p) { heard.push_back(p.kind); });
  h.haptic(HapticKind::success);
  h.haptic(HapticKind::rigid_impact);
  h.remove_listener(token);
  h.vibrate();
  EXPECT_EQ(heard, (std::vector<HapticKind>{HapticKind::success, HapticKind::rigid_impact}));
  EXPECT_EQ(h.pulses().size(), 3u);
}

TEST(Haptics, AlongRunKeepsOnlyTheLatestPulsesButCountsThemAll) {
  Engine e;
  Haptics& h = e.service<Haptics>();
  // Going well past the limit forces old pulses out many times over.
  const size_t sent = 3 * Haptics::history_limit + 7;
  for (size_t i = 0; i < sent; ++i) {
    h.haptic(i % 2 ? HapticKind::light_impact : HapticKind::heavy_impact);
    e.step(0.01f);
  }
  ASSERT_EQ(h.pulses().size(), Haptics::history_limit);
  EXPECT_EQ(h.pulses().back().frame, (long long)(sent - 1)) << "the newest is kept";
  // Pulse i is sent in frame i, so the kept frames run from sent - history_limit to sent - 1.
  EXPECT_EQ(h.pulses().front().frame, (long long)(sent - Haptics::history_limit)) << "the oldest go first";
  EXPECT_EQ(h.total(), sent);
  EXPECT_EQ(h.count(HapticKind::light_impact) + h.count(HapticKind::heavy_impact), sent);
  // Odd values of i send light_impact, and below sent there are sent / 2 of them, rounded down.
  EXPECT_EQ(h.count(HapticKind::light_impact), sent / 2);
  h.clear();
  EXPECT_EQ(h.total(), 0u);
  EXPECT_EQ(h.count(HapticKind::heavy_impact), 0u);
}

}  // namespace
}  // namespace engine
