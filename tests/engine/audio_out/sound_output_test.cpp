// The whole path: sources in the audio model, snapshots each frame, the null output.
#include "engine/audio_out/sound_output.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_source.h"
#include "engine/audio_out/snapshot_exchange.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// A constant level makes the rendered samples equal to the product of the gains, wherever in the
// clip they are read.
ClipPtr level_clip_seconds(float value, double seconds) {
  return AudioClip::from_samples("level", 44100, 1, std::vector<float>(size_t(seconds * 44100), value));
}

class SoundOutputTest : public ::testing::Test {
 protected:
  SoundOutputTest() {
    // Tests start on the null output, which keeps the mixed samples in a buffer they can read.
    out.start(SoundBackend::null);
    source = e.create("speaker")->add_component<AudioSource>();
    // Keeps the source quiet until a test has set its clip and calls play().
    source->set_play_on_awake(false);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.step(1.0f / 60);
  }
  [[nodiscard]] NullAudioOutput& null() { return *out.null_output(); }
  // The buffer is interleaved stereo, so the second-last value is the left sample of the newest
  // frame. An empty buffer reads as silence.
  [[nodiscard]] float level_at_end() const {
    const auto& b = out.null_output()->buffer();
    return b.empty() ? 0.0f : b[b.size() - 2];
  }

  // Declared before the engine, so it already captures while the engine and its services are
  // built, and is destroyed after them.
  LogCapture log;
  Engine e;
  SoundOutput& out = e.service<SoundOutput>();
  Audio& audio = e.service<Audio>();
  AudioSource* source = nullptr;
};

TEST_F(SoundOutputTest, EachFrameMixesItsOwnLengthOfSound) {
  frames(60);
  // 60 steps of 1/60 s make one second, or 44100 frames; the tolerance allows for rounding of the
  // step.
  EXPECT_NEAR(double(null().frames()), 44100.0, 1.0);
}

TEST_F(SoundOutputTest, MasterVolumeScalesWhatIsHeard) {
  source->set_clip(level_clip_seconds(0.5f, 1));
  source->set_loop(true);
  source->play();
  frames(10);
  const float full = level_at_end();
  EXPECT_NEAR(full, 0.5f * null().mixer().settings().headroom, 1e-5f);
  audio.set_master_volume(0.5f);
  frames(3);
  // The level is read at the very end of the three frames, away from the moment of the change.
  EXPECT_NEAR(level_at_end(), full * 0.5f, 1e-5f);
  source->set_volume(0.5f);
  frames(3);
  // The source's volume multiplies with the master, which is still at 0.5, so a quarter remains.
  EXPECT_NEAR(level_at_end(), full * 0.25f, 1e-5f);
}

TEST_F(SoundOutputTest, GlobalPauseSilencesAndPicksUpWhereItStopped) {
  source->set_clip(level_clip_seconds(0.4f, 1));
  source->play();
  frames(6);
  audio.set_paused(true);
  frames(30);  // half a second of silence
  EXPECT_EQ(level_at_end(), 0.0f);
  audio.set_paused(false);
  // Drops what was recorded before and during the pause, so the count below covers the resumed
  // part alone.
  null().clear();
  frames(60);
  // 0.1 s had played; the remaining 0.9 s plays out after the pause, not 0.4 s.
  size_t sounding = 0;
  // Steps by two to count frames by their left sample, and the threshold leaves out silence and
  // the last of a fade.
  for (size_t i = 0; i < null().buffer().size(); i += 2) sounding += null().buffer()[i] > 0.01f;
  EXPECT_NEAR(double(sounding) / 44100, 0.9, 0.03);
}

TEST_F(SoundOutputTest, OneShotsLayerOverTheMainVoice) {
  source->set_clip(level_clip_seconds(0.2f, 2));
  source->play();
  frames(2);
  source->play_one_shot(level_clip_seconds(0.1f, 0.5), 1.0f);
  source->play_one_shot(level_clip_seconds(0.1f, 0.5), 1.0f);
  frames(3);
  // The levels add up: 0.2 from the main voice and 0.1 from each of the two one-shots.
  EXPECT_NEAR(level_at_end(), 0.4f * null().mixer().settings().headroom, 1e-5f);
}

// Runs with SDL_AUDIODRIVER=dummy, restoring what was there.
class DummyDriverTest : public SoundOutputTest {
 protected:
  // The old value is copied into a string because a later setenv may invalidate the pointer from
  // getenv. had_ is declared before old_ because old_ is initialised from it, and it also tells an
  // unset variable from an empty one.
  DummyDriverTest() : had_(std::getenv("SDL_AUDIODRIVER") != nullptr), old_(had_ ? std::getenv("SDL_AUDIODRIVER") : "") {
    // The base constructor has already started the null output by now, so each test calls start()
    // again to choose its output under this variable.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~DummyDriverTest() override {
    // Stops the output while the variable is still set, before the environment goes back to what
    // it was. The engine belongs to the base class and is still alive here.
    out.stop();
    if (had_)
      setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
  }
  bool had_;
  std::string old_;
};

TEST_F(DummyDriverTest, AutomaticFallsBackToTheNullOutputWithALogLine) {
  out.start();
  EXPECT_NE(out.null_output(), nullptr);
  EXPECT_FALSE(out.on_device());
  EXPECT_TRUE(log.contains("SDL_AUDIODRIVER=dummy"));
}

TEST_F(DummyDriverTest, AskingForSdlRunsTheDeviceThreadOnTheDummyDriver) {
  // Naming the backend keeps SDL in use even with the dummy driver, where the automatic choice
  // takes the null output.
  out.start(SoundBackend::sdl);
  ASSERT_TRUE(out.on_device()) << "the dummy driver should always open";
  EXPECT_GT(out.output()->sample_rate(), 0);
  source->set_clip(level_clip_seconds(0.3f, 0.5));
  source->play();
  frames(30);  // snapshots handed over while SDL's thread pulls
  audio.set_paused(true);
  frames(5);
}

TEST(SnapshotExchange, TheAudioThreadAlwaysSeesACompleteSnapshot) {
  // The producer publishes snapshots whose voices all carry the same key; the
  // consumer must never see a mix of two snapshots.
  SnapshotExchange x;
  const ClipPtr clip = level_clip_seconds(0.1f, 0.01);
  std::atomic<bool> done{false};
  std::thread producer([&] {
    for (uint64_t n = 1; n <= 20000; ++n) {
      // The back snapshot is filled in place and reused, so its old voices are cleared before the
      // new ones go in. After publish() the producer asks for back() again and does not hold on to
      // the old reference.
      MixSnapshot& s = x.back();
      s.voices.clear();
      for (int i = 0; i < 4; ++i) s.voices.push_back({clip, 0, 1, 1, false, false, n});
      x.publish();
    }
    // Set after the last publish, so a consumer that sees it knows that nothing more will come.
    done = true;
  });
  MixSnapshot front;
  uint64_t last = 0;
  bool consistent = true, ordered = true;
  while (!done || x.take(front)) {
    if (!x.take(front)) continue;
    const uint64_t k = front.voices.at(0).key;
    for (const MixVoice& v : front.voices) consistent &= v.key == k && v.clip == clip;
    // The consumer may miss snapshots when the producer is faster, so keys may skip, but each one
    // taken must be newer than the one before.
    ordered &= k > last;
    last = k;
  }
  producer.join();
  EXPECT_TRUE(consistent);
  EXPECT_TRUE(ordered);
}

}  // namespace
}  // namespace engine
