/*
 * Feeds the mixer hand-made snapshots and examines the samples it renders, without an engine or a
 * device. The tests play the model's part: they call update() with the voices that should sound
 * and their playheads, then render() some frames, often in turns. Between updates the mixer moves
 * its own playheads, so several tests give it stale, drifting or missing voices and check that the
 * sound neither jumps nor restarts. The clips have simple shapes so that the output can be
 * calculated: a ramp shows the position, a constant level shows the gain, and a sinusoid shows any
 * break.
 */
#include "engine/audio_out/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

constexpr int rate = 44100;

// The value grows in step with the frame number, so a rendered sample tells which clip frame it
// came from. Frame i holds top * i / frames, and the last one stays just below top.
ClipPtr ramp_clip(int frames, int clip_rate = rate, float top = 0.5f) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) s[size_t(i)] = top * float(i) / float(frames);
  return AudioClip::from_samples("ramp", clip_rate, 1, std::move(s));
}

ClipPtr level_clip(float value, int frames = rate) {
  return AudioClip::from_samples("level", rate, 1, std::vector<float>(size_t(frames), value));
}

// A sinusoid of exactly `periods` cycles, so it loops without a seam; it starts
// at its crest so a seam that went through 0 would show.
ClipPtr sine_clip(int frames, int periods, float amp) {
  std::vector<float> s(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i)
    s[size_t(i)] = amp * float(std::cos(2 * std::numbers::pi * periods * i / frames));
  return AudioClip::from_samples("sine", rate, 1, std::move(s));
}

MixVoice voice(ClipPtr clip, uint64_t key, double playhead = 0, bool one_shot = false, bool loop = false) {
  MixVoice v;
  v.clip = std::move(clip);
  v.key = key;
  v.playhead = playhead;
  v.one_shot = one_shot;
  v.loop = loop;
  return v;
}

// Collects successive renders into one recording, so frame numbers in the tests count from the
// first render, not from the latest.
struct Listen {
  std::vector<float> out;  // interleaved stereo
  void render(Mixer& m, size_t frames) {
    // The old size is kept because resize may move the buffer; the write position is worked out
    // from it afterwards.
    const size_t at = out.size();
    out.resize(at + 2 * frames);
    m.render(out.data() + at, frames);
  }
  [[nodiscard]] float left(size_t frame) const { return out[2 * frame]; }
  // Looks at both channels of the frames from `from` up to but not including `to`, and gives 0 for
  // an empty range.
  [[nodiscard]] float peak(size_t from, size_t to) const {
    float p = 0;
    for (size_t i = 2 * from; i < 2 * to; ++i) p = std::max(p, std::abs(out[i]));
    return p;
  }
  [[nodiscard]] size_t frames() const { return out.size() / 2; }
};

class MixerTest : public ::testing::Test {
 protected:
  Mixer mixer;
  const float headroom = mixer.settings().headroom;
  // The conversion to size_t cuts off a fraction, so one frame is added to cover the whole fade.
  // The mixer is declared first because this and the headroom are read from it.
  const size_t fade = size_t(mixer.settings().fade_seconds * rate) + 1;
  Listen listen;
};

TEST_F(MixerTest, GlobalPauseFallsSilentAndResumesAtTheSamePlace) {
  const ClipPtr clip = ramp_clip(rate * 2);
  MixSnapshot s{{voice(clip, 1)}, false};
  mixer.update(s);
  listen.render(mixer, 1000);
  s.paused = true;
  mixer.update(s);
  // Twice the fade length makes sure that the voice has faded out before its held position is
  // read.
  listen.render(mixer, 2 * fade);
  const double held = mixer.playhead_of(1);
  listen.render(mixer, 3000);
  EXPECT_EQ(listen.peak(1000 + fade, listen.frames()), 0.0f);
  EXPECT_EQ(mixer.playhead_of(1), held);  // nothing moves while paused
  s.paused = false;
  mixer.update(s);  // the model's playhead is stale; the mixer keeps its own
  const size_t resumed = listen.frames();
  listen.render(mixer, 1000);
  // The held playhead is in seconds, and the ramp spans 2 * rate frames. Held at 0.03 s, the voice
  // would resume at frame 1323, where the ramp stands at 0.5 * 1323 / 88200.
  const double frames_in = held * rate;
  // Starts past the fade-in, where the level is the ramp's alone, and then samples every 97th
  // frame.
  for (size_t k = fade; k < 1000; k += 97) {
    const float expected = headroom * 0.5f * float((frames_in + double(k)) / (rate * 2));
    EXPECT_NEAR(listen.left(resumed + k), expected, 1e-5f) << k;
  }
}

