#include "app/scenes.h"

#include <cstdlib>
#include <string>

#include "app/test_scenes.h"
#include "engine/render/camera.h"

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
  e.register_scene(std::string(first_scene), build_boot);
  if (test_scenes_wanted()) register_test_scenes(e);
}

void create_long_lived_objects(engine::Engine&) {}

}  // namespace app
