// Placeholder until the toy is built: a camera and a flat tile.
#include "toys/mechanical/fidget_spinners_scene.h"

#include "engine/render/camera.h"

namespace toys {

void build_fidget_spinners(engine::Engine& e) {
  engine::Object* cam = e.create("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<engine::Camera>();
}

void paint_fidget_spinners_thumbnail(engine::Image& img) {
  img.clear(engine::rgb(0x8A6CFF));
}

shell::CatalogueEntry fidget_spinners_entry() {
  shell::CatalogueEntry entry;
  entry.scene = std::string(kFidgetSpinnersScene);
  entry.title = "Fidget Spinners";
  entry.paint_thumbnail = paint_fidget_spinners_thumbnail;
  entry.build_scene = build_fidget_spinners;
  return entry;
}

}  // namespace toys
