#pragma once
// The fidget spinners scene on the virtual clock (50 frames a second, so one
// frame is one physics step), with scripted stand-ins for the ad and
// analytics facades and the input-block flag's owner. Touches are given in
// world units round the spinner's centre.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_caller.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/physics2d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "toys/mechanical/fidget_spinners.h"
#include "toys/mechanical/fidget_spinners_scene.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/shell/facade_fakes.h"
#include "tests/toys/common/toy_fixture.h"

namespace toys::test {

using shell_test::FakeAds;
using shell_test::FakeAnalytics;
using PrefsDir = engine::test::TempDir;  // a fresh preference folder, removed afterwards

using engine::Object;
using engine::Vec2;
using engine::Vec3;

class SpinnersFixture : public ToyFixture {
 protected:
  SpinnersFixture() : ToyFixture(50) {
    ads = &facades.install_ads();
    analytics = &facades.install_analytics();
    caller = &facades.install_ad_caller();
  }

  // Loads the scene and runs its first frame (the manager starts).
  void load() {
    h.load(std::string(kFidgetSpinnersScene), build_fidget_spinners);
    h.run_frames(1);
    manager = h.find_component<SpinnerManager>();
    ASSERT_NE(manager, nullptr);
  }

  [[nodiscard]] engine::Engine& e() { return h.engine(); }
  [[nodiscard]] engine::PrefStore& prefs() { return e().service<engine::Prefs>().game(); }
  void set_switch(const char* key, int value) { prefs().set_int(key, value); }

  [[nodiscard]] Object* spinner(int i) { return manager->Spinners[size_t(i)].get(); }
  [[nodiscard]] Object* shown() { return manager->shown(); }
  [[nodiscard]] engine::Rigidbody2D& body(int i = 0) { return *spinner(i)->get_component<engine::Rigidbody2D>(); }
  [[nodiscard]] MakeSpinner& maker(int i = 0) { return *spinner(i)->get_component<MakeSpinner>(); }
  [[nodiscard]] RotateViaMouseXY& whirr(int i = 0) { return *spinner(i)->get_component<RotateViaMouseXY>(); }
  [[nodiscard]] engine::AudioSource& loop(int i = 0) { return *spinner(i)->get_component<engine::AudioSource>(); }
  [[nodiscard]] float angle(int i = 0) { return spinner(i)->transform().euler_angles().z; }
  [[nodiscard]] Object* badge(int i) { return &manager->btns[size_t(i)]->transform().child(1)->object(); }

  // A world point `off` from the shown spinner's centre, on the screen.
  [[nodiscard]] Vec2 screen_at(Vec2 off) {
    const Vec3 centre = spinner(0)->transform().position();
    return Vec2(engine::Camera::main(e())->world_to_screen(centre + Vec3(off, 0)));
  }
  void down(Vec2 off) {
    h.touch_down(0, screen_at(off));
    h.run_frames(1);
  }
  void move(Vec2 off) {
    h.touch_move(0, screen_at(off));
    h.run_frames(1);
  }
  void up(Vec2 off) {
    h.touch_up(0, screen_at(off));
    h.run_frames(1);
  }

  // Taps the middle of item button i on screen.
  void tap_item(int i) {
    const auto corners = engine::RectTransform::of(*manager->btns[size_t(i)]).world_corners();
    h.tap(Vec2((corners[0] + corners[2]) * 0.5f));
    h.run_frames(2);
  }

  FakeAds* ads = nullptr;
  FakeAnalytics* analytics = nullptr;
  ads::AdCaller* caller = nullptr;
  SpinnerManager* manager = nullptr;
};

}  // namespace toys::test
