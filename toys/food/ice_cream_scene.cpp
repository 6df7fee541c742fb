// The ice-cream scene: a pink soft-serve machine over a waffle cone in its
// holder on a parlour counter, eleven spiral layer curves over the cone, the
// chocolate and vanilla buttons, the progress bar, the target card and the
// finish pop-up. The editor-set values of the game live here.
#include "toys/food/ice_cream_scene.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/spline/spline.h"
#include "engine/ui/ui.h"
#include "kit/loop_voice.h"
#include "shell/gamemanager.h"
#include "shell/ui_build.h"
#include "toys/common/hint.h"
#include "toys/common/light_rig.h"
#include "toys/common/scene_objects.h"
#include "toys/food/ice_cream.h"
#include "toys/food/ice_cream_art.h"
#include "toys/food/ice_cream_looks.h"
#include "toys/food/ice_cream_machine.h"

namespace toys {

namespace {

namespace ui = shell::ui;
using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using ice_art::Part;

// --- Layout, in world units: the cone's rim at y = 0 of the ice cream base. ---
constexpr Vec3 kTrackAt{0, 0, 0};
// The track is turned so that this axis runs to the right of the screen, which puts -10 ten units
// to the left of the machine.
constexpr float kOffstage = -10;      // the base's local z before it slides in
constexpr float kCounterTop = -1.5f;  // in the base's space
constexpr float kMachineY = 1.5f;     // the machine's height (its nozzle tip lies 0.3 lower)
// The layers: one turn each, round a swirl that narrows to its tip.
constexpr int kPointsPerTurn = 16;
// At turn 11, the end of the last layer, the curve is 0.07 + 0.095 * 11 = 1.115 high. The nozzle
// tip is at 1.5 - 0.3 = 1.2, so the finished swirl just clears it; raising the rise per turn or
// the layer count eats into that gap.
constexpr float kSwirlBottom = 0.07f, kTurnRise = 0.095f;
// The scene's own flavour plan (the first level), layer by layer.
constexpr CreamType kFirstPlan[kIceCreamLayers] = {CreamType::CHOCOLATE, CreamType::CHOCOLATE, CreamType::CHOCOLATE,
                                                   CreamType::VANILLA,   CreamType::VANILLA,   CreamType::VANILLA,
                                                   CreamType::CHOCOLATE, CreamType::CHOCOLATE, CreamType::VANILLA,
                                                   CreamType::VANILLA,   CreamType::VANILLA};
// Enough pieces in the pool for a whole run, so none is made while playing.
constexpr int kPooledPieces = kRunPieces + 8;
// UI, in reference pixels.
constexpr float kButtonY = 360, kButtonX = 290, kButtonSize = 300;
constexpr float kPopUpY = 330;  // the pop-up card's centre above the screen's

Object* part_object(Engine& e, std::string name, const Part& part, Object* parent, Vec3 at) {
  return scene::mesh_object(e, std::move(name), part.mesh, part.material, parent, at);
}

// --- Camera, lights and room ---

void build_camera_and_room(Engine& e) {
  Object* rig = e.create("Camera Rig");
  rig->transform().set_position({0, 1.75f, -8.6f});
  // The position has to be set first, because the direction to look in is worked out from where
  // the rig stands. The aim point is 0.85 lower than the rig over a distance of 8.6, a tilt of
  // under six degrees.
  rig->transform().look_at({0, 0.9f, 0});
  scene::perspective_camera(e, {.field_of_view = 38}, engine::rgb(0xFFE9EF), rig);
  scene::build_light_rig(e, {.key_towards = Vec3(0.8f, -1.1f, 0.7f), .key_intensity = 1.0f});
  part_object(e, "Wall", ice_art::wall(), nullptr, {0, 3, 4});
  // With the track at height 0 this comes to -1.75, a quarter unit under the counter top that the
  // holder's shadow is placed against.
  part_object(e, "Counter", ice_art::counter(), nullptr, {0, kTrackAt.y + kCounterTop - 0.25f, 1.2f});
}

// --- The ice cream: the cone in its holder, the layer curves and the pool of pieces ---

float swirl_radius(float turn) {
  // The radius runs from 0.41 at turn 0 to about 0.09 at turn 11, shrinking faster towards the tip
  // because the power is below one. The max keeps the base from going negative, where a fractional
  // power gives NaN; from turn 12 on the radius stays at 0.03.
  return 0.38f * std::pow(std::max(0.0f, 1 - turn / 12.0f), 0.75f) + 0.03f;
}

// Makes one spline for each layer, all of them cut from a single continuous spiral. They hang
// under the base, so they travel with the cone when it slides.
void build_layers(Engine& e, Object* base) {
  constexpr float two_pi = 2 * std::numbers::pi_v<float>;
  for (int layer = 0; layer < kIceCreamLayers; ++layer) {
    std::vector<Vec3> pts;
    // The end point is included, giving 17 points. Point 16 of one layer and point 0 of the next
    // have the same turn value, so neighbouring curves meet without a gap.
    for (int i = 0; i <= kPointsPerTurn; ++i) {
      // Whole turns count the layers and the fraction is the way round. Layer 3, point 4 gives
      // turn 3.25: a quarter of the way round, radius about 0.33 and height 0.07 + 0.095 * 3.25 =
      // 0.379, so the point is about (0, 0.379, 0.33).
      const float turn = float(layer) + float(i) / kPointsPerTurn;
      const float a = two_pi * turn;
      const float r = swirl_radius(turn);
      pts.push_back({r * std::cos(a), kSwirlBottom + kTurnRise * turn, r * std::sin(a)});
    }
    Object* curve = e.create("Layer " + std::to_string(layer), &base->transform());
    curve->add_component<engine::Spline>()->set_points(std::move(pts));
    // The layer number must match the curve's place in the spiral, and it is also the index into
    // the flavour plan.
    curve->add_component<CreamSpline>()->CreamInfo = {layer, kFirstPlan[layer]};
  }
}

// The pattern that the pool's pieces are copied from. Vanilla is just the look it starts with, as
// the pool is handed the materials of both flavours.
Object* piece_template(Engine& e) {
  Object* t = e.create_template(CreamPiecePoolManager::CREAM_PATH);
  t->add_component<engine::MeshFilter>(ice_art::cream_piece_mesh());
  t->add_component<engine::MeshRenderer>(ice_art::cream_material(CreamType::VANILLA));
  t->add_component<CreamPiece>()->set_enabled(false);  // it wakes to fly
  return t;
}

// The pool's object is a child of the base, and the pieces made here are children of the pool, so
// they all move with the cone.
void build_pool(Engine& e, Object* base) {
  Object* o = e.create("CreamPiecePoolManager", &base->transform());
  auto* pool = o->add_component<CreamPiecePoolManager>();
  pool->_chocolateMaterial = ice_art::cream_material(CreamType::CHOCOLATE);
  pool->_vanillaMaterial = ice_art::cream_material(CreamType::VANILLA);
  Object* tmpl = piece_template(e);
  pool->_creamPiece = tmpl;
  // The copies are made up front and switched off at once, so they stay out of sight until they
  // are needed.
  for (int i = 0; i < kPooledPieces; ++i) e.instantiate(*tmpl, &o->transform())->set_active(false);
}

// Two nested objects split direction from facing. The track's yaw of 90 degrees turns the base's
// local z into the screen's horizontal, and the base's yaw of -90 cancels the turn for the cone
// itself. Sliding the cone therefore means changing one number, its local z, from kOffstage to 0
// under the machine.
IceCreamBase* build_ice_cream_base(Engine& e) {
  Object* track = e.create("Cone Track");
  track->transform().set_position(kTrackAt);
  track->transform().set_euler_angles({0, 90, 0});  // the base's local z runs to the right of the screen
  Object* base = e.create("IceCreamBase", &track->transform());
  base->transform().set_local_position({0, 0, kOffstage});
  base->transform().set_local_rotation(engine::quat_from_euler({0, -90, 0}));

  part_object(e, "Cone", ice_art::waffle_cone(), base, {0, 0, 0});
  part_object(e, "Cone Rim", ice_art::cone_rim(), base, {0, 0.01f, 0});
  part_object(e, "Cone Holder", ice_art::cone_stand(), base, {0, 0, 0});
  // Lifted 0.005 above the counter top, since two surfaces at the same height would flicker
  // through each other.
  scene::contact_shadow(e, "Holder Shadow", base, {0, kCounterTop + 0.005f, 0}, {1.5f, 1.2f}, 0.35f);
  build_layers(e, base);
  build_pool(e, base);
  // Added last, when the cone, the layer curves and the pool already hang under the base.
  return base->add_component<IceCreamBase>();
}

// --- The machine ---

CreamMachineBase* build_machine(Engine& e) {
  // The rail has no parent, unlike the other parts, so it stays in place when the machine's own
  // transform moves. Its height is 1.5 + 1.55 = 3.05.
  part_object(e, "Gantry", ice_art::gantry_rail(), nullptr, {0, kMachineY + 1.55f, 0.1f});
  Object* m = e.create("CreamMachine");
  m->transform().set_position({0, kMachineY, 0});
  part_object(e, "Arm", ice_art::machine_arm(), m, {0, 1.3f, 0.1f});
  part_object(e, "Body", ice_art::machine_body(), m, {0, 0.5f, 0});
  part_object(e, "Band", ice_art::machine_panel(), m, {0, 0.32f, -0.41f});
  part_object(e, "Lid", ice_art::machine_lid(), m, {0, 0.94f, 0});
  part_object(e, "IceCreamFilter", ice_art::nozzle(), m, {0, 0.0f, 0});
  // Chocolate is on the left and vanilla on the right, the same sides as their buttons in
  // build_ui; swap both or neither.
  const struct {
    const char* name;
    CreamType type;
    float x;
  } levers[] = {{"ChocolateStick", CreamType::CHOCOLATE, -0.42f}, {"VanillaStick", CreamType::VANILLA, 0.42f}};
  for (const auto& l : levers) {
    // The stick is an empty object at the lever's foot. The rod and knob are its children, so
    // turning the stick swings both about that point.
    Object* stick = e.create(l.name, &m->transform());
    stick->transform().set_local_position({l.x, 0.62f, -0.42f});
    part_object(e, "Rod", ice_art::lever_rod(), stick, {0, 0, 0});
    part_object(e, "Knob", ice_art::lever_knob(l.type), stick, {0, 0.55f, 0});
  }
  m->add_component<CreamMachineMovementController>();
  m->add_component<CreamMachineCreamController>();
  // All three components share one object, which lets build_ice_cream fetch the cream controller
  // from the pointer returned here.
  return m->add_component<CreamMachineBase>();
}

// --- The UI ---

struct Ui {
  // build_ui fills these in and build_ice_cream reads them once, to wire the installer, the game
  // manager and the target card.
  Object* canvas = nullptr;
  PlayerView* view = nullptr;
  GameFinishedPopUp* popup = nullptr;
  PlayerInputController* input = nullptr;
  Object* restart = nullptr;
  Object* chocolate = nullptr;
  Object* vanilla = nullptr;
};

// Builds a complete flavour button: the picture that takes touches, its label, the press logic,
// the dispenser's looping hum and the look with its up and down pictures.
CreamButton* flavour_button(Engine& e, Object* canvas, CreamType type, float x, const char* label) {
  engine::UiImage* face = ui::image(e, label, canvas, ice_art::flavour_button(e, type, false));
  face->raycast_target = true;
  ui::place(&face->object(), {0.5f, 0}, {x, kButtonY}, {kButtonSize, kButtonSize});
  engine::Text* text = ui::text(e, "Label", &face->object(), label, 46, Color(1));
  text->use_outlined_look();
  ui::place(&text->object(), {0.5f, 1}, {0, 40}, {420, 70});

  auto* button = face->object().add_component<CreamButton>();
  button->CreamType = type;
  auto* source = face->object().add_component<engine::AudioSource>();
  source->set_clip(ice_art::dispenser_hum(type));
  source->set_loop(true);
  // Without this the hum would start by itself as soon as the button is shown.
  source->set_play_on_awake(false);
  kit::LoopVoice::guard(*source);
  // In spite of its name, this field holds the hum's audio source. The game manager has a field of
  // the same name, which gets the chocolate button's source.
  button->cone = source;

  auto* look = face->object().add_component<CreamButtonLook>();
  look->button = button;
  look->face = face;
  look->up = ice_art::flavour_button(e, type, false);
  look->down = ice_art::flavour_button(e, type, true);
  face->object().set_active(false);  // shown when the cone has arrived
  return button;
}

// The root covers the whole screen and carries the logic, while the shade and card are its
// children. Switching that one object on or off therefore shows or hides everything, and it starts
// switched off.
GameFinishedPopUp* build_popup(Engine& e, Object* parent) {
  Object* dim = ui::node(e, "GameFinishedPopUp", parent);
  ui::stretch(dim);
  engine::UiImage* shade = ui::image(e, "Shade", dim, nullptr, engine::rgb(0x3B2A4D, 0.25f));
  ui::stretch(&shade->object());
  shade->raycast_target = true;  // the game under the pop-up takes no touches
  engine::UiImage* card = ui::image(e, "Card", dim, ice_art::card(e));
  // Over the machine, so the finished ice cream shows below it.
  ui::place(&card->object(), {0.5f, 0.5f}, {0, kPopUpY}, {720, 660});
  engine::Text* title = ui::text(e, "Title", &card->object(), "Level done!", 80, engine::rgb(0xE8456A));
  ui::place(&title->object(), {0.5f, 1}, {0, -150}, {640, 110});
  engine::Text* percent = ui::text(e, "Percentage", &card->object(), "Accuracy %0", 64, engine::rgb(0x3B2A4D));
  // The number changes during play, so all ten digits are listed beside the fixed words; the
  // starting text alone contains just a zero.
  percent->prepared_glyphs = "Accuracy %0123456789";
  ui::place(&percent->object(), {0.5f, 0.5f}, {0, 20}, {640, 100});
  engine::Button* next = ui::button(e, "Next Level", &card->object(), ice_art::pill(e, engine::rgb(0x4CD97B)));
  ui::place(&next->object(), {0.5f, 0}, {0, 160}, {420, 150});
  engine::Text* label = ui::text(e, "Label", &next->object(), "NEXT", 64, Color(1));
  label->use_outlined_look();
  ui::stretch(&label->object());

  auto* popup = dim->add_component<GameFinishedPopUp>();
  popup->_percentageText = percent;
  popup->_nextLevelButton = next;
  auto* chime = dim->add_component<engine::AudioSource>();
  chime->set_clip(ice_art::finish_chime());
  chime->set_play_on_awake(false);
  auto* entrance = dim->add_component<PopUpEntrance>();
  entrance->card = &card->object();
  entrance->chime = chime;
  dim->set_active(false);
  return popup;
}

// Draws the wanted ice cream as a stack of flat bands, one for each layer, with a marker beside
// them. It needs the finished base and cream controller, so it is built after both.
void build_target_card(Engine& e, Object* canvas, IceCreamBase& base, CreamMachineCreamController& cream) {
  engine::UiImage* card = ui::image(e, "Target Card", canvas, ice_art::card(e));
  ui::place(&card->object(), {0, 1}, {170, -560}, {280, 520});
  engine::Text* title = ui::text(e, "Title", &card->object(), "TARGET", 40, engine::rgb(0xE8456A));
  ui::place(&title->object(), {0.5f, 1}, {0, -62}, {240, 56});
  auto* target = card->object().add_component<TargetCard>();
  target->iceCream = &base;
  target->cream = &cream;
  for (int layer = 0; layer < kIceCreamLayers; ++layer) {
    // Band widths follow the real swirl, measured at the middle of each layer. Layer 0 has ratio 1
    // and gets 190 + 20 = 210; layer 10 has a ratio of about 0.28 and gets about 72.
    const float width = 190 * (swirl_radius(float(layer) + 0.5f) / swirl_radius(0.5f)) + 20;
    engine::UiImage* b = ui::image(e, "Band " + std::to_string(layer), &card->object(), ice_art::band(e));
    // Bands are 30 high and 32 apart, leaving a gap of 2. Layer 0 is lowest at 58 and layer 10 is
    // at 58 + 320 = 378.
    ui::place(&b->object(), {0.5f, 0}, {10, 58 + 32.0f * float(layer)}, {width, 30});
    // Added from the bottom up, so a band's index in the list is its layer number.
    target->bands.emplace_back(b);
  }
  engine::UiImage* mark = ui::image(e, "Marker", &card->object(), ice_art::marker(e));
  // The same height as the lowest band, so the marker starts out beside layer 0.
  ui::place(&mark->object(), {0, 0}, {34, 58}, {34, 34});
  target->marker = &mark->object();
}

Ui build_ui(Engine& e) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  Object* canvas = ui::canvas(e, "Ice Cream Canvas", 0);
  Ui out;
  out.canvas = canvas;

