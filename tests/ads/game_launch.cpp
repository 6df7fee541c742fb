/*
 * Brings up the whole game as one launch and gives tests the means to find and tap its menu tiles.
 * The constructor clears the statics, opens the preferences, installs the two-toy catalogue,
 * registers the scenes, creates the long-lived and ad objects and loads the menu. The catalogue
 * must be active before the scenes are registered from it. Tests then go from tile() to tap(),
 * which works on screen positions.
 */
#include "game_launch.h"

#include <unistd.h>

#include <atomic>

#include "ads/ads_objects.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "shell/catalogue_entry.h"
#include "shell/gamemanager.h"
#include "shell/shell_scenes.h"
#include "telemetry/firebase_manager.h"

namespace ads_test {
namespace {

// The smallest scene a toy can be here: one tagged camera.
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
    // Only the first toy is locked, which gives a test both kinds of tile.
    entry.isWatchAd = std::string(name) == "LockedToy";
    entry.paint_thumbnail = [](engine::Image& img) { img.clear(engine::Color(0.3f, 0.6f, 0.9f, 1)); };
    entry.build_scene = build_toy;
    list.push_back(std::move(entry));
  }
  return list;
}

}  // namespace

Launch::Launch(const std::filesystem::path& dir, sdk::AdMode mode) {
  // Statics outlive a Launch, so a second one in the same process would otherwise inherit them.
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
  // Gives the menu and the SDKs time to start before the first tap.
  h.run_seconds(1.5);
}

shell::EachScene* Launch::tile(const std::string& scene_name) {
  for (auto* t : h.engine().find_objects_of_type<shell::EachScene>())
    if (t->scene == scene_name) return t;
  return nullptr;
}

void Launch::tap(engine::Object& o) {
  const auto corners = engine::RectTransform::of(o).world_corners();
  // Corners 0 and 2 are diagonal, so their mean is the centre: (100,200) and (300,400) give
  // (200,300).
  h.tap(engine::Vec2((corners[0] + corners[2]) * 0.5f));
  h.run_frames(2);
}

void Launch::tap_tile(const std::string& scene_name) {
  shell::EachScene* t = tile(scene_name);
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_NE(t, nullptr) << scene_name;
  tap(t->object());
}

int Launch::unlocked() {
  // The key ends in the locked toy's scene name from toys(), so the two must change together.
  return h.engine().service<engine::Prefs>().game().get_int("WatchAdLockedToy");
}

std::filesystem::path fresh_launch_dir() {
  static std::atomic<int> serial{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("fidgetbox-launch-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(dir);
  return dir;
}

}  // namespace ads_test