TEST_F(MixerTest, GainScalesLinearlyBelowTheLimiter) {
  for (const float gain : {1.0f, 0.5f, 0.25f}) {
    Mixer m;
    MixVoice v = voice(level_clip(0.6f), 1);
    v.gain = gain;
    m.update({{v}, false});
    Listen l;
    l.render(m, 512);
    EXPECT_NEAR(l.left(300), 0.6f * gain * headroom, 1e-6f) << gain;
  }
}

TEST_F(MixerTest, LoopWrapsWithoutAClick) {
  // 0.1 s holding 11 cycles, played a little slow (so samples fall between the
  // clip's, the seam included) through many wraps, with a snapshot every 1/60 s.
  const int frames = rate / 10;
  const ClipPtr clip = sine_clip(frames, 11, 0.5f);
  const float pitch = 0.9f;
  // The steepest step of a sinusoid is amplitude * 2 * pi * frequency / rate. Eleven cycles in 0.1
  // s are 110 Hz, which the pitch slows to 99 Hz, so a larger step between neighbouring samples
  // means a click.
  const double max_step = headroom * 0.5 * 2 * std::numbers::pi * 110.0 * pitch / rate;
  double t = 0;
  for (int frame = 0; frame < 60; ++frame) {
    MixVoice v = voice(clip, 7, std::fmod(t, clip->length()), false, true);
    v.pitch = pitch;
    mixer.update({{v}, false});
    // 735 frames are 1/60 s at 44100 Hz.
    listen.render(mixer, 735);
    t += 735.0 * pitch / rate;
  }
  float worst = 0;
  for (size_t i = 1; i < listen.frames(); ++i) worst = std::max(worst, std::abs(listen.left(i) - listen.left(i - 1)));
  EXPECT_LE(worst, max_step * 1.01);
  // Silence would pass the step check too, so this makes sure that the loop was really heard.
  EXPECT_GT(listen.peak(0, listen.frames()), 0.3f);
}

TEST_F(MixerTest, ClockDriftIsSteeredOutWithoutARestart) {
  // The model's clock runs 0.15 % fast: left alone the two would part by more
  // than the resync margin within the run; steered, they stay together.
  const ClipPtr clip = sine_clip(rate, 200, 0.5f);
  // Over 6000 snapshots, or 100 s, the 0.15 % adds up to about 0.15 s.
  const double model_step = 735.0 * 1.0015 / rate;
  double t = 0;
  bool one_voice = true;
  std::vector<float> out(2 * 735);
  for (int frame = 0; frame < 6000; ++frame) {
    mixer.update({{voice(clip, 1, std::fmod(t, 1.0), false, true)}, false});
    // A restart would show as a second voice, since the old one fades out under the new one.
    one_voice &= mixer.sounding_voices() == 1;
    mixer.render(out.data(), 735);
    t += model_step;
  }
  EXPECT_TRUE(one_voice);
  double apart = std::fmod(t, 1.0) - mixer.playhead_of(1);
  // Measures the gap the short way round the 1 s loop: a playhead of 0.98 against 0.01 gives 0.97,
  // which becomes -0.03.
  apart -= std::round(apart);
  EXPECT_LT(std::abs(apart), 0.03);
}

TEST_F(MixerTest, OneShotsOfOneClipOverlapAndSum) {
  const ClipPtr clip = level_clip(0.2f, rate / 10);  // 0.1 s
  mixer.update({{voice(clip, 1, 0, true)}, false});
  listen.render(mixer, 1000);
  const double first = 1000.0 / rate;
  // Both voices carry the same key and the same clip, so only their playheads and order tell them
  // apart.
  mixer.update({{voice(clip, 1, first, true), voice(clip, 1, 0, true)}, false});
  listen.render(mixer, 1000);
  EXPECT_NEAR(listen.left(500), 0.2f * headroom, 1e-6f);
  EXPECT_NEAR(listen.left(1500), 0.4f * headroom, 1e-6f);
  // The first ends 0.1 s after it began; the second goes on alone.
  mixer.update({{voice(clip, 1, 2000.0 / rate, true), voice(clip, 1, 1000.0 / rate, true)}, false});
  listen.render(mixer, 4000);
  // The first lasts 4410 frames from output frame 0 and the second 4410 from frame 1000, so it
  // ends at 5410. Ten frames after each end, one level and then none is left.
  EXPECT_NEAR(listen.left(4410 + 10), 0.2f * headroom, 1e-6f);
  EXPECT_NEAR(listen.left(5410 + 10), 0.0f, 1e-6f);
}

