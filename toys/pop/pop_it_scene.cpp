// Placeholder until the toy is built: a camera and a flat tile.
#include "toys/pop/pop_it_scene.h"

#include "engine/render/camera.h"

namespace toys {

void build_pop_it(engine::Engine& e) {
  engine::Object* cam = e.create("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<engine::Camera>();
}

void paint_pop_it_thumbnail(engine::Image& img) {
  img.clear(engine::rgb(0xFF5A7A));
}

shell::CatalogueEntry pop_it_entry() {
  shell::CatalogueEntry entry;
  entry.scene = std::string(kPopItScene);
  entry.title = "Pop It";
  entry.paint_thumbnail = paint_pop_it_thumbnail;
  entry.build_scene = build_pop_it;
  return entry;
}

}  // namespace toys
