#include "app/gallery/engine_gallery_scene.h"

#include "app/gallery/gallery_sections.h"
#include "art/sprites.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/ui.h"

namespace app {

namespace {

using gallery::Card;
using gallery::Vec2;

// Two columns of five cards under a title, inside the screen's safe area.
constexpr float card_width = 500, card_height = 310, gutter = 20;
constexpr float first_row_top = 1690;

Card card_at(int column, int row, art::Candy accent) {
  const float x = column == 0 ? 30 + card_width / 2 : 1080 - 30 - card_width / 2;
  const float y = first_row_top - card_height / 2 - float(row) * (card_height + gutter);
  return {{x, y}, {card_width, card_height}, accent};
}

void add_camera(engine::Engine& e, const art::Gradient& sky) {
  engine::Object* camera = e.create("Main Camera");
  camera->set_tag("MainCamera");
  camera->transform().set_position(engine::Vec3(0, 0, -10));
  auto* cam = camera->add_component<engine::Camera>();
  cam->orthographic_size = 1920.0f / 2 / gallery::pixels_per_unit;
  cam->clear_color = sky.bottom;

  // The soft backdrop: a tall gradient stretched over the whole view.
  engine::SpriteRenderer* back = gallery::place_sprite(
      e, "backdrop", art::sprite(art::gradient_image(4, 256, sky), "backdrop"), {540, 960}, -100, 5);
  back->object().transform().set_local_scale(engine::Vec3(1080.0f / 4, 1920.0f / 256, 1));
}

// The house rig made of scene lights: a warm key from the upper left, in front
// of the scene, and a cool fill from the lower right. (The render-target card
// adds a point light of its own.)
void add_lights(engine::Engine& e) {
  auto directional = [&](const char* name, engine::Vec3 towards_light, engine::Color c, float intensity) {
    engine::Object* o = e.create(name);
    o->transform().look_at(-towards_light);
    auto* l = o->add_component<engine::Light>(engine::LightType::directional);
    l->color = c;
    l->intensity = intensity;
  };
  directional("key light", engine::Vec3(-0.55f, 0.75f, -0.65f), engine::Color(1.0f, 0.93f, 0.82f, 1), 0.85f);
  directional("fill light", engine::Vec3(0.7f, -0.2f, -0.55f), engine::Color(0.62f, 0.74f, 1.0f, 1), 0.3f);
}

engine::Transform& add_canvas(engine::Engine& e) {
  engine::Object* root = e.create("Canvas");
  root->add_component<engine::Canvas>();
  root->add_component<engine::CanvasScaler>()->set_match_width_or_height(0);
  return root->transform();
}

// The title stands on the right, level with the cards' right edge: the game's
// overlay buttons take the top-left corner of every scene.
void add_title(engine::Engine& e, engine::Transform& canvas) {
  auto line = [&](const char* name, const char* s, float y, float size, engine::Color c, bool bold) {
    engine::Object* o = e.create(name, &canvas);
    engine::RectTransform& r = engine::RectTransform::of(*o);
    r.set_anchors({0, 0}, {0, 0});
    r.set_pivot({1, 0.5f});
    r.set_size_delta({640, size * 1.4f});
    r.set_anchored_position({1080 - 34, y});
    auto* t = o->add_component<engine::Text>(s);
    t->font_size = size;
    t->bold = bold;
    t->color = c;
    t->raycast_target = false;
    t->set_alignment(engine::HAlign::right, engine::VAlign::middle);
  };
  line("title", "Engine Gallery", 1788, 68, art::ink::plum, true);
  line("subtitle", "every renderer feature, live", 1728, 28, art::ink::slate, false);
}

}  // namespace

void build_engine_gallery(engine::Engine& e) {
  add_camera(e, art::backdrop(art::Backdrop::sky));
  add_lights(e);
  engine::Transform& canvas = add_canvas(e);
  add_title(e, canvas);

  gallery::GalleryLinks links;
  gallery::build_sprites_card(e, card_at(0, 0, art::Candy::pink));
  gallery::build_meshes_card(e, card_at(1, 0, art::Candy::orange), links);
  gallery::build_blend_shapes_card(e, card_at(0, 1, art::Candy::green));
  gallery::build_lines_card(e, card_at(1, 1, art::Candy::yellow));
  gallery::build_particles_card(e, card_at(0, 2, art::Candy::blue), links);
  gallery::build_textures_card(e, card_at(1, 2, art::Candy::violet), links);
  gallery::build_masks_card(e, card_at(0, 3, art::Candy::orange));
  gallery::build_text_card(e, card_at(1, 3, art::Candy::pink), canvas);
  gallery::build_video_card(e, card_at(0, 4, art::Candy::green), canvas);
  // Last: its controls reach pieces of the cards above.
  gallery::build_controls_card(e, card_at(1, 4, art::Candy::blue), canvas, links);
}

}  // namespace app
