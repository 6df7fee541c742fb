#pragma once
// One launch of the whole game on a data folder, on the virtual clock: the
// shell's menu over two stand-in toys (one locked behind a rewarded ad), the
// ad objects and the visible test ads.
#include <filesystem>
#include <string>

#include "ads/test_ads.h"
#include "engine/testing/harness.h"
#include "sdk/ads_stand_in.h"
#include "shell/each_scene.h"

namespace ads_test {

class Launch {
 public:
  Launch(const std::filesystem::path& dir, sdk::AdMode mode);

  [[nodiscard]] std::string scene() { return h.engine().active_scene_name(); }
  [[nodiscard]] shell::EachScene* tile(const std::string& scene_name);
  // Taps the middle of the object's rect and lets two frames pass.
  void tap(engine::Object& o);
  void tap_tile(const std::string& scene_name);
  [[nodiscard]] ads::TestAdScreen& ad_screen() { return *h.find_component<ads::TestAdScreen>("TestAds"); }
  [[nodiscard]] int unlocked();

  engine::Harness h;
};

// A fresh data folder for a launch (removed by the caller).
[[nodiscard]] std::filesystem::path fresh_launch_dir();

}  // namespace ads_test
