#pragma once
// A clean-family scene on the virtual clock: the real scene built headless at
// 60 frames a second on a fresh preference folder, with the helpers the
// clean toys' tests share: world to screen, the ad panel, the switches.
#include <gtest/gtest.h>

#include <string>

#include "ads/ad_caller.h"
#include "engine/core/random.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "kit/erase_mask.h"
#include "tests/engine/prefs/temp_dir.h"

namespace toys::test {

using engine::Vec2;
using engine::Vec3;

class CleanScene : public ::testing::Test {
 protected:
  CleanScene() : h(60) {
    engine::Log::set_echo(false);
    engine::Random::seed(3);
    h.engine().service<engine::Prefs>().open(prefs_dir_.path());
  }

  void load(const std::string& name, engine::SceneBuilder build) {
    h.load(name, std::move(build));
    h.run_frames(1);
  }

  [[nodiscard]] Vec2 screen_of(Vec3 world) { return Vec2(engine::Camera::main(h.engine())->world_to_screen(world)); }
  [[nodiscard]] Vec3 world_of(Vec2 screen) {
    return engine::Camera::main(h.engine())->screen_to_world(Vec3(screen, 10));
  }
  void set_switch(const char* key, int value) { h.engine().service<engine::Prefs>().game().set_int(key, value); }

  // The modal-panel flag, with its holder made on first use.
  void set_ad_panel(bool open) {
    if (!ads_caller_) {
      ads_caller_ = h.engine().create("AdCaller")->add_component<ads::AdCaller>();
      h.run_frames(1);
    }
    ads_caller_->isAdPanelOPen = open;
  }

  // Holds a finger at `from`, moves it to `to` in `steps` frames (keeping it down).
  void hold_and_move(Vec2 from, Vec2 to, int steps) {
    h.touch_down(0, from);
    h.run_frames(1);
    for (int i = 1; i <= steps; ++i) {
      h.touch_move(0, from + (to - from) * (float(i) / float(steps)));
      h.run_frames(1);
    }
  }
  void lift(Vec2 at) {
    h.touch_up(0, at);
    h.run_frames(1);
  }

  engine::test::TempDir prefs_dir_;  // made before the harness, removed after it
  engine::Harness h;

 private:
  ads::AdCaller* ads_caller_ = nullptr;
};

}  // namespace toys::test
