// Placeholder until the toy is built: a camera and a flat tile.
#include "toys/pop/bubble_wrap_scene.h"

#include "engine/render/camera.h"

namespace toys {

void build_bubble_wrap(engine::Engine& e) {
  engine::Object* cam = e.create("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<engine::Camera>();
}

void paint_bubble_wrap_thumbnail(engine::Image& img) {
  img.clear(engine::rgb(0x38B6FF));
}

shell::CatalogueEntry bubble_wrap_entry() {
  shell::CatalogueEntry entry;
  entry.scene = std::string(kBubbleWrapScene);
  entry.title = "Bubble Wrap";
  entry.paint_thumbnail = paint_bubble_wrap_thumbnail;
  entry.build_scene = build_bubble_wrap;
  return entry;
}

}  // namespace toys
