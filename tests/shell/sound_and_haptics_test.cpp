// The three switches, the settings panel, and the shared sound and haptic players.
#include "engine/audio/audio.h"
#include "engine/ui/slider.h"
#include "shell/my_vibrator.h"
#include "shell/setting.h"
#include "shell/sounds_and_vibration_controller.h"
#include "shell/sounds_manager.h"
#include "shell/switches.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using shell::Setting;

class SettingsPanel : public ShellRun {
 protected:
  // The panel is reached through the manager, so the catalogue has to be installed first. Tests
  // activate the panel themselves and then run a frame before they look at it.
  SettingsPanel() {
    use_catalogue(stand_in_toys(2));
    open_menu();
    panel = gm().settingPanel.get();
    setting = panel->get_component<Setting>();
  }
  // Which image of each switch shows: 0 (on) or 1 (off).
  std::vector<int> shown() {
    std::vector<int> out;
    for (const Setting::SwitchImages* imgs : {&setting->music_img, &setting->sound_img, &setting->vibration_img}) {
      const bool on = (*imgs)[0]->active_self(), off = (*imgs)[1]->active_self();
      // Exactly one of the two images must be active. Both or neither gives -1, which matches no
      // expected list, so a half-updated switch cannot pass as on or off.
      out.push_back(on && !off ? 0 : !on && off ? 1 : -1);
    }
    return out;
  }
  engine::Object* panel = nullptr;
  Setting* setting = nullptr;
};

TEST_F(SettingsPanel, AFreshInstallShowsEverythingOnAndWritesNothing) {
  panel->set_active(true);
  h.run_frames(1);
  EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0}));
  // A missing key reads as on, and merely showing the panel must not store that default.
  for (const char* key : {"Music", "Sound", "Vibration"}) EXPECT_FALSE(prefs().has_key(key)) << key;
}

TEST_F(SettingsPanel, ASwitchStoresTheNegationOfItsKey) {
  panel->set_active(true);
  h.run_frames(1);
  tap(*e().find("Sound Switch"));
  // The keys are stored inverted: 1 means off and 0 means on. The missing key counted as on, so
  // the first tap stores 1 and the second 0.
  EXPECT_EQ(prefs().get_int("Sound"), 1);
  EXPECT_EQ(shown(), (std::vector<int>{0, 1, 0}));
  tap(*e().find("Sound Switch"));
  EXPECT_EQ(prefs().get_int("Sound"), 0);
  prefs().set_int("Vibration", 7);  // any other value counts as off and flips to on
  setting->Vibration();
  EXPECT_EQ(prefs().get_int("Vibration"), 0);
  // Music has no key yet and so counts as on; flipping it gives off, image 1. The other two are
  // back at on by now.
  setting->MusicFx();
  EXPECT_EQ(shown(), (std::vector<int>{1, 0, 0}));
}

TEST_F(SettingsPanel, ThePrivacyButtonOpensTheAddressAndExitQuits) {
  panel->set_active(true);
  h.run_frames(1);
  tap(*e().find("Privacy Button"));
  // The test device only records the address and the request to quit, so both can be checked
  // without leaving the test.
  EXPECT_EQ(h.device().opened_urls(), std::vector<std::string>{std::string(shell::privacy_policy_url)});
  setting->ExitTheGame();
  EXPECT_TRUE(h.device().quit_requested());
}

TEST_F(ShellRun, TheGatingRuleReadsTheKeysAtEveryUse) {
  EXPECT_TRUE(shell::sound_on(e()));
  // Changed directly in the store with nothing told about it: the very next call has to see the
  // new value.
  prefs().set_int("Sound", 1);
  EXPECT_FALSE(shell::sound_on(e()));
  prefs().set_int("Vibration", 1);
  shell::vibrate_if_on(e());
  EXPECT_TRUE(h.haptics().pulses().empty());
  prefs().set_int("Vibration", 0);
  shell::vibrate_if_on(e());
  // Exactly one, from the call made while the switch was on; the earlier call left nothing
  // waiting.
  EXPECT_EQ(h.haptics().count(engine::HapticKind::vibrate), 1u);
}

