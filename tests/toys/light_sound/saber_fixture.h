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
#include "ads/ads_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "telemetry/am_analytics.h"
#include "toys/light_sound/acclerometer_light.h"
#include "toys/light_sound/light_saber_audio.h"
#include "toys/light_sound/light_saber_game.h"
#include "toys/light_sound/light_saber_scene.h"
#include "toys/light_sound/light_saber_selector.h"

namespace toys::test {

// The mediation facade: each request waits until the test grants or declines it.
class FakeAds : public ads::AdsManager {
 public:
  int requests = 0;
  void ShowRewardedAd() override { ++requests; }
  void grant() {
    if (_rewarded) _rewarded();
  }
};

class FakeAnalytics : public telemetry::AMAnalytics {
 public:
  std::vector<std::pair<std::string, std::string>> events;
  void ReportEvent(std::string_view message) override { events.emplace_back(std::string(message), std::string()); }
  void ReportEvent(std::string_view name, std::string_view message) override {
    events.emplace_back(std::string(name), std::string(message));
  }
  [[nodiscard]] size_t count(std::string_view name, std::string_view message) const {
    size_t n = 0;
    for (const auto& [en, em] : events) n += en == name && em == message;
    return n;
  }
};

// A fresh preference folder, removed afterwards.
struct SaberPrefsDir {
  SaberPrefsDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fb-saber-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~SaberPrefsDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  SaberPrefsDir(const SaberPrefsDir&) = delete;
  SaberPrefsDir& operator=(const SaberPrefsDir&) = delete;
  std::filesystem::path path;
};

class SaberFixture : public ::testing::Test {
 protected:
  SaberFixture() : h(60) {
    engine::Log::set_echo(false);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path);
  }
  ~SaberFixture() override {
    ads::AdsManager::instance = nullptr;
    telemetry::AMAnalytics::inst = nullptr;
  }

  // Facades kept across loads, installed before the scene when a test needs them.
  FakeAds& install_ads() {
    auto* a = facades()->add_component<FakeAds>();
    ads::AdsManager::instance = a;
    return *a;
  }
  FakeAnalytics& install_analytics() {
    auto* a = facades()->add_component<FakeAnalytics>();
    telemetry::AMAnalytics::inst = a;
    return *a;
  }
  ads::AdCaller& install_ad_caller() { return *facades()->add_component<ads::AdCaller>(); }

  void load() {
    h.load(std::string(kLightSaberScene), build_light_saber);
    h.run_frames(1);
    gm = LightSaberGameManager::instance;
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

  SaberPrefsDir prefs_dir_;  // made before the harness, removed after it
  engine::Harness h;
  LightSaberGameManager* gm = nullptr;
  LightSaberSelector* selector = nullptr;
  LightSaberAudioManager* audio = nullptr;
  AcclerometerLight* acc = nullptr;
  LightSaberUIManager* uim = nullptr;

 private:
  engine::Object* facades() {
    if (!facades_) {
      engine::Object* o = h.engine().create("Facades");
      h.engine().keep_across_loads(o);
      facades_ = o;
    }
    return facades_.get();
  }
  engine::Handle<engine::Object> facades_;
};

}  // namespace toys::test