TEST_F(MixerTest, AVoiceTheModelDropsFadesOutInsteadOfClicking) {
  mixer.update({{voice(level_clip(0.5f), 1)}, false});
  listen.render(mixer, 100);
  mixer.update({{}, false});
  listen.render(mixer, 1000);
  for (size_t i = 100; i < 100 + fade - 2; ++i) EXPECT_GT(listen.left(i), 0.0f) << i;
  float worst = 0;
  for (size_t i = 100; i < listen.frames(); ++i) worst = std::max(worst, listen.left(i - 1) - listen.left(i));
  // An even fade drops by the level divided by the fade length per frame. The factor 1.5 allows
  // for a curve that is steeper in places, but not for a cut.
  EXPECT_LT(worst, 0.5f * headroom / float(fade) * 1.5f);
  EXPECT_EQ(listen.peak(100 + fade, listen.frames()), 0.0f);
  EXPECT_EQ(mixer.sounding_voices(), 0u);
}

TEST_F(MixerTest, FinishedOneShotStaysSilentWhileTheModelStillListsIt) {
  const ClipPtr clip = level_clip(0.3f, 441);  // 10 ms
  mixer.update({{voice(clip, 1, 0, true)}, false});
  listen.render(mixer, 600);
  // The clip's 441 frames are over after 600 rendered ones, yet the model still puts it at 9 ms,
  // about frame 397. The voice must not be taken for a new one and sound its last millisecond
  // again.
  mixer.update({{voice(clip, 1, 0.009, true)}, false});  // a frame behind: near the end
  listen.render(mixer, 600);
  EXPECT_EQ(listen.peak(441, listen.frames()), 0.0f);
}

TEST_F(MixerTest, LimiterKeepsManyLoudVoicesBelowFullScale) {
  MixSnapshot s;
  for (uint64_t k = 0; k < 64; ++k) {
    // The sinusoids all begin at their crest, so the first sample adds up 64 * 0.9 = 57.6 before
    // headroom. The different frequencies and pitches then move them apart.
    MixVoice v = voice(sine_clip(rate, 220 + int(k), 0.9f), k, 0, false, true);
    v.pitch = 1.0f + 0.01f * float(k % 5);
    s.voices.push_back(v);
  }
  mixer.update(s);
  listen.render(mixer, rate / 2);
  for (float x : listen.out) ASSERT_TRUE(std::isfinite(x));
  EXPECT_LT(listen.peak(0, listen.frames()), 1.0f);
  EXPECT_LT(mixer.limiter_gain(), 0.5f);
  EXPECT_GT(listen.peak(0, listen.frames()), 0.8f);  // limited, not muted
}

TEST_F(MixerTest, PitchAndClipRateSetTheSpeed) {
  struct Case {
    int clip_rate;
    float pitch;
    double frames_per_output;
  };
  // The step through the clip is clip rate / output rate * pitch: half the rate at pitch 2 gives 1
  // clip frame per output frame.
  for (const Case c : {Case{rate, 2, 2}, Case{rate, 0.5f, 0.5}, Case{rate / 2, 1, 0.5}, Case{rate / 2, 2, 1}}) {
    SCOPED_TRACE(testing::Message() << c.clip_rate << " x" << c.pitch);
    Mixer m;
    const int n = 20000;
    MixVoice v = voice(ramp_clip(n, c.clip_rate), 1, 0, true);
    v.pitch = c.pitch;
    m.update({{v}, false});
    Listen l;
    l.render(m, 4000);
    for (size_t k : {size_t(10), size_t(1001), size_t(3999)})
      EXPECT_NEAR(l.left(k), headroom * 0.5f * float(double(k) * c.frames_per_output / n), 1e-5f) << k;
    // It ends after n / step output frames.
    Listen rest;
    // The first 4000 frames went to the other recording, so this one hears the end 4000 frames
    // earlier. At step 2 the clip lasts 10000 output frames and ends here at 6000.
    rest.render(m, size_t(n / c.frames_per_output));
    EXPECT_GT(rest.peak(size_t(n / c.frames_per_output) - 4000 - 50, size_t(n / c.frames_per_output) - 4000 - 10), 0.0f);
    EXPECT_EQ(rest.peak(size_t(n / c.frames_per_output) - 4000 + 2, rest.frames()), 0.0f);
  }
}

TEST_F(MixerTest, RestartOfTheMainVoiceStartsItAgain) {
  const ClipPtr clip = ramp_clip(rate);
  mixer.update({{voice(clip, 3, 0)}, false});
  listen.render(mixer, rate / 2);
  // The mixer's own playhead is at 0.5 s by now, and a snapshot that says 0 is too far off to be
  // drift, so it is taken as a restart.
  mixer.update({{voice(clip, 3, 0)}, false});  // play() again: back to the top
  EXPECT_NEAR(mixer.playhead_of(3), 0.0, 1e-9);
  listen.render(mixer, 100);
  EXPECT_EQ(mixer.sounding_voices(), 2u);  // the old one fades under the new...
  listen.render(mixer, 300);
  EXPECT_EQ(mixer.sounding_voices(), 1u);  // ...and is gone in a few milliseconds
}

}  // namespace
}  // namespace engine