// A scene's SoundsManager with a music loop on its main player and two effects.
class Sounds : public ShellRun {
 protected:
  // Built as a scene builds it: the players are wired before anything wakes.
  shell::SoundsManager& make(bool music_on) {
    // The key is inverted, so music on is stored as 0. It is written before the scene loads
    // because the music starts, or does not, as the scene wakes.
    prefs().set_int("Music", music_on ? 0 : 1);
    h.load("Sounds", [](engine::Engine& en) {
      engine::Object* o = en.create("Sounds");
      auto* player = o->add_component<engine::AudioSource>();
      // The clips are silent, so tests judge by voice gain and play counts and not by samples. Ten
      // seconds is long enough for the loops to outlast every test here.
      player->set_clip(engine::AudioClip::silent("music", 10));
      auto* loop = o->add_component<engine::AudioSource>();
      loop->set_clip(engine::AudioClip::silent("fizz", 10));
      // Without this the looping effect would start with the scene, and the tests could not tell
      // that from a start through PlaySoundRandom.
      loop->set_play_on_awake(false);
      auto* sm = o->add_component<shell::SoundsManager>();
      sm->backgroundMusicPlayer = player;
      sm->SFXPlayer = {loop};
      sm->SFX = {engine::AudioClip::silent("pop", 1), engine::AudioClip::silent("snap", 1)};
    });
    h.run_frames(1);
    return *shell::SoundsManager::SMInstance;
  }
  // Gain of the voices playing `clip` now.
  float gain_of(std::string_view clip) {
    // Takes the loudest voice if several play the clip. Zero means either that no voice plays it
    // or that those that do have no gain.
    float g = 0;
    for (const engine::VoiceView& v : h.audio().voices())
      if (v.clip->name() == clip) g = std::max(g, v.gain);
    return g;
  }
};

TEST_F(Sounds, OneShotsAnswerToTheSoundSwitchAloneAndMusicToTheMusicSwitch) {
  shell::SoundsManager& sm = make(false);
  EXPECT_EQ(gain_of("music"), 0.0f);  // music off: the loop does not run
  sm.PlaySound(1);
  h.run_frames(1);
  EXPECT_GT(gain_of("snap"), 0.0f);  // ...but the effect through the same player sounds
  prefs().set_int("Sound", 1);
  sm.PlaySound(0);
  // The play count also catches an effect that was started and had already ended, which a look at
  // the current voices would miss.
  EXPECT_EQ(h.audio().play_count("pop"), 0u);
}

TEST_F(Sounds, WithMusicOnTheLoopRunsAndTheLoopingEffectStartsOnce) {
  shell::SoundsManager& sm = make(true);
  h.run_frames(1);
  EXPECT_GT(gain_of("music"), 0.0f);
  sm.PlaySoundRandom();
  // The second call finds the effect already playing and leaves it alone, so the count below is 1
  // and not 2.
  sm.PlaySoundRandom();
  EXPECT_TRUE(sm.isplaying);
  EXPECT_EQ(h.audio().play_count("fizz"), 1u);
  prefs().set_int("Sound", 1);
  // Stopping must work with the sound switch off, or an effect begun before the switch was flipped
  // could not be ended. Starting does obey the switch, as the last call shows.
  sm.StopSound();  // whatever the switch
  EXPECT_FALSE(sm.isplaying);
  EXPECT_FALSE(sm.SFXPlayer[0]->is_playing());
  sm.PlaySoundRandom();
  EXPECT_FALSE(sm.isplaying);
}

TEST_F(Sounds, OnlyVibrationsZeroAndOnePulse) {
  shell::SoundsManager& sm = make(true);
  // Only indices 0 and 1 give a pulse; 2 and -1 are ignored, which makes two pulses from four
  // calls.
  for (int index : {0, 1, 2, -1}) sm.PlayVibrations(index);
  EXPECT_EQ(h.haptics().count(engine::HapticKind::vibrate), 2u);
  prefs().set_int("Vibration", 1);
  sm.PlayVibrations(0);
  // Still the two from before: with the switch off, index 0 adds nothing.
  EXPECT_EQ(h.haptics().pulses().size(), 2u);
}

class Vibrator : public ShellRun {
 protected:
  shell::MyVibrator& make() {
    auto* v = e().create("Vibrator")->add_component<shell::MyVibrator>();
    // Runs a frame so that the component has started before a test uses it.
    h.run_frames(1);
    return *v;
  }
};

