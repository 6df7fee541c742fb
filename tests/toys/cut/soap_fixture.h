#pragma once
// The soap cutting scene on the virtual clock (50 frames a second, one physics
// step a frame), with a fresh preference folder, helpers that turn a knife z
// into a screen point, and a rewarded-ad facade whose outcome the test picks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "ads/ads_manager.h"
#include "engine/anim/animator.h"
#include "engine/physics3d/physics3d.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/ui/button.h"
#include "toys/common/item_row.h"
#include "toys/cut/soap_cutting.h"
#include "toys/cut/soap_cutting_scene.h"
#include "tests/engine/prefs/temp_dir.h"

namespace toys::test {

using PrefsDir = engine::test::TempDir;  // a fresh preference folder, removed afterwards

using engine::Object;
using engine::Vec2;
using engine::Vec3;

// The mediation facade with a scripted outcome: a request waits until the
// test grants it or ends it without a reward.
class SoapFakeAds : public ads::AdsManager {
 public:
  int requests = 0;
  void ShowRewardedAd() override { ++requests; }
  void grant() {
    _rewardedEndedWithoutReward = nullptr;
    if (_rewarded) _rewarded();
  }
  void end_without_reward() { RewardedEndedWithoutReward(); }

 protected:
  void awake() override { instance = this; }
  void on_destroy() override {
    if (instance == this) instance = nullptr;
  }
};

class SoapScene : public ::testing::Test {
 protected:
  SoapScene() : h(50) {
    engine::Log::set_echo(false);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
  }

  void build() {
    h.load(std::string(kSoapCuttingScene), build_soap_cutting);
    h.run_frames(1);
    c = SoapCuttingController::instance.get();
    ASSERT_NE(c, nullptr);
    drag = h.find_component<KnifeDrag>();
    ASSERT_NE(drag, nullptr);
  }

  [[nodiscard]] engine::PrefStore& prefs() { return h.engine().service<engine::Prefs>().game(); }
  [[nodiscard]] int key(int i) { return prefs().get_int("Soap" + std::to_string(i)); }
  [[nodiscard]] Object& knife() { return *c->_knife; }
  [[nodiscard]] Vec3 knife_pos() { return knife().transform().position(); }
  [[nodiscard]] engine::Camera& cam() { return *engine::Camera::main(h.engine()); }
  [[nodiscard]] Soap& soap() { return *c->_soap; }
  [[nodiscard]] engine::Animator& animator() { return *c->cam_anim; }
  [[nodiscard]] bool button_enabled(int i) { return c->_selectionBtns[size_t(i)]->get_component<engine::Button>()->enabled(); }
  [[nodiscard]] bool badge_shown(int i) { return c->items().badge(i)->active_self(); }
  [[nodiscard]] std::string bar_name() { return c->obj ? c->obj->name() : std::string(); }
  // Whether the item row's ring is round card i.
  [[nodiscard]] bool ring_shown(int i) {
    const auto* ring = h.find_component<scene::SelectedItemRing>();
    return ring && ring->rings.at(size_t(i)) && ring->rings[size_t(i)]->active_self();
  }

  // Where the pointer goes for the knife to stand at z (the view looks straight across z).
  [[nodiscard]] Vec2 screen_for_z(float z) {
    const Vec3 grip = drag->transform().position();
    return Vec2(cam().world_to_screen(Vec3(grip.x, grip.y, z)));
  }
  [[nodiscard]] Vec2 grip_on_screen() { return Vec2(cam().world_to_screen(drag->transform().position())); }

  // Drag steps as the pointer events make them.
  void press() { drag->on_pointer_down({}); }
  void drag_to(float z) { drag->DragTo(screen_for_z(z)); }
  void release() { drag->on_pointer_up({}); }

  // A finger on the knife, sliding to z over `seconds`, held there.
  void touch_slide_to(float z, double seconds) {
    const Vec2 from = last_touch_;
    const Vec2 to = screen_for_z(z);
    const int frames = std::max(1, int(seconds * 50));
    for (int i = 1; i <= frames; ++i) {
      h.touch_move(0, from + (to - from) * (float(i) / float(frames)));
      h.run_frames(1);
    }
    last_touch_ = to;
  }
  void touch_knife() {
    last_touch_ = grip_on_screen();
    h.touch_down(0, last_touch_);
    h.run_frames(1);
  }
  void lift() {
    h.touch_up(0, last_touch_);
    h.run_frames(1);
  }
  // One pass by hand: through the bar and back.
  void pass() {
    drag_to(soap().minPos - 0.05f);
    drag_to(soap().maxPos + 0.05f);
  }
  // Waits out a camera swing and the half second after it.
  void wait_for_swing() {
    ASSERT_TRUE(h.run_until([this] { return c->isCamMove; }, 1));
    ASSERT_TRUE(h.run_until([this] { return !c->isCamMove; }, 4));
  }

  SoapFakeAds& install_ads() {
    Object* o = h.engine().create("Fake Ads");
    h.engine().keep_across_loads(o);
    return *o->add_component<SoapFakeAds>();
  }

  PrefsDir prefs_dir_;
  engine::Harness h;
  SoapCuttingController* c = nullptr;
  KnifeDrag* drag = nullptr;
  Vec2 last_touch_{0.0f};
};

}  // namespace toys::test
