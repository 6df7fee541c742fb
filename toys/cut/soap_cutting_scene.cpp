// Placeholder until the toy is built: a camera and a flat tile.
#include "toys/cut/soap_cutting_scene.h"

#include "engine/render/camera.h"

namespace toys {

void build_soap_cutting(engine::Engine& e) {
  engine::Object* cam = e.create("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<engine::Camera>();
}

void paint_soap_cutting_thumbnail(engine::Image& img) {
  img.clear(engine::rgb(0x4CD97B));
}

shell::CatalogueEntry soap_cutting_entry() {
  shell::CatalogueEntry entry;
  entry.scene = std::string(kSoapCuttingScene);
  entry.title = "Soap Cutting";
  entry.paint_thumbnail = paint_soap_cutting_thumbnail;
  entry.build_scene = build_soap_cutting;
  return entry;
}

}  // namespace toys
