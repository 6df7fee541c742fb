// The pop-it toys scene: one animal pop toy on a mint table seen from above
// at a slant, the turn counter at the top, the red mark and the confetti,
// and a row of animal cards at the bottom. The controller's editor-set
// values live here.
#include "toys/pop/pop_it_toys_scene.h"

#include <string>

#include "art/flat_meshes.h"
#include "art/palette.h"
#include "art/pop_domes.h"
#include "art/sounds.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_image.h"
#include "shell/ui_build.h"
#include "toys/common/item_row.h"
#include "toys/common/light_rig.h"
#include "toys/common/pop_board_ui.h"
#include "toys/common/scene_objects.h"
#include "toys/pop/pop_it_toys.h"
#include "toys/pop/pop_it_toys_art.h"
#include "toys/pop/pop_it_toys_looks.h"

namespace toys {

namespace {

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using pop_toys::ToyDesign;

// --- Layout ---
constexpr Vec3 kCameraAt{0, 16.5f, -10.2f};
// From the camera this is 16.5 down and 9.9 forward, so the view tilts about 59 degrees below the
// horizontal.
constexpr Vec3 kCameraLooksAt{0, 0, -0.3f};
constexpr float kFieldOfView = 30;
// The UI, in the 1080 x 1920 reference, origin at the bottom left.
constexpr float kCounterFromTop = 360;
// A step of 176 with cards 150 wide leaves 26 between neighbours. The inset is worked out from the
// same 150 x 150, so change both together.
constexpr scene::ItemRowLayout kCards{
    .y = 300, .card = {150, 150}, .step = 176, .face_inset = scene::card_image_inset(150, 150)};
constexpr float kMarkSize = 260;

void build_camera(Engine& e) {
  engine::Camera* c = scene::perspective_camera(e, {.field_of_view = kFieldOfView, .near_clip = 1},
                                                art::backdrop(art::Backdrop::mint).top);
  c->transform().set_position(kCameraAt);
  c->transform().look_at(kCameraLooksAt);
}

// The light rig is for the silicone toys; the table is unlit and shows its texture's own colours
// whatever the lights are set to.
void build_table(Engine& e) {
  scene::build_light_rig(e, {.ambient = Color(0.36f, 0.34f, 0.36f, 1),
                             .key_towards = Vec3(0.75f, -1.25f, -0.55f),
                             .fill_towards = Vec3(-0.9f, -0.5f, 0.6f),
                             .fill_intensity = 0.32f});
  scene::mesh_object(e, "Table", art::floor_quad({12, 16}, Color(1)),
                     scene::unlit(false, pop_toys::table_texture(e)), nullptr, {0, 0, 0.6f});
}

// Animal `index` under `root`: its body and one pressable dome per bubble,
// each with its light as child 0.
PopItToy* build_toy(Engine& e, Object* root, size_t index) {
  // The index is not checked here; build_pop_it_toys stays below toy_designs().size().
  const ToyDesign& d = pop_toys::toy_designs()[index];
  constexpr float u = pop_toys::kWorldScale;
  // The material is white because the animal's colours come from its texture.
  Object* body = scene::mesh_object(e, "PopItToy " + std::to_string(index) + " " + d.name, pop_toys::toy_mesh(d),
                                    pop_toys::silicone(Color(1), pop_toys::toy_texture(e, index)), root);
  auto* toy = body->add_component<PopItToy>();
  // In world units the radius is 27 * 0.01 = 0.27 and the height 0.27 * 0.62 = 0.1674. The
  // collider and the light are sized from these two, so they follow the design constants.
  const float radius = pop_toys::kBubbleRadius * u, height = radius * pop_toys::kDomeRatio;
  // Bubbles are added in design order, so toy->rend[i] is d.bubbles[i]. The patterns name bubbles
  // by that position, and a different order here would light the wrong ones.
  for (size_t i = 0; i < d.bubbles.size(); ++i) {
    Object* b = e.create("Bubble " + std::to_string(i), &body->transform());
    b->set_tag(kPopItToyTag);
    // Design y runs toward the far side and becomes z here; the bubble's origin sits on the
    // plate's top, at 14 * 0.01 = 0.14.
    b->transform().set_local_position({d.bubbles[i].x * u, pop_toys::kPlateHeight * u, d.bubbles[i].y * u});
    // Has to stay the first child made under the bubble to be child 0. Ring and Shine hang under
    // it, so one set_active call shows or hides both.
    Object* light = e.create("Light", &b->transform());
    // 0.27 * 3.2 = 0.864 against a dome 0.54 across, so the ring shows round the foot. The lift of
    // 0.004 keeps it from lying in the same plane as the plate.
    Object* ring = scene::mesh_object(e, "Ring", art::floor_quad(Vec2(radius * 3.2f), Color(1)),
                                      scene::unlit(true, pop_toys::ring_texture()), light, {0, 0.004f, 0});
    ring->get_component<engine::MeshRenderer>()->sorting_order = 1;
    // Floats 0.01 above the dome's top, at about 0.177 over the plate, and sorts after the ring.
    Object* shine = scene::mesh_object(e, "Shine", art::floor_quad(Vec2(radius * 1.8f), Color(1)),
                                       scene::unlit(true, pop_toys::glow_texture()), light, {0, height + 0.01f, 0});
    shine->get_component<engine::MeshRenderer>()->sorting_order = 2;
    light->set_active(false);
    // The flecks of a press take their tint from this material's colour, so it must carry the
    // bubble's own colour.
    auto* r = b->add_component<engine::SkinnedMeshRenderer>(pop_toys::bubble_mesh(),
                                                            pop_toys::silicone(d.bubble_colours[i]));
    auto* col = b->add_component<engine::CylinderCollider>();
    col->set_radius(radius);
    col->set_height(height);
    // Centred at half its height, the collider reaches from the plate to the dome's top.
    col->set_center({0, height * 0.5f, 0});
    auto* each = b->add_component<EachPopItToy>();
    each->s_rend = r;
    toy->rend.emplace_back(each);
  }
  return toy;
}

// One card per animal; the ring marks the one in play.
std::vector<Object*> build_cards(Engine& e, Object* canvas, PopItToyGameController& controller) {
  // The callbacks below hold a handle, not the reference, since they may be called after the
  // controller is gone. A pick then does nothing and the current index reads -1, which is no
  // card's index.
  const engine::Handle<PopItToyGameController> c(&controller);
  scene::ItemRowSpec row;
  row.name = "Toy Buttons";
  row.prefix = "PopItToys";
  row.count = int(pop_toys::toy_designs().size());
  row.layout = kCards;
  row.card = [&e](int i) {
    scene::ItemCard card;
    card.face = pop_toys::card_sprite(e, size_t(i));
    return card;
  };
  row.on_pick = [c](int i) {
    if (c) c->Selection(i);
  };
  row.current = [c] { return c ? c->selectedIndex : -1; };
  return scene::build_item_row(e, canvas, row).buttons;
}

}  // namespace

// The controller comes before the cards, whose callbacks need it, and its lists are filled before
// the looks are attached. One index runs through it all: design i, _popItToys[i] and card i are
// the same animal.
void build_pop_it_toys(Engine& e) {
  e.service<engine::Physics3D>();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  build_camera(e);
  build_table(e);

  // The toy: the animals, the patterns and their controller.
  Object* root = e.create("PopItToys");
  Object* controller_object = e.create("PopItToyGameController");
  auto* source = controller_object->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);
  auto* controller = controller_object->add_component<PopItToyGameController>();
  for (size_t i = 0; i < pop_toys::toy_designs().size(); ++i)
    controller->_popItToys.emplace_back(build_toy(e, root, i));
  Object* pattern_root = e.create("Patterns");
  for (const std::vector<int>& p : pop_toys::patterns()) {
    // The controller takes patterns as components, so each list of positions gets an object of its
    // own under "Patterns".
    auto* g = e.create("Pattern", &pattern_root->transform())->add_component<GenerateRandomNumber>();
    g->randomnumber = p;
    controller->generated_number.emplace_back(g);
  }
  controller->audiosource = source;
  // Takes the first clip of the set, which therefore must not be empty.
  controller->popfx = art::pop_dome_clips().front();
  controller->succes = art::pop_success_clip();
  controller->wrong = art::thud_sound({.seed = 23, .volume = 0.8f, .name = "popit_toys_wrong"});
  controller->confet = art::crack_sound({.seed = 31, .volume = 0.6f, .name = "popit_toys_confetti"});
  controller->confets = add_confetti(e, Vec3(0, 0.6f, 0));

  // Its UI.
  Object* canvas = shell::ui::canvas(e, "PopItToys Canvas", 0);
  controller->counttxt = scene::pop_counter(e, canvas, kCounterFromTop);
  engine::UiImage* mark = shell::ui::image(e, "Red", canvas, pop_toys::wrong_mark(e));
  shell::ui::place(&mark->object(), {0.5f, 0.5f}, {0, 120}, Vec2(kMarkSize));
  // Placed first and then switched off, so the mark is ready for the controller to show after a
  // wrong press.
  mark->object().set_active(false);
  controller->red = &mark->object();
  for (Object* button : build_cards(e, canvas, *controller)) controller->btns.emplace_back(button);

  // The wiring of its looks.
  add_pop_toy_feedback(e, *controller_object, *controller);
}

// Hands over functions, not results: the thumbnail is painted and the scene built when these are
// called.
shell::CatalogueEntry pop_it_toys_entry() {
  return {.scene = std::string(kPopItToysScene),
          .title = "Pop It Toys",
          .paint_thumbnail = pop_toys::paint_thumbnail,
          .build_scene = build_pop_it_toys};
}

}  // namespace toys
