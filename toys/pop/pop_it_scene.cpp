// The pop-it scene: six silicone boards on a soft table seen from above at
// a slant, a counter at the top, a colour wash for the fill animation and a
// row of board cards at the bottom. The editor-set values of the controller
// live here.
#include "toys/pop/pop_it_scene.h"

#include <string>

#include "art/flat_meshes.h"
#include "art/palette.h"
#include "art/pop_domes.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/ui.h"
#include "shell/ui_build.h"
#include "toys/common/item_row.h"
#include "toys/common/light_rig.h"
#include "toys/common/pop_board_ui.h"
#include "toys/common/scene_objects.h"
#include "toys/pop/pop_it.h"
#include "toys/pop/pop_it_art.h"
#include "toys/pop/pop_it_looks.h"

namespace toys {

namespace {

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using pop_it::BoardDesign;

// --- Layout ---
constexpr Vec3 kCameraAt{0, 14.0f, -8.9f};
constexpr Vec3 kCameraLooksAt{0, 0, -0.25f};
constexpr float kFieldOfView = 30;
// The UI, in the 1080 x 1920 reference, origin at the bottom left.
constexpr float kCounterFromTop = 360;
constexpr scene::ItemRowLayout kCards{
    .y = 300, .card = {150, 150}, .step = 168, .face_inset = scene::card_image_inset(150, 150)};
constexpr float kWashHeight = 2600;

void build_camera(Engine& e) {
  engine::Camera* c = scene::perspective_camera(e, {.field_of_view = kFieldOfView, .near_clip = 1},
                                                art::backdrop(art::Backdrop::lilac).top);
  c->transform().set_position(kCameraAt);
  c->transform().look_at(kCameraLooksAt);
}

void build_lights(Engine& e) {
  // The warm key comes from the far left of the board: the upper left on screen.
  scene::build_light_rig(e, {.ambient = Color(0.34f, 0.32f, 0.36f, 1),
                             .key_towards = Vec3(0.75f, -1.25f, -0.55f),
                             .fill_towards = Vec3(-0.9f, -0.5f, 0.6f),
                             .fill_intensity = 0.32f});
}

void build_table(Engine& e) {
  scene::mesh_object(e, "Table", art::floor_quad({12, 16}, Color(1)), scene::unlit(false, pop_it::table_texture(e)),
                     nullptr, {0, 0, 0.6f});
  Object* pool = scene::mesh_object(e, "Table Glow", art::floor_quad({9, 9}, Color(1)),
                                    scene::unlit(true, pop_it::table_glow()), nullptr, {0, 0.002f, 0.3f});
  pool->get_component<engine::MeshRenderer>()->sorting_order = -2;
}

// Board `index` under `root`: its solid, its shadow on the table and one
// pressable dome per bubble of its design.
Object* build_board(Engine& e, Object* root, size_t index) {
  const BoardDesign& d = pop_it::board_designs()[index];
  constexpr float u = pop_it::kWorldScale;
  Object* board = scene::mesh_object(e, "PopIt " + std::to_string(index) + " " + d.name, pop_it::board_mesh(d),
                                     pop_it::silicone(Color(1), pop_it::board_texture(e, index)), root);
  board->add_component<PopIt>()->PopCount = int(d.bubbles.size());
  board->add_component<BoardPopIn>();
  Object* shadow =
      scene::mesh_object(e, "Board Shadow", art::floor_quad(Vec2(pop_it::board_shadow_side(d)), Color(1)),
                         scene::unlit(true, pop_it::board_shadow(e, index)), board, {0.08f, 0.004f, -0.12f});
  shadow->get_component<engine::MeshRenderer>()->sorting_order = -1;

  const float radius = pop_it::bubble_radius(d), height = pop_it::bubble_height(d);
  const auto dome = pop_it::bubble_dome(d);
  for (size_t i = 0; i < d.bubbles.size(); ++i) {
    const pop_it::BubbleSpot& spot = d.bubbles[i];
    Object* b = e.create("Bubble " + std::to_string(i), &board->transform());
    b->set_tag(kPopTag);
    b->transform().set_local_position({spot.at.x * u, pop_it::kPlateHeight * u, spot.at.y * u});
    auto* r = b->add_component<engine::SkinnedMeshRenderer>(dome, pop_it::silicone(spot.color));
    auto* col = b->add_component<engine::CylinderCollider>();
    col->set_radius(radius);
    col->set_height(height);
    col->set_center({0, height * 0.5f, 0});
    b->add_component<Pop>()->s_rend = r;
  }
  return board;
}

// The board whose object is active, or -1.
int board_on_show(const PopController& c) {
  for (size_t i = 0; i < c.popIts.size(); ++i)
    if (const Object* board = c.popIts[i].get(); board && board->active_self()) return int(i);
  return -1;
}

// One card per board; the ring marks the board on show.
Object* build_board_cards(Engine& e, Object* canvas, PopController& controller) {
  const engine::Handle<PopController> c(&controller);
  scene::ItemRowSpec row;
  row.name = "Board Buttons";
  row.prefix = "PopIts";
  row.count = int(pop_it::board_designs().size());
  row.layout = kCards;
  row.card = [&e](int i) {
    scene::ItemCard card;
    card.face = pop_it::card_sprite(e, size_t(i));
    return card;
  };
  row.on_pick = [c](int i) {
    if (c) c->PopItsSelection(i);
  };
  row.current = [c] { return c ? board_on_show(*c) : -1; };
  return scene::build_item_row(e, canvas, row).row;
}

}  // namespace

void build_pop_it(Engine& e) {
  e.service<engine::Physics3D>();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  build_camera(e);
  build_lights(e);
  build_table(e);

  // The toy: the boards and their controller.
  Object* root = e.create("PopIts");
  Object* controller_object = e.create("PopController");
  auto* source = controller_object->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);
  auto* controller = controller_object->add_component<PopController>();
  for (size_t i = 0; i < pop_it::board_designs().size(); ++i) controller->popIts.emplace_back(build_board(e, root, i));
  controller->popCout = 0;
  controller->audiosource = source;
  controller->popfx = art::pop_dome_clips().front();
  controller->successfx = art::pop_success_clip();

  // Its UI.
  Object* canvas = shell::ui::canvas(e, "PopIt Canvas", 0);
  controller->filler = scene::pop_fill_wash(e, canvas, kFillerParameter, kWashHeight);
  controller->showCount = scene::pop_counter(e, canvas, kCounterFromTop);
  controller->btn_transform = build_board_cards(e, canvas, *controller);

  // The wiring of its looks.
  add_press_flecks(e, *controller_object, *controller);
}

shell::CatalogueEntry pop_it_entry() {
  return {.scene = std::string(kPopItScene),
          .title = "Pop It",
          .paint_thumbnail = pop_it::paint_thumbnail,
          .build_scene = build_pop_it};
}

}  // namespace toys