  Object* view_root = ui::node(e, "PlayerView", canvas);
  ui::stretch(view_root);
  out.view = view_root->add_component<PlayerView>();
  view_root->add_component<SmoothnessSettings>();
  engine::UiImage* track = ui::image(e, "Progress Track", view_root, ice_art::bar_track(e));
  ui::place(&track->object(), {1, 0.5f}, {-80, 200}, {64, 640});
  engine::UiImage* fill = ui::image(e, "Progress Bar", &track->object(), ice_art::bar_fill(e));
  ui::place(&fill->object(), {0.5f, 0.5f}, {0, 0}, {36, 600});
  // A filled image shows a share of its height, so an amount of 0.5 shows 300 of the 600 pixels.
  // It starts at 0, an empty bar.
  fill->type = engine::ImageType::filled;
  fill->fill_method = engine::FillMethod::vertical;
  fill->set_fill_amount(0);
  out.view->_progressBar = fill;

  auto* input = e.create("PlayerInput")->add_component<PlayerInputController>();
  CreamButton* choco = flavour_button(e, canvas, CreamType::CHOCOLATE, -kButtonX, "CHOCOLATE");
  CreamButton* vanilla = flavour_button(e, canvas, CreamType::VANILLA, kButtonX, "VANILLA");
  input->_creamButtons = {choco, vanilla};
  out.input = input;
  out.chocolate = &choco->object();
  out.vanilla = &vanilla->object();