TEST_F(Vibrator, ALoopingChainPulsesEveryGapAndStopGivesExactlyOneMore) {
  // At 100 frames a second a frame lasts 0.01 s, so the 0.08 s gap is exactly eight frames and
  // pulses do not drift against the frame times.
  h.set_fps(100);
  shell::MyVibrator& v = make();
  v.Vibrate(shell::VibrationType::rigid, true);
  // Ends between the fifth pulse at 0.40 and the sixth, due at 0.48, so the count does not depend
  // on which side of a pulse the run stops.
  h.run_seconds(0.405);  // pulses at 0.08, 0.16, 0.24, 0.32, 0.40
  EXPECT_EQ(h.haptics().count(engine::HapticKind::heavy_impact), 5u);
  v.StopVibration();
  // A whole second is room for some twelve more pulses at this gap, so a total of 6 shows that the
  // chain gave one and then ended.
  h.run_seconds(1);
  EXPECT_EQ(h.haptics().count(engine::HapticKind::heavy_impact), 6u);
}

TEST_F(Vibrator, VibrationSwitchedOffEndsTheChainForGood) {
  shell::MyVibrator& v = make();
  v.Vibrate(shell::VibrationType::success, true);
  h.run_seconds(0.2);
  const size_t before = h.haptics().pulses().size();
  EXPECT_GT(before, 0u);
  prefs().set_int("Vibration", 1);
  // The switch goes off and later on again. A chain that only skipped its pulses while off would
  // pick up here, whereas one that ended stays quiet.
  h.run_seconds(0.2);
  prefs().set_int("Vibration", 0);
  h.run_seconds(0.5);
  EXPECT_LE(h.haptics().pulses().size(), before + 1);  // at most the pulse already under way
  // Counted again because one late pulse is allowed above; from this point on there must be none.
  const size_t after = h.haptics().pulses().size();
  h.run_seconds(0.5);
  EXPECT_EQ(h.haptics().pulses().size(), after);
}

TEST_F(Vibrator, EachKindMapsToItsHapticAndADuplicateGoes) {
  struct Case {
    shell::VibrationType::vibType type;
    engine::HapticKind kind;
  };
  shell::MyVibrator& v = make();
  for (const Case& c : {Case{shell::VibrationType::rigid, engine::HapticKind::heavy_impact},
                        Case{shell::VibrationType::success, engine::HapticKind::success},
                        Case{shell::VibrationType::selection, engine::HapticKind::selection},
                        Case{shell::VibrationType::failure, engine::HapticKind::failure},
                        Case{shell::VibrationType::warning, engine::HapticKind::warning}}) {
    // Clears the pulses of the previous kind, so that the single pulse expected below is the one
    // this kind gave.
    h.haptics().clear();
    v.Vibrate(c.type, false);
    h.run_seconds(0.3);
    ASSERT_EQ(h.haptics().pulses().size(), 1u);
    EXPECT_EQ(h.haptics().pulses()[0].kind, c.kind);
  }
  // Held by a handle because the duplicate destroys its own object: a raw pointer would dangle,
  // while the handle becomes empty and can be checked.
  engine::Handle<engine::Object> second(&e().create("Second")->add_component<shell::MyVibrator>()->object());
  h.run_frames(1);
  EXPECT_TRUE(second.empty());
  // The first vibrator stays the shared instance and is not replaced by the later one.
  EXPECT_EQ(shell::MyVibrator::instance, &v);
}

