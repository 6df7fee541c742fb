#include "app/scenes.h"

#include <cstdlib>
#include <string>

#include "app/gallery/engine_gallery_scene.h"
#include "app/test_scenes.h"
#include "engine/anim/standard_bindings.h"
#include "engine/render/camera.h"
#include "toys/catalogue.h"
#include "shell/shell_scenes.h"

namespace app {
namespace {

void build_boot(engine::Engine& e) {
  engine::Object* camera = e.create("Main Camera");
  camera->set_tag("MainCamera");
  camera->add_component<engine::Camera>();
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
}

}  // namespace app
