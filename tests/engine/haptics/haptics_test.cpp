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
  EXPECT_NEAR(h.pulses()[1].time, 0.6, 1e-6);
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

}  // namespace
}  // namespace engine
