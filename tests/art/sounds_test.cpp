/*
 * Synthesises each of the kit's sounds and measures the raw samples, with no audio device
 * involved. A table pairs a sound's name with its maker and expected length, and the first three
 * tests run the same measurements over it. The remaining tests look at single makers: the chime
 * for pitch and the hum for its loop join. Options go in through SoundOptions, where the seed
 * picks the variant.
 */
#include "art/sounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace art {
namespace {

struct Kind {
  const char* name;
  // A std::function, so that plain functions and the lambda that fixes the hum's frequency and
  // length fit the same column.
  std::function<engine::ClipPtr(const SoundOptions&)> make;
  // Expected length in seconds, compared with a tolerance of about one sample at 44100 Hz.
  double seconds;
};

const Kind kinds[] = {
    {"pop", pop_sound, 0.09},       {"click", click_sound, 0.005}, {"thud", thud_sound, 0.28},
    {"squish", squish_sound, 0.32}, {"crack", crack_sound, 0.22},  {"whoosh", whoosh_sound, 0.45},
    {"chime", chime_sound, 1.2},    {"splash", splash_sound, 0.6}, {"zap", zap_sound, 0.28},
    {"hum", [](const SoundOptions& o) { return hum_loop(110, 1, o); }, 1.0},
};

TEST(Sounds, EveryKindIsShortSoftCleanAndCentred) {
  for (const Kind& k : kinds)
    for (uint32_t seed : {0u, 7u}) {
      // Names the sound and the seed in a failure message, as the assertions below are shared by
      // the whole table.
      SCOPED_TRACE(testing::Message() << k.name << " seed " << seed);
      SoundOptions o;
      o.seed = seed;
      const engine::ClipPtr c = k.make(o);
      ASSERT_TRUE(c);
      EXPECT_EQ(c->name(), k.name);
      EXPECT_EQ(c->sample_rate(), 44100);
      EXPECT_EQ(c->channels(), 1);
      EXPECT_NEAR(c->length(), k.seconds, 1.0 / 44100 + 1e-9);
      double sum = 0, energy = 0;
      float peak = 0;
      for (float x : c->samples()) {
        ASSERT_TRUE(std::isfinite(x));
        sum += x;
        energy += double(x) * x;
        peak = std::max(peak, std::abs(x));
      }
      EXPECT_LE(peak, 0.9f);
      EXPECT_NEAR(peak, 0.8f, 1e-4f);  // brought to the asked volume
      // The mean sample value. An offset would not be heard as a tone, but it shifts the waveform
      // off centre and can click at the start and end.
      EXPECT_LT(std::abs(sum / double(c->frame_count())), 1e-4);  // no DC offset
      EXPECT_GT(energy, 0.0);
    }
}

TEST(Sounds, OneShotsStartAndEndQuietly) {
  for (const Kind& k : kinds) {
    // The hum is made to loop, so its ends have to meet each other and need not be near silence.
    if (std::string(k.name) == "hum") continue;
    SCOPED_TRACE(k.name);
    // The clip is held in a local so that s stays valid even if samples() returns a reference into
    // it.
    const engine::ClipPtr clip = k.make({});
    const auto& s = clip->samples();
    EXPECT_LT(std::abs(s.front()), 0.02f);
    EXPECT_LT(std::abs(s.back()), 0.02f);
  }
}

TEST(Sounds, SeedsVaryAndRepeat) {
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.name);
    SoundOptions a, b;
    a.seed = 1;
    b.seed = 2;
    // Exact equality of all samples: one seed has to give the same sound on each call, not merely
    // a similar one.
    EXPECT_EQ(k.make(a)->samples(), k.make(a)->samples());
    EXPECT_NE(k.make(a)->samples(), k.make(b)->samples());
  }
  const auto pops = variations(pop_sound, 4);
  ASSERT_EQ(pops.size(), 4u);
  EXPECT_NE(pops[0]->samples(), pops[1]->samples());
}

TEST(Sounds, PitchOptionRaisesTheTone) {
  // Count zero crossings of a chime: an octave up doubles them.
  auto crossings = [](const engine::ClipPtr& c) {
    int n = 0;
    const auto& s = c->samples();
    // Adds one when neighbouring samples lie on different sides of zero, with zero itself counted
    // as positive. For 0.1, -0.2, -0.1, 0.3 the result is 2. Only the first half of the clip is
    // scanned.
    for (size_t i = 1; i < s.size() / 2; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
  };
  SoundOptions low, high;
  // Variation is switched off in both, leaving pitch as the only option that differs.
  low.variation = high.variation = 0;
  high.pitch = 2;
  const double ratio = double(crossings(chime_sound(high))) / crossings(chime_sound(low));
  EXPECT_NEAR(ratio, 2.0, 0.1);
}

TEST(Sounds, HumLoopJoinsWithoutASeam) {
  // At 97.3 Hz one second holds 97.3 cycles, not a whole number, so a plain sine cut at that
  // length would jump where it repeats.
  for (const float seconds : {1.0f, 0.37f}) {
    SCOPED_TRACE(seconds);
    SoundOptions o;
    o.seed = 3;
    const engine::ClipPtr hum = hum_loop(97.3f, seconds, o);
    const auto& s = hum->samples();
    float largest_step = 0;
    for (size_t i = 1; i < s.size(); ++i) largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
    // The step from the last sample back to the first is an ordinary one...
    EXPECT_LE(std::abs(s.front() - s.back()), largest_step);
    // ...and the waveform's slope carries on through it.
    const float slope_in = s.back() - s[s.size() - 2], slope_out = s[1] - s.front();
    // The step across the join should be the average of the steps on either side of it. With 0.010
    // before and 0.012 after, it should be about 0.011, give or take a twentieth of the largest
    // step in the clip.
    const float seam = s.front() - s.back();
    EXPECT_NEAR(seam, (slope_in + slope_out) * 0.5f, largest_step * 0.05f);
  }
}

}  // namespace
}  // namespace art
