// A locked menu tile through the whole game: the shell's menu, the ad objects
// and the visible test ads. Watching the ad to its end unlocks the tile for
// good and opens its toy; without fill the tile stays locked and the rest of
// the game stays playable.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

#include "ads/ads_objects.h"
#include "ads/test_ads.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/ui/rect_transform.h"
#include "sdk/consent.h"
#include "shell/catalogue_entry.h"
#include "shell/each_scene.h"
#include "shell/gamemanager.h"
#include "shell/shell_scenes.h"
#include "telemetry/firebase_manager.h"

namespace ads_test {
namespace {

void build_toy(engine::Engine& e) {
  engine::Object* cam = e.create("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<engine::Camera>();
}

shell::CatalogueList toys() {
  shell::CatalogueList list;
  for (const char* name : {"LockedToy", "OpenToy"}) {
    shell::CatalogueEntry entry;
    entry.scene = name;
    entry.title = name;
    entry.isWatchAd = std::string(name) == "LockedToy";
    entry.paint_thumbnail = [](engine::Image& img) { img.clear(engine::Color(0.3f, 0.6f, 0.9f, 1)); };
    entry.build_scene = build_toy;
    list.push_back(std::move(entry));
  }
  return list;
}

// One launch of the game on a data folder.
class Launch {
 public:
  Launch(const std::filesystem::path& dir, sdk::AdMode mode) {
    shell::ResetRunState();
    ads::ResetRunState();
    telemetry::FirebaseManager::Instance = nullptr;
    engine::Log::set_echo(false);
    auto& e = h.engine();
    e.service<engine::Prefs>().open(dir);
    ads::set_ad_mode(e, mode);
    shell::set_active_catalogue(toys());
    shell::register_shell_scenes(e);
    for (const shell::CatalogueEntry& entry : shell::active_catalogue()) e.register_scene(entry.scene, entry.build_scene);
    shell::create_long_lived_objects(e);
    ads::create_ad_objects(e);
    ads::install_test_ads(e);
    e.load_scene_now(std::string(shell::main_menu_scene));
    h.run_seconds(1.5);
  }

  [[nodiscard]] std::string scene() { return h.engine().active_scene_name(); }
  [[nodiscard]] shell::EachScene* tile(const std::string& scene_name) {
    for (auto* t : h.engine().find_objects_of_type<shell::EachScene>())
      if (t->scene == scene_name) return t;
    return nullptr;
  }
  void tap(engine::Object& o) {
    const auto corners = engine::RectTransform::of(o).world_corners();
    h.tap(engine::Vec2((corners[0] + corners[2]) * 0.5f));
    h.run_frames(2);
  }
  void tap_tile(const std::string& scene_name) {
    shell::EachScene* t = tile(scene_name);
    ASSERT_NE(t, nullptr) << scene_name;
    tap(t->object());
  }
  [[nodiscard]] ads::TestAdScreen& ad_screen() { return *h.find_component<ads::TestAdScreen>("TestAds"); }
  [[nodiscard]] int unlocked() { return h.engine().service<engine::Prefs>().game().get_int("WatchAdLockedToy"); }

  engine::Harness h;
};

std::filesystem::path fresh_unlock_dir() {
  static std::atomic<int> serial{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("fidgetbox-unlock-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(dir);
  return dir;
}

class Unlock : public ::testing::Test {
 protected:
  ~Unlock() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_ = fresh_unlock_dir();
};

TEST_F(Unlock, AWatchedTestAdUnlocksTheTileForGoodAndOpensItsToy) {
  {
    Launch run(dir_, sdk::AdMode::test);
    ASSERT_EQ(run.scene(), "MainMenu");
    // Closing before the countdown ends earns nothing.
    run.tap_tile("LockedToy");
    ASSERT_TRUE(run.ad_screen().full_screen_open());
    run.h.run_seconds(2);
    run.tap(*run.h.find("TestAdClose"));
    run.h.run_seconds(1);
    EXPECT_EQ(run.unlocked(), 0);
    EXPECT_EQ(run.scene(), "MainMenu");

    run.tap_tile("LockedToy");
    ASSERT_TRUE(run.ad_screen().full_screen_open());
    run.h.run_seconds(ads::TestAdScreen::countdown_seconds + 0.2);
    run.tap(*run.h.find("TestAdClose"));
    EXPECT_TRUE(run.h.run_until([&] { return run.scene() == "LockedToy"; }, 5));
    EXPECT_EQ(run.unlocked(), 1);
  }
  Launch again(dir_, sdk::AdMode::test);
  ASSERT_NE(again.tile("LockedToy"), nullptr);
  EXPECT_FALSE(again.tile("LockedToy")->isWatchAd);
  again.tap_tile("LockedToy");
  EXPECT_FALSE(again.ad_screen().full_screen_open());
  EXPECT_TRUE(again.h.run_until([&] { return again.scene() == "LockedToy"; }, 5));
}

TEST_F(Unlock, WithoutFillTheTileStaysLockedAndTheGameStaysPlayable) {
  Launch run(dir_, sdk::AdMode::nofill);
  for (int i = 0; i < 2; ++i) {
    run.tap_tile("LockedToy");
    run.h.run_seconds(2);
    EXPECT_FALSE(run.ad_screen().full_screen_open());
  }
  EXPECT_EQ(run.unlocked(), 0);
  EXPECT_EQ(run.scene(), "MainMenu");
  run.tap_tile("OpenToy");
  EXPECT_TRUE(run.h.run_until([&] { return run.scene() == "OpenToy"; }, 5));
}

}  // namespace
}  // namespace ads_test