// A mixer of three entries; the last keeps its authored volume.
class Mixer : public ShellRun {
 protected:
  shell::SoundsAndVibrationController& make() {
    engine::Object* o = e().create("Mixer");
    auto* mixer = o->add_component<shell::SoundsAndVibrationController>();
    for (int i = 0; i < 3; ++i) {
      engine::Object* entry = e().create("Entry " + std::to_string(i), &o->transform());
      auto* src = entry->add_component<engine::AudioSource>();
      // Source and slider start at the same authored 0.6, so a test can tell an entry that was
      // left alone from one set out of the preferences.
      src->set_volume(0.6f);
      auto* slider = entry->add_component<engine::Slider>();
      slider->set_value_without_notify(0.6f);
      shell::Sound s;
      // Indices count from 1 while the list counts from 0. The entry at _sounds[0] therefore keeps
      // its volume under "Volume1".
      s.index = i + 1;
      s._slider = slider;
      s.audioSource = src;
      mixer->_sounds.push_back(s);
    }
    // The mixer sets up its entries when it starts, so preferences a test wants it to find must be
    // stored before make() is called.
    h.run_frames(1);
    return *mixer;
  }
  std::vector<float> volumes(shell::SoundsAndVibrationController& m) {
    std::vector<float> out;
    for (auto& s : m._sounds) out.push_back(s.audioSource->volume());
    return out;
  }
  // Compared apart from the volumes because muting silences the sources but leaves the sliders
  // where they are.
  std::vector<float> sliders(shell::SoundsAndVibrationController& m) {
    std::vector<float> out;
    for (auto& s : m._sounds) out.push_back(s._slider->value());
    return out;
  }
};

TEST_F(Mixer, AtFirstStartEveryEntryButTheLastIsSilent) {
  auto& m = make();
  // Nothing is stored yet, so the first two entries read a volume of 0, and their sliders follow.
  // The last does not take its volume from the preferences and stays at 0.6.
  EXPECT_EQ(volumes(m), (std::vector<float>{0, 0, 0.6f}));
  EXPECT_EQ(sliders(m), (std::vector<float>{0, 0, 0.6f}));
}

TEST_F(Mixer, MutingKeepsTheStoredVolumesAndTheSlidersAndGivesThemBack) {
  prefs().set_float("Volume1", 0.8f);
  prefs().set_float("Volume2", 0.3f);
  auto& m = make();
  // Moves the slider without an event, and the next line makes the call the event would have made.
  // SoundChange takes the place in the list, so 0 changes "Volume1".
  m._sounds[0]._slider->set_value_without_notify(0.5f);
  m.SoundChange(0);
  EXPECT_FLOAT_EQ(prefs().get_float("Volume1"), 0.5f);
  EXPECT_EQ(volumes(m), (std::vector<float>{0.5f, 0.3f, 0.6f}));

  // There are two causes of silence, the sound switch and an open ad panel. Each is turned on and
  // off by itself and must mute and restore in the same way.
  for (bool by_ad_panel : {false, true}) {
    SCOPED_TRACE(by_ad_panel);
    ads::AdCaller* pacer = nullptr;
    if (by_ad_panel) {
      pacer = e().create("Pacer")->add_component<ads::AdCaller>();
      ads::AdCaller::_inst = pacer;
      pacer->isAdPanelOPen = true;
    } else {
      prefs().set_int("Sound", 1);
    }
    h.run_frames(1);
    // The last entry is silenced too, although it takes no volume from the preferences.
    EXPECT_EQ(volumes(m), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(sliders(m), (std::vector<float>{0.5f, 0.3f, 0.6f}));
    EXPECT_FLOAT_EQ(prefs().get_float("Volume1"), 0.5f);
    EXPECT_FLOAT_EQ(prefs().get_float("Volume2"), 0.3f);
    if (pacer)
      pacer->isAdPanelOPen = false;
    else
      prefs().set_int("Sound", 0);
    h.run_frames(1);
    // The volumes come back as they were before the mute, including the 0.5 set by the slider and
    // the last entry's 0.6.
    EXPECT_EQ(volumes(m), (std::vector<float>{0.5f, 0.3f, 0.6f}));
  }
}

TEST_F(Mixer, ASliderMovedWhileMutedIsHeardWhenTheMuteEnds) {
  auto& m = make();
  prefs().set_int("Sound", 1);
  h.run_frames(1);
  m._sounds[1]._slider->set_value_without_notify(0.9f);
  // While muted, the change is stored but must not reach the source, which stays at 0 until the
  // mute ends and then takes 0.9 and not the earlier volume.
  m.SoundChange(1);
  EXPECT_FLOAT_EQ(m._sounds[1].audioSource->volume(), 0.0f);
  prefs().set_int("Sound", 0);
  h.run_frames(1);
  EXPECT_FLOAT_EQ(m._sounds[1].audioSource->volume(), 0.9f);
  EXPECT_FLOAT_EQ(prefs().get_float("Volume2"), 0.9f);
}

}  // namespace
}  // namespace shell_test
