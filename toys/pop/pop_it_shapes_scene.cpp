// The pop-it shapes scene: one flat shaped board at a time on a sky-blue
// backdrop, a counter at the top, the candy wash of the fill animation on
// its own canvas and a row of shape cards at the bottom. A 2D scene: an
// orthographic camera and sprites. The controller's editor-set values live here.
#include "toys/pop/pop_it_shapes_scene.h"

#include <algorithm>
#include <string>

#include "art/pop_domes.h"
#include "art/sounds.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_image.h"
#include "shell/ui_build.h"
#include "toys/common/item_row.h"
#include "toys/common/pop_board_ui.h"
#include "toys/common/scene_objects.h"
#include "toys/pop/pop_it_shapes.h"
#include "toys/pop/pop_it_shapes_art.h"
#include "toys/pop/pop_it_shapes_looks.h"

namespace toys {

namespace {

using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using pop_shapes::ShapeDesign;

// --- Layout, in world units (the reference screen is 10.8 x 19.2) ---
constexpr float kReferenceHalfHeight = 9.6f;
constexpr float kFitHalfWidth = 5.3f;  // a narrower phone zooms out until the widest board fits
constexpr Vec3 kBoardAt{0, 0.5f, 0};
// The UI, in the 1080 x 1920 reference, origin at the bottom left.
constexpr float kCounterFromTop = 330;
constexpr scene::ItemRowLayout kCards{
    .y = 300, .card = {150, 150}, .step = 176, .face_inset = scene::card_image_inset(150, 150)};
constexpr float kWashHeight = 2600;

// Draw order, back to front.
constexpr int kBackdropOrder = -10;
constexpr int kBoardOrder = 0;
constexpr int kDomeOrder = 1;

engine::Camera& build_camera(Engine& e) {
  const float aspect = e.service<engine::Screen>().aspect();
  const float half_height = std::max(kReferenceHalfHeight, kFitHalfWidth / std::max(aspect, 0.1f));
  return *scene::orthographic_camera(e, half_height, engine::Color(0.75f, 0.88f, 1, 1));
}

// Shape `index` under `root`: its board and one dome per spot of its design.
Object* build_shape(Engine& e, Object* root, size_t index) {
  const ShapeDesign& d = pop_shapes::shape_designs()[index];
  constexpr float u = 1 / pop_shapes::kDesignPerUnit;
  Object* shape = &scene::sprite_object(e, "PopItShape " + std::to_string(index) + " " + d.name, root,
                                        pop_shapes::board_sprite(e, index), kBoardAt, {.order = kBoardOrder})
                       ->object();
  auto* domes = shape->add_component<PopItShape>();
  shape->add_component<ShapePopIn>();
  for (size_t i = 0; i < d.domes.size(); ++i) {
    const pop_shapes::ShapeDome& spot = d.domes[i];
    const engine::Color colour = d.colours[spot.colour];
    engine::SpritePtr up = pop_shapes::dome_sprite(e, colour, d.dome_radius, false);
    auto* r = scene::sprite_object(e, "Dome " + std::to_string(i), shape, up, Vec3(spot.at * u, 0),
                                   {.order = kDomeOrder});
    Object& o = r->object();
    o.set_tag(kShapeDomeTag);
    o.add_component<engine::CircleCollider2D>()->set_radius(d.dome_radius * u);
    auto* child = o.add_component<PopItShapeChild>();
    child->Pop = r;
    child->unPoped = std::move(up);
    child->poped = pop_shapes::dome_sprite(e, colour, d.dome_radius, true);
    domes->_popItsChild.emplace_back(child);
  }
  return shape;
}

// The shape whose object is active, or -1.
int shape_on_show(const PopItShapeController& c) {
  for (size_t i = 0; i < c.popIts.size(); ++i)
    if (const Object* shape = c.popIts[i].get(); shape && shape->active_self()) return int(i);
  return -1;
}

// One card per shape; the ring marks the shape on show.
std::vector<Object*> build_shape_cards(Engine& e, Object* canvas, PopItShapeController& controller) {
  const engine::Handle<PopItShapeController> c(&controller);
  scene::ItemRowSpec row;
  row.name = "Shape Buttons";
  row.prefix = "PopItShapes";
  row.count = int(pop_shapes::shape_designs().size());
  row.layout = kCards;
  row.card = [&e](int i) {
    scene::ItemCard card;
    card.face = pop_shapes::card_face(e);
    // The picture goes in as the card's first child: the badge is its second.
    card.picture = pop_shapes::card_picture(e, size_t(i));
    card.picture_size = Vec2(kCards.card.x - 2 * kCards.face_inset);
    return card;
  };
  row.on_pick = [c](int i) {
    if (c) c->Selection(i);
  };
  row.current = [c] { return c ? shape_on_show(*c) : -1; };
  return scene::build_item_row(e, canvas, row).buttons;
}

}  // namespace

void build_pop_it_shapes(Engine& e) {
  e.service<engine::Physics2D>();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  engine::Camera& camera = build_camera(e);
  Object* backdrop = &scene::sprite_object(e, "Backdrop", nullptr, pop_shapes::backdrop_sprite(e), Vec3(0, 0, 1),
                                           {.order = kBackdropOrder})
                          ->object();
  (void)camera;

  // The toy: the shapes and their controller.
  Object* root = e.create("PopItShapes");
  Object* controller_object = e.create("PopItShapeController");
  auto* source = controller_object->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);
  auto* controller = controller_object->add_component<PopItShapeController>();
  controller->bg_transform = backdrop;
  for (size_t i = 0; i < pop_shapes::shape_designs().size(); ++i)
    controller->popIts.emplace_back(build_shape(e, root, i));
  controller->audioSource = source;
  controller->pop_Sfx = art::pop_dome_clips();
  controller->success_Sfx = art::pop_success_clip();
  controller->click_Sfx = art::click_sound({.seed = 5, .volume = 0.5f, .name = "popit_shapes_click"});

  // Its UI: the counter and the cards, and the wash on a canvas of its own.
  Object* canvas = shell::ui::canvas(e, "PopItShapes Canvas", 0);
  Object* fill_canvas = shell::ui::canvas(e, "Filler Canvas", PopItShapeController::kFillOrderHidden);
  controller->filler_canvas = fill_canvas->get_component<engine::Canvas>();
  controller->fill_anim =
      scene::pop_fill_wash(e, fill_canvas, kIsFillParameter, kWashHeight)->get_component<engine::Animator>();
  for (Object* button : build_shape_cards(e, canvas, *controller)) controller->_selectionBtns.emplace_back(button);

  // The wiring of its looks.
  auto* feedback = controller_object->add_component<ShapePopFeedback>();
  feedback->controller = controller;
  feedback->counter = scene::pop_counter(e, canvas, kCounterFromTop);
}

shell::CatalogueEntry pop_it_shapes_entry() {
  return {.scene = std::string(kPopItShapesScene),
          .title = "Pop It Shapes",
          .paint_thumbnail = pop_shapes::paint_thumbnail,
          .build_scene = build_pop_it_shapes};
}

}  // namespace toys
