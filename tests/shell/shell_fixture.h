#pragma once
// A run of the shell on the virtual clock: a small catalogue of stand-in toys,
// the menu and overlay, and test doubles of the ad, analytics and remote
// configuration facades whose outcomes the test scripts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "ads/ad_caller.h"
#include "ads/ads_manager.h"
#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "shell/catalogue_entry.h"
#include "shell/each_scene.h"
#include "shell/gamemanager.h"
#include "shell/loading.h"
#include "shell/main_menu_controller.h"
#include "telemetry/am_analytics.h"
#include "telemetry/firebase_manager.h"
#include "tests/shell/facade_fakes.h"

namespace shell_test {

// A toy scene's controller: Init once when it starts, as every toy does.
class ToyController : public engine::Behaviour {
 protected:
  void start() override {
    if (shell::Gamemanager::instance) shell::Gamemanager::instance->Init();
  }
};

void build_toy(engine::Engine& e);

// Toys named "Toy0", "Toy1", ...
[[nodiscard]] shell::CatalogueList stand_in_toys(int count);

// Puts the run-long statics back to a first run; made before the engine.
struct FreshRun {
  FreshRun();
};

class ShellRun : public ::testing::Test {
 protected:
  ShellRun();
  ~ShellRun() override;

  // Installs the catalogue and registers the shell's scenes and the toys'.
  void use_catalogue(shell::CatalogueList list);
  void open_menu();
  // Runs frames until the active scene is `scene`.
  bool run_until_scene(std::string_view scene, double max_seconds = 3);

  FakeAds& install_ads();
  FakeAnalytics& install_analytics();
  telemetry::FirebaseManager& install_remote();

  [[nodiscard]] engine::Engine& e() { return h.engine(); }
  [[nodiscard]] engine::PrefStore& prefs() { return e().service<engine::Prefs>().game(); }
  [[nodiscard]] shell::Gamemanager& gm() { return *shell::Gamemanager::instance; }
  [[nodiscard]] std::string scene() { return e().active_scene_name(); }
  // The menu's tiles in catalogue order.
  [[nodiscard]] std::vector<shell::EachScene*> tiles();
  // Taps the middle of a UI object on screen.
  void tap(const engine::Object& o);
  // Runs fn inside the next frame, as SDK results and UI events arrive.
  void in_next_frame(std::function<void()> fn);
  // Waits for the next-toy button, then presses it.
  void press_next_when_shown();

  FreshRun fresh_;
  std::filesystem::path dir_;
  engine::Harness h;

 private:
  engine::Object* facades();
  engine::Handle<engine::Object> facades_;
};

}  // namespace shell_test
