#include "app/scenes.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "ads/ads_objects.h"
#include "ads/test_ads.h"
#include "app/gallery/engine_gallery_scene.h"
#include "app/test_scenes.h"
#include "engine/anim/standard_bindings.h"
#include "engine/render/camera.h"
#include "toys/catalogue.h"
#include "shell/gamemanager.h"
#include "shell/shell_art.h"
#include "shell/shell_scenes.h"
#include "shell/splash_scene.h"
#include "telemetry/telemetry_objects.h"

namespace app {
namespace {

void build_boot(engine::Engine& e) {
  engine::Object* camera = e.create("Main Camera");
  camera->set_tag("MainCamera");
  camera->add_component<engine::Camera>();
}

bool is_game_scene(const std::string& scene) {
  if (scene == shell::splash_scene || scene == shell::main_menu_scene) return true;
  for (const shell::CatalogueEntry& entry : shell::active_catalogue())
    if (entry.scene == scene) return true;
  return false;
}

bool test_scenes_wanted() {
  const char* v = std::getenv("FIDGETBOX_TEST_SCENES");
  return v && std::string(v) == "1";
}

}  // namespace

void register_scenes(engine::Engine& e) {
  // The game: splash, menu and every toy of the catalogue.
  toys::register_game_scenes(e);
  // A bare camera, for engine checks.
  e.register_scene("Boot", build_boot);
  e.register_scene(std::string(engine_gallery_scene), build_engine_gallery);
  if (test_scenes_wanted()) register_test_scenes(e);
}

void create_long_lived_objects(engine::Engine& e) {
  // Animator clips find the engine's own components (sprite and UI colours,
  // fills, rect positions) through these.
  engine::register_standard_anim_bindings();
  // The manager with its overlay, whichever scene the run starts in.
  shell::create_long_lived_objects(e);
  // Remote configuration and analytics, for the whole run.
  telemetry::create_long_lived_objects(e, {shell::artwork::theme_count});
  // The ad facades, pacing and consent, and the visible stand-in ads, with the
  // first scene of the game (engine and test scenes run without ads).
  e.on_scene_loaded([&e, made = std::make_shared<bool>(false)](const std::string& scene) {
    if (*made || !is_game_scene(scene)) return;
    *made = true;
    ads::create_ad_objects(e);
    ads::install_test_ads(e);
  });
}

}  // namespace app
