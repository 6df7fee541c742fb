#pragma once
// The light saber scene on the virtual clock at 60 frames a second, with
// stand-in ad and analytics facades whose outcomes the test scripts, and
// helpers to hold the ignition button, shake the phone and read what played.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_caller.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/shell/facade_fakes.h"
#include "tests/toys/common/toy_fixture.h"
#include "toys/light_sound/light_saber.h"
#include "toys/light_sound/light_saber_scene.h"

namespace toys::test {

using shell_test::FakeAds;
using shell_test::FakeAnalytics;
using PrefsDir = engine::test::TempDir;  // a fresh preference folder, removed afterwards

class SaberFixture : public ToyFixture {
 protected:
  void load() {
    h.load(std::string(kLightSaberScene), build_light_saber);
    h.run_frames(1);
    gm = LightSaberGameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    selector = gm->lightSaberSelector.get();
    audio = gm->audioManager.get();
    acc = gm->lightSaberAccelerometer.get();
    uim = gm->uiManager.get();
  }

  [[nodiscard]] engine::PrefStore& prefs() { return h.engine().service<engine::Prefs>().game(); }
  void set_switch(const char* key, int value) { prefs().set_int(key, value); }

  [[nodiscard]] engine::Vec2 centre_of(const engine::Object& o) {
    const auto c = engine::RectTransform::of(const_cast<engine::Object&>(o)).world_corners();
    return engine::Vec2((c[0] + c[2]) * 0.5f);
  }
  [[nodiscard]] engine::Vec2 ignition() { return centre_of(*h.find("Ignition Button")); }
  void press() { h.touch_down(0, ignition()); }
  void release() { h.touch_up(0, ignition()); }
  void tap_design(int i) {
    h.tap(centre_of(*gm->sabersBtn[size_t(i)]));
    h.run_frames(2);
  }

  // One large sideways jolt, then back to lying flat.
  void jolt(float g = 2.5f) { h.tilt({g, 0, -1}); }
  void lie_flat() { h.tilt({0, 0, -1}); }

  [[nodiscard]] float top_padding() { return selector->lightSaberMask->top(); }
  [[nodiscard]] size_t plays(const engine::ClipPtr& clip) { return h.audio().play_count(clip->name()); }
  [[nodiscard]] size_t swings() { return plays(audio->sfx_lightSaberSwing1) + plays(audio->sfx_lightSaberSwing2); }
  [[nodiscard]] bool humming() {
    const engine::AudioSource* s = audio->audioSource.get();
    return s->is_playing() && s->clip() == audio->sfx_lightSaberIdle;
  }

  LightSaberGameManager* gm = nullptr;
  LightSaberSelector* selector = nullptr;
  LightSaberAudioManager* audio = nullptr;
  AcclerometerLight* acc = nullptr;
  LightSaberUIManager* uim = nullptr;
};

}  // namespace toys::test
