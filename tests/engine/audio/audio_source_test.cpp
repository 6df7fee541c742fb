/*
 * Drives audio sources through an engine stepped by hand in 0.1 s frames and checks the playback
 * model: playheads, gains and the record of plays. No samples are rendered; the expectations read
 * numbers from the sources and from the shared Audio service. A typical test makes a source,
 * starts it, steps some frames and compares its playhead with the time that has passed. Master
 * volume, global pause and the list of events live in the service, so they carry over between the
 * loop passes of one test, but not to the next test, which gets a new engine.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float dt = 0.1f;

class AudioTest : public ::testing::Test {
 protected:
  // The clip is set after the component is added, and the tests then call play() themselves. The
  // returned pointer belongs to the object the engine created.
  AudioSource* make_source(const std::string& name = "speaker") {
    auto* s = e.create(name)->add_component<AudioSource>();
    s->set_clip(one_second);
    return s;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.step(dt);
  }

  // The engine must be declared before the reference below, because members are initialised in
  // order and the service is fetched from it.
  Engine e;
  Audio& audio = e.service<Audio>();
  ClipPtr one_second = AudioClip::silent("tone", 1.0);
  ClipPtr half_second = AudioClip::silent("pop", 0.5);
};

TEST_F(AudioTest, SourceStopsOnceTheClipLengthOverPitchHasElapsed) {
  struct Case {
    float pitch;
    int frames_to_end;
  };
  // The frames needed are the clip's 1 s divided by pitch and by the 0.1 s step: pitch 2 gives 5
  // frames, pitch 0.5 gives 20.
  for (const Case c : {Case{1.0f, 10}, Case{2.0f, 5}, Case{0.5f, 20}}) {
    SCOPED_TRACE(c.pitch);
    AudioSource* s = make_source();
    s->set_pitch(c.pitch);
    s->play();
    frames(c.frames_to_end - 1);
    EXPECT_TRUE(s->is_playing());
    // The playhead counts seconds of the clip, not of real time. At pitch 2, four frames are 0.4 s
    // of real time but 0.8 s of clip.
    EXPECT_NEAR(s->time(), (c.frames_to_end - 1) * double(dt) * c.pitch, 1e-5);
    frames(1);
    EXPECT_FALSE(s->is_playing());
    // Reaching the end also rewinds the playhead to 0, rather than leaving it at the clip's
    // length.
    EXPECT_EQ(s->time(), 0);
    e.destroy_now(&s->object());
  }
}

TEST_F(AudioTest, AudioRunsOnUnscaledTime) {
  AudioSource* s = make_source();
  // With the time scale at 0 scaled time stands still, so the clip can end after ten frames only
  // if the source counts unscaled time.
  e.time().set_time_scale(0);
  s->play();
  frames(10);
  EXPECT_FALSE(s->is_playing());
}

TEST_F(AudioTest, LoopKeepsGoingAndWraps) {
  AudioSource* s = make_source();
  s->set_loop(true);
  s->play();
  frames(25);
  EXPECT_TRUE(s->is_playing());
  // 25 frames are 2.5 s, which is two full passes of the 1 s clip and half of a third.
  EXPECT_NEAR(s->time(), 0.5, 1e-5);
}

TEST_F(AudioTest, PauseHoldsThePlayheadAndPlayRestarts) {
  AudioSource* s = make_source();
  s->play();
  frames(3);
  s->pause();
  frames(5);
  EXPECT_FALSE(s->is_playing());
  EXPECT_TRUE(s->is_paused());
  EXPECT_NEAR(s->time(), 0.3, 1e-5);
  // A paused source gives no voice at all, unlike the global pause, which keeps the voices listed
  // at gain 0.
  EXPECT_TRUE(audio.voices().empty());
  s->unpause();
  frames(2);
  EXPECT_TRUE(s->is_playing());
  EXPECT_NEAR(s->time(), 0.5, 1e-5);
  // play() on a source that is already running starts over from the top; unpause() is the call
  // that continues.
  s->play();
  EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, GlobalPauseKeepsEverySourceInPlace) {
  AudioSource* s = make_source();
  s->play();
  s->play_one_shot(half_second);
  frames(2);
  audio.set_paused(true);
  frames(20);
  // A globally paused source still reports that it is playing; just its playhead and its gain are
  // held.
  EXPECT_TRUE(s->is_playing());
  EXPECT_NEAR(s->time(), 0.2, 1e-5);
  ASSERT_EQ(audio.voices().size(), 2u);
  for (const VoiceView& v : audio.voices()) EXPECT_EQ(v.gain, 0);
  audio.set_paused(false);
  frames(2);
  ASSERT_EQ(s->one_shots().size(), 1u);
  // The one-shot ran for two frames before the pause and two after it, so it stands at 0.4 s of
  // its 0.5 s. The 20 paused frames count for nothing, and the next frame ends it.
  EXPECT_NEAR(s->one_shots()[0].playhead, 0.4, 1e-5);
  frames(1);
  EXPECT_TRUE(s->one_shots().empty());
  EXPECT_NEAR(s->time(), 0.5, 1e-5);
}

TEST_F(AudioTest, EffectiveGainCombinesVolumeMasterMuteAndPause) {
  struct Case {
    std::string name;
    float volume, master, scale;
    bool mute, paused;
    float main_gain, shot_gain;
  };
  const std::vector<Case> cases = {
      {"full", 1, 1, 1, false, false, 1, 1},
      {"volume and master multiply", 0.5f, 0.5f, 1, false, false, 0.25f, 0.25f},
      {"one-shot scale", 0.8f, 1, 0.5f, false, false, 0.8f, 0.4f},
      {"muted", 1, 1, 1, true, false, 0, 0},
      {"globally paused", 1, 1, 1, false, true, 0, 0},
      {"master clamps", 1, 3, 1, false, false, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    AudioSource* s = make_source();
    s->set_volume(c.volume);
    s->set_mute(c.mute);
    audio.set_master_volume(c.master);
    audio.set_paused(c.paused);
    s->play();
    s->play_one_shot(half_second, c.scale);
    const auto voices = audio.voices();
    ASSERT_EQ(voices.size(), 2u);
    // The main voice is listed before the source's one-shots, so the index tells which is which.
    EXPECT_FALSE(voices[0].one_shot);
    EXPECT_FLOAT_EQ(voices[0].gain, c.main_gain);
    EXPECT_TRUE(voices[1].one_shot);
    EXPECT_FLOAT_EQ(voices[1].gain, c.shot_gain);
    // The service outlives the pass, so the pause is lifted and the source destroyed; otherwise
    // the next case would find more than two voices.
    audio.set_paused(false);
    e.destroy_now(&s->object());
  }
}

TEST_F(AudioTest, OneShotsOverlapWithTheirOwnPlayheads) {
  AudioSource* s = make_source();
  // One-shots bring their own clip, so a source without a main clip can play them and counts as
  // playing while one lasts.
  s->set_clip(nullptr);
  s->play_one_shot(half_second);
  frames(2);
  s->play_one_shot(half_second);
  EXPECT_TRUE(s->is_playing());
  ASSERT_EQ(s->one_shots().size(), 2u);
  EXPECT_NEAR(s->one_shots()[0].playhead, 0.2, 1e-5);
  EXPECT_EQ(s->one_shots()[1].playhead, 0);
  frames(3);  // the first ends at 0.5
  ASSERT_EQ(s->one_shots().size(), 1u);
  // The second started 0.2 s after the first, so when the first reaches 0.5 s and is removed, the
  // second is at 0.3 s and moves to index 0.
  EXPECT_NEAR(s->one_shots()[0].playhead, 0.3, 1e-5);
  frames(2);
  EXPECT_FALSE(s->is_playing());

  s->play_one_shot(half_second);
  s->play_one_shot(half_second);
  // stop() ends the one-shots too, not just the main voice.
  s->stop();
  EXPECT_FALSE(s->is_playing());
  EXPECT_TRUE(audio.voices().empty());
}

TEST_F(AudioTest, EveryPlayIsRecorded) {
  AudioSource* s = make_source("bell");
  s->set_volume(0.5f);
  frames(3);
  s->play();
  s->play_one_shot(half_second, 0.5f);
  ASSERT_EQ(audio.events().size(), 2u);
  const PlayEvent& main = audio.events()[0];
  EXPECT_EQ(main.object, "bell");
  EXPECT_EQ(main.clip, "tone");
  EXPECT_FALSE(main.one_shot);
  EXPECT_EQ(main.frame, 3);
  EXPECT_NEAR(main.time, 0.3, 1e-5);
  EXPECT_TRUE(audio.events()[1].one_shot);
  // The recorded volume is the source's volume times the one-shot's scale, 0.5 * 0.5.
  EXPECT_FLOAT_EQ(audio.events()[1].volume, 0.25f);
  EXPECT_EQ(audio.play_count("pop"), 1u);
}

TEST_F(AudioTest, ALongRunKeepsOnlyTheLatestPlaysButCountsThemAll) {
  AudioSource* s = make_source("bell");
  // Enough plays to pass the limit several times, with a remainder so that the run doesn't finish
  // exactly on a multiple of it.
  const size_t plays = 3 * Audio::event_history_limit + 7;
  for (size_t i = 0; i < plays; ++i) s->play_one_shot(half_second);
  EXPECT_LE(audio.events().size(), Audio::event_history_limit);
  // The history may drop old events in blocks, so its size is checked as a range, from half the
  // limit up to the limit. The play count is kept apart from the list and loses nothing.
  EXPECT_GE(audio.events().size(), Audio::event_history_limit / 2);
  EXPECT_EQ(audio.play_count("pop"), plays);
  audio.clear_events();
  EXPECT_EQ(audio.play_count("pop"), 0u);
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheObjectAndDisablingStops) {
  e.register_scene("room", [this](Engine& en) {
    auto* s = en.create("radio")->add_component<AudioSource>();
    s->set_clip(one_second);
    s->set_loop(true);
    auto* quiet = en.create("quiet")->add_component<AudioSource>();
    quiet->set_clip(one_second);
    // Switching play on awake off here, after the component was added, still takes effect, so the
    // start must come later than add_component during a scene load.
    quiet->set_play_on_awake(false);
  });
  e.load_scene_now("room");
  auto* radio = e.find("radio")->get_component<AudioSource>();
  EXPECT_TRUE(radio->is_playing());
  EXPECT_FALSE(e.find("quiet")->get_component<AudioSource>()->is_playing());
  radio->object().set_active(false);
  EXPECT_FALSE(radio->is_playing());
  radio->object().set_active(true);
  EXPECT_TRUE(radio->is_playing());
  // One play came from loading the scene and one from reactivating the radio; the quiet source
  // adds none.
  EXPECT_EQ(audio.play_count("tone"), 2u);
}

TEST_F(AudioTest, InactiveSourceStaysSilent) {
  LogCapture log;
  AudioSource* s = make_source();
  s->set_enabled(false);
  s->play();
  s->play_one_shot(half_second);
  EXPECT_FALSE(s->is_playing());
  EXPECT_TRUE(audio.events().empty());
  // Both the play and the one-shot are refused, each with its own log line, and neither is
  // recorded as an event.
  EXPECT_EQ(log.count("not active"), 2u);
}

TEST_F(AudioTest, TemplateCopiesCarrySettingsAndJoinTheService) {
  Object* tmpl = e.create_template("chime");
  auto* ts = tmpl->add_component<AudioSource>();
  ts->set_clip(half_second);
  ts->set_volume(0.3f);
  ts->set_pitch(1.5f);
  // A source on a template is not registered with the service; its instantiated copy is.
  EXPECT_TRUE(audio.sources().empty());
  Object* copy = e.instantiate(*tmpl);
  auto* cs = copy->get_component<AudioSource>();
  ASSERT_NE(cs, nullptr);
  EXPECT_EQ(cs->clip(), half_second);
  EXPECT_FLOAT_EQ(cs->volume(), 0.3f);
  EXPECT_FLOAT_EQ(cs->pitch(), 1.5f);
  EXPECT_TRUE(cs->is_playing());  // play on awake
  EXPECT_EQ(audio.sources(), (std::vector<AudioSource*>{cs}));
  e.destroy(copy);
  // The destroyed copy's source has left the service's list once the frame has been stepped.
  frames(1);
  EXPECT_TRUE(audio.sources().empty());
}

}  // namespace
}  // namespace engine
