// Placeholder until the toy is built: a camera and a flat tile.
#include "toys/light_sound/light_saber_scene.h"

#include "engine/render/camera.h"

namespace toys {

void build_light_saber(engine::Engine& e) {
  engine::Object* cam = e.create("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<engine::Camera>();
}

void paint_light_saber_thumbnail(engine::Image& img) {
  img.clear(engine::rgb(0xFFB340));
}

shell::CatalogueEntry light_saber_entry() {
  shell::CatalogueEntry entry;
  entry.scene = std::string(kLightSaberScene);
  entry.title = "Light Saber";
  entry.paint_thumbnail = paint_light_saber_thumbnail;
  entry.build_scene = build_light_saber;
  return entry;
}

}  // namespace toys