  engine::Button* restart = ui::button(e, "Restart", canvas, ice_art::restart_button(e));
  // Sits between the flavour buttons at their height. It reaches 75 to either side of the middle
  // and they begin at 290 - 150 = 140, so the touch areas don't overlap.
  ui::place(&restart->object(), {0.5f, 0}, {0, kButtonY}, {150, 150});
  out.restart = &restart->object();

  // The condition reads a static counter and captures nothing, so it stays valid after this
  // function has returned.
  scene::build_fading_hint(e, canvas, {.text = "hold a flavour to fill each layer", .size = 44, .at = {0, 880}},
                           [] { return shell::Gamemanager::countCream > 0; });
  // The pop-up hangs under the player view, so moving the view to the end of its siblings in
  // build_ice_cream lifts the pop-up over the buttons and the target card as well.
  out.popup = build_popup(e, view_root);
  return out;
}

}  // namespace

void build_ice_cream(Engine& e) {
  // The installer first: it wakes first and wires the scene before anything starts.
  auto* installer = e.create("IceGameInstaller")->add_component<IceGameInstaller>();
  build_camera_and_room(e);
  IceCreamBase* base = build_ice_cream_base(e);
  CreamMachineBase* machine = build_machine(e);
  auto* levels = e.create("IceLevelGenerator")->add_component<IceLevelGenerator>();
  const Ui parts = build_ui(e);
  // The controller is dereferenced unchecked, which relies on build_machine having put it on the
  // machine's own object.
  build_target_card(e, parts.canvas, *base, *machine->get_component<CreamMachineCreamController>());
  parts.view->transform().set_as_last_sibling();  // its pop-ups over the rest of the UI

  auto* manager = e.create("IceGameManager")->add_component<IceGameManager>();
  manager->restart = parts.restart;
  manager->choclbtn = parts.chocolate;
  manager->vanbtn = parts.vanilla;
  manager->cone = parts.chocolate->get_component<engine::AudioSource>();
  if (auto* restart = parts.restart->get_component<engine::Button>()) {
    // The listener keeps a handle and tests it on each click, so a click after the manager is gone
    // does nothing instead of using a dead pointer.
    const engine::Handle<IceGameManager> h(manager);
    restart->on_click.add_listener([h] {
      if (h) h->restartss();
    });
  }

  // The wiring waits until here because its fields point at objects made above, although the
  // installer itself had to be created first.
  installer->_playerView = parts.view;
  installer->_gameFinishedPopUp = parts.popup;
  installer->_iceCreamBase = base;
  installer->_creamMachineBase = machine;
  installer->_playerInput = parts.input;
  installer->_levelGenerator = levels;
  installer->_gameManager = manager;
}

// The entry carries the painting and building functions themselves, so asking for it builds no
// scene.
shell::CatalogueEntry ice_cream_entry() {
  shell::CatalogueEntry entry;
  entry.scene = std::string(kIceCreamScene);
  entry.title = "Ice Cream";
  entry.paint_thumbnail = ice_art::paint_thumbnail;
  entry.build_scene = build_ice_cream;
  return entry;
}

}  // namespace toys
