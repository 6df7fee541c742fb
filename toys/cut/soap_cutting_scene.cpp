// The soap cutting scene: a bathroom counter split by a tiled wall, a marble
// stand on one side and a wooden one on the other, six pastel soaps made of
// small blocks, and a steel knife with a candy handle. The camera swings
// round the wall to whichever stand holds the new bar. The editor-set values
// of the toy live here.
#include "toys/cut/soap_cutting_scene.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "art/flat_meshes.h"
#include "art/meshes.h"
#include "art/palette.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/pointer_dispatch3d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui.h"
#include "shell/ui_build.h"
#include "toys/common/hint.h"
#include "toys/common/input_block.h"
#include "toys/common/item_row.h"
#include "toys/common/light_rig.h"
#include "toys/common/scene_objects.h"
#include "toys/cut/soap_cutting.h"
#include "toys/cut/soap_cutting_art.h"
#include "toys/cut/soap_cutting_looks.h"

namespace toys {

namespace {

namespace sa = soap_art;
using engine::Color;
using engine::Engine;
using engine::Object;
using engine::rgb;
using engine::Vec2;
using engine::Vec3;
using scene::mesh_object;

// --- Layout, in world units. The knife slides along z; the wall stands in the x = 0 plane. ---
constexpr float kCounterY = -0.45f;  // the counter's top
constexpr float kStandTop = 0.05f;   // the bars stand here; their layers are 0.1 high
constexpr float kStandX = 1.15f;     // stand 0 at -x, stand 1 at +x
constexpr float kBarMidZ = 1.18f;    // the middle of every bar along z
constexpr float kViewMidZ = 1.75f;   // the camera looks here along z
constexpr float kCamDistance = 9.0f;
constexpr float kCamPitch = 40.0f;
constexpr float kSwingSeconds = 1.3f;
// Piece grid: along z, layers, across x.
constexpr int kLayers = 3;
constexpr int kAcross = 5;
constexpr Vec3 kCell{0.12f, 0.1f, 0.22f};
static_assert(kLayers == kSoapPasses, "every pass cuts one layer; the last pass finishes the bar");

// Physics layers: the pieces' bodies, their triggers, the blade, the knife's grab box.
constexpr int kPieceLayer = 8;
constexpr int kTriggerLayer = 12;
constexpr int kBladeLayer = 10;
constexpr int kGrabLayer = 11;

// A warm key from behind the camera at stand 0, a cool fill from the far side.
const scene::LightRig kLights{.ambient = {0.36f, 0.35f, 0.38f, 1},
                              .key_towards = {0.35f, -1.0f, -0.55f},
                              .key_color = {1.0f, 0.95f, 0.88f, 1},
                              .key_intensity = 0.95f,
                              .fill_towards = {-0.3f, -0.4f, 0.8f},
                              .fill_color = {0.78f, 0.86f, 1.0f, 1},
                              .fill_intensity = 0.4f};

// The soap cards above the banner strip, in reference pixels.
constexpr scene::ItemRowLayout kCards{
    .y = 300, .card = {176, 176}, .step = 172, .face_inset = scene::card_image_inset(176, 150)};

// --- The camera: stand 0 is seen from -x, stand 1 from +x; the swing goes round the wall's +z end. ---

struct View {
  Vec3 position;
  float yaw;
};

View view_at(float angle_degrees) {
  // angle 180: behind stand 0 (-x); 0: behind stand 1 (+x); 90: off the wall's end.
  constexpr float pi = std::numbers::pi_v<float>;
  const float a = angle_degrees * pi / 180;
  const float flat = kCamDistance * std::cos(kCamPitch * pi / 180);
  const float rise = kCamDistance * std::sin(kCamPitch * pi / 180);
  const float radius = kStandX + flat;
  const Vec3 pos(radius * std::cos(a), 0.55f + rise, kViewMidZ + radius * std::sin(a) * 0.55f);
  // Facing the centre line: yaw 90 looks along +x, 270 along -x.
  return {pos, 270.0f - angle_degrees};
}

engine::AnimClipPtr swing_clip(const std::string& name, float from, float to) {
  auto clip = std::make_shared<engine::AnimClip>(name);
  constexpr int steps = 8;
  std::vector<std::pair<float, Vec3>> pos, rot;
  for (int i = 0; i <= steps; ++i) {
    const float t = float(i) / steps;
    const float eased = t * t * (3 - 2 * t);
    const View v = view_at(from + (to - from) * eased);
    pos.emplace_back(t * kSwingSeconds, v.position);
    rot.emplace_back(t * kSwingSeconds, Vec3(kCamPitch, v.yaw, 0));
  }
  clip->position("", pos);
  clip->rotation("", rot);
  clip->event(0, "CamMoving").int_value = 1;
  clip->event(kSwingSeconds * 0.5f, "KnifePos");
  clip->event(kSwingSeconds, "CamMoving").int_value = 0;
  clip->event(kSwingSeconds, "checkbtns");
  return clip;
}

// The camera carries the controller: its animator's events reach it there.
Object* build_camera(Engine& e) {
  Object* cam = &scene::perspective_camera(e, {.field_of_view = 40}, rgb(0xDFF1F7))->object();
  const View v = view_at(180);
  cam->transform().set_position(v.position);
  cam->transform().set_euler_angles({kCamPitch, v.yaw, 0});

  // "Camera" flips at every spawn; the first flip (the first bar, on stand 0) keeps the view.
  auto ctl = std::make_shared<engine::AnimatorController>();
  ctl->add_bool("Camera", false);
  ctl->add_state("Stand0", nullptr);
  ctl->add_state("ToStand1", swing_clip("to_stand_1", 180, 0));
  ctl->add_state("ToStand0", swing_clip("to_stand_0", 0, -180));
  ctl->add_transition("Stand0", "ToStand1").when("Camera", engine::AnimCondition::Mode::if_not);
  ctl->add_transition("ToStand1", "ToStand0").when("Camera", engine::AnimCondition::Mode::if_true);
  ctl->add_transition("ToStand0", "ToStand1").when("Camera", engine::AnimCondition::Mode::if_not);
  cam->add_component<engine::Animator>(ctl);
  return cam;
}

void set_up_layers(Engine& e) {
  auto& physics = e.service<engine::Physics3D>();
  physics.set_gravity({0, -9.81f, 0});
  // Heaps of loose blocks need few solver passes to look right.
  physics.set_solver_iterations(4);
  // Cut pieces meet each other and the room; the pieces' triggers meet only the blade.
  for (int layer = 0; layer < engine::Physics3D::layer_count; ++layer) {
    physics.set_layers_collide(kPieceLayer, layer, layer == kPieceLayer || layer == 0);
    physics.set_layers_collide(kTriggerLayer, layer, layer == kBladeLayer);
    physics.set_layers_collide(kBladeLayer, layer, layer == kTriggerLayer);
    physics.set_layers_collide(kGrabLayer, layer, false);
  }
  e.service<engine::PointerEvents3D>().set_layer_mask(1u << kGrabLayer);
}

// --- The bathroom: a tiled wall between the stands, a marble counter, the two stands ---

void build_room(Engine& e) {
  const art::Gradient sky = art::backdrop(art::Backdrop::mint);
  const engine::MaterialPtr backdrop = sa::backdrop_material();
  for (float side : {-1.0f, 1.0f})
    mesh_object(e, "Backdrop", sa::wall_quad({40, 24}, sky.bottom, sky.top, -side), backdrop, nullptr,
                {side * 14, 6, kViewMidZ});
  mesh_object(e, "Tiled Wall", sa::wall_quad({9, 6}, Color(1), Color(1), -1), sa::tiles_material({9, 6}), nullptr,
              {0, kCounterY + 3, kViewMidZ});
  mesh_object(e, "Wall Edge",
              art::shared(scene::painted_mesh(art::rounded_box({0.12f, 6, 0.12f}, 0.05f), rgb(0xF4FAFB))),
              scene::lit(Color(1), 0.4f, 30), nullptr, {0, kCounterY + 3, kViewMidZ + 4.5f});

  mesh_object(e, "Counter", art::shared(art::rounded_box({16, 0.3f, 10}, 0.1f)), sa::counter_material({7, 7}), nullptr,
              {0, kCounterY - 0.15f, kViewMidZ + 1});
  Object* ground = e.create("Counter Top");
  ground->transform().set_position({0, kCounterY - 0.5f, kViewMidZ});
  ground->add_component<engine::BoxCollider>()->set_size({30, 1, 30});

  const Vec3 stand_size{0.7f, kStandTop - kCounterY, 2.3f};  // the bar overhangs it a little
  const engine::MaterialPtr looks[] = {sa::marble_stand_material(), sa::wood_stand_material()};
  for (int s = 0; s < 2; ++s) {
    const float x = s == 0 ? -kStandX : kStandX;
    Object* stand =
        mesh_object(e, s == 0 ? "Marble Stand" : "Wooden Stand", art::shared(art::rounded_box(stand_size, 0.07f)),
                    looks[s], nullptr, {x, (kStandTop + kCounterY) * 0.5f, kBarMidZ});
    stand->add_component<engine::BoxCollider>()->set_size(stand_size);
    scene::contact_shadow(e, "Stand Shadow", nullptr, {x - (s == 0 ? 0.25f : -0.25f), kCounterY + 0.004f, kBarMidZ},
                          {1.7f, 3.0f}, 0.3f);
  }
}

// --- The soaps: one template per kind, a bar of kinematic pieces ---

Object* soap_template(Engine& e, int kind_index) {
  const sa::SoapKind& kind = sa::soap_kinds()[size_t(kind_index)];
  Object* t = e.create_template(kind.name);
  auto* soap = t->add_component<Soap>();
  const int along = kind.cells_along;
  const float length = kCell.z * float(along);
  sa::BarShape bar;
  bar.half = Vec3(kCell.x * kAcross, kCell.y * kLayers, length) * 0.5f;
  bar.center = Vec3(0, kStandTop + bar.half.y, kBarMidZ);
  bar.round = 0.05f;
  bar.layered = kind.look.look == sa::Look::two_layer;
  // The knife's tip is its origin: through once it is past the bar's near end, back once past the far end.
  soap->minPos = kBarMidZ - length * 0.5f - 0.05f;
  soap->maxPos = kBarMidZ + length * 0.5f + 0.06f;

  const engine::MaterialPtr mat = sa::soap_material(kind_index);
  // Every piece faces -x, away from the knife's handle side and out over the counter.
  const engine::Quat facing = engine::quat_from_euler({0, -90, 0});
  const engine::Quat to_piece = glm::inverse(facing);
  auto body_mat = std::make_shared<engine::PhysicsMaterial>();
  // Slippery soap: a cut piece slides off the bar rather than sticking to the layer below.
  body_mat->dynamic_friction = body_mat->static_friction = 0.12f;
  for (int k = 0; k < along; ++k)
    for (int j = 0; j < kLayers; ++j)
      for (int i = 0; i < kAcross; ++i) {
        const Vec3 cell(kCell.x * (float(i) - float(kAcross - 1) * 0.5f), kStandTop + kCell.y * (float(j) + 0.5f),
                        kBarMidZ - length * 0.5f + kCell.z * (float(k) + 0.5f));
        Object* p = mesh_object(e, "Piece", art::shared(sa::piece(bar, cell, kCell, to_piece)), mat, t, cell);
        p->transform().set_local_rotation(facing);
        p->set_layer(kPieceLayer);
        auto* body = p->add_component<engine::Rigidbody>();
        body->set_is_kinematic(true);
        body->set_mass(1.2f);
        body->set_angular_drag(0.8f);
        // The solid block, off until the piece is cut: whole pieces never look for each other.
        auto* solid = p->add_component<engine::BoxCollider>();
        solid->set_size(Vec3(kCell.z, kCell.y, kCell.x) * 0.92f);
        solid->set_shared_material(body_mat);
        solid->set_enabled(false);
        // The trigger the blade meets, on a layer that meets only the blade.
        Object* edge = e.create("Piece Trigger", &p->transform());
        edge->set_layer(kTriggerLayer);
        auto* trigger = edge->add_component<engine::BoxCollider>();
        trigger->set_size(Vec3(kCell.z, kCell.y, kCell.x) * 0.94f);
        trigger->set_is_trigger(true);
        p->add_component<EachSoapPiece>()->solid = solid;
      }
  // What holds up the loose pieces over the layers still whole.
  Object* support = e.create("Soap Support", &t->transform());
  auto* support_box = support->add_component<engine::BoxCollider>();
  support_box->set_enabled(false);
  engine::PhysicsMaterial wet;  // the cut faces are slippery: loose pieces slide off the bar
  wet.dynamic_friction = wet.static_friction = 0.0f;
  support_box->set_material(wet);
  auto* holds = support->add_component<SoapSupport>();
  holds->bottom = kStandTop;
  holds->footprint = {bar.half.x * 2, bar.half.z * 2};
  holds->mid_z = kBarMidZ;
  return t;
}

// --- The knife: its blade a trigger along its edge, two looks (the handle
// towards either stand's camera), and a generous grab box for the finger ---

KnifeDrag* build_knife(Engine& e, Vec3 at) {
  Object* knife = e.create("Knife");
  knife->set_tag(kSoapKnifeTag);
  knife->set_layer(kBladeLayer);
  knife->add_component<KnifeForSoap>();
  constexpr float blade_len = 0.62f, blade_w = 0.86f;
  auto* blade = knife->add_component<engine::BoxCollider>();
  blade->set_size({blade_w, 0.04f, blade_len});
  blade->set_center({0, 0, blade_len * 0.5f});
  blade->set_is_trigger(true);

  const engine::TexturePtr steel = sa::knife_steel();
  auto* sides = knife->add_component<KnifeLookSide>();
  sides->west = sa::build_knife_look(e, knife, -1, steel, kBladeLayer);
  sides->east = sa::build_knife_look(e, knife, 1, steel, kBladeLayer);
  Object* shine = sa::build_knife_shine(e, knife);

  Object* grip = e.create("Knife Grab", &knife->transform());
  grip->set_layer(kGrabLayer);
  grip->transform().set_local_position({0, 0.25f, 0.3f});
  auto* grab = grip->add_component<engine::BoxCollider>();
  grab->set_size({1.1f, 0.9f, 1.4f});
  grab->set_is_trigger(true);
  knife->transform().set_position(at);

  auto* drag = grip->add_component<KnifeDrag>();
  drag->obj = knife;
  drag->main = shine;
  drag->savedValue = kSoapKnifeMaxZ;
  // The block drops the knife, as a lift does.
  scene::release_on_block(*grip, [h = engine::Handle<KnifeDrag>(drag)] {
    if (h) h->ismove = false;
  });
  return drag;
}

// --- The UI: a row of soap cards at the bottom, and a hint with a hand over the knife ---

void build_ui(Engine& e, SoapCuttingController& controller) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  Object* canvas = shell::ui::canvas(e, "Soap Canvas", 0);
  const engine::Handle<SoapCuttingController> ctl(&controller);
  const scene::ItemRow row = scene::build_item_row(
      e, canvas,
      {.name = "Soap Buttons",
       .prefix = "Soap",
       .count = int(controller.soaps.size()),
       .layout = kCards,
       .card = [&e](int i) { return scene::ItemCard{.face = sa::soap_card(e, i), .picture = {}}; },
       .on_pick =
           [ctl](int i) {
             if (ctl) ctl->Selection(i);
           },
       // The ring follows the bar on the stand: Selection, a reward and Next all set it.
       .current = [ctl] { return ctl ? ctl->currentIndex : -1; }});
  for (Object* b : row.buttons) controller._selectionBtns.emplace_back(b);

  scene::build_fading_hint(
      e, canvas, {.name = "Soap Hint", .text = "slide the knife through the soap", .hand_at = Vec2(-175, 225)},
      soap_first_cut(ctl), /*seconds=*/0);
}

}  // namespace

void build_soap_cutting(Engine& e) {
  set_up_layers(e);
  Object* cam = build_camera(e);
  scene::build_light_rig(e, kLights);
  build_room(e);

  // The toy: its controller on the camera, the two stands with their knife
  // anchors, a template per kind, the knife, its sound and the crumbs.
  auto* controller = cam->add_component<SoapCuttingController>();
  controller->cam_anim = cam->get_component<engine::Animator>();
  for (int s = 0; s < 2; ++s) {
    const float x = s == 0 ? -kStandX : kStandX;
    // Stand 1 is turned round so its pieces also fall towards its camera; the bar keeps its z range.
    Object* stand = e.create("Soap Stand " + std::to_string(s));
    stand->transform().set_position({x, 0, s == 0 ? 0.0f : 2 * kBarMidZ});
    stand->transform().set_euler_angles({0, s == 0 ? 0.0f : 180.0f, 0});
    controller->_soapPos.emplace_back(stand);
    Object* anchor = e.create("Knife Anchor " + std::to_string(s));
    anchor->transform().set_position({x, kSoapTopLayer, kSoapKnifeMaxZ});
    controller->_knifePos.emplace_back(anchor);
  }
  for (int i = 0; i < int(sa::soap_kinds().size()); ++i) controller->soaps.emplace_back(soap_template(e, i));

  KnifeDrag* drag = build_knife(e, controller->_knifePos[0]->transform().position());
  controller->_knife = drag->obj;
  drag->_soapCuttingController = controller;

  Object* audio = e.create("Soap Audio");
  auto* source = audio->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);
  controller->_audioSource = source;
  controller->_cutSfx = {sa::soap_cut_sound()};
  controller->clickfx = sa::soap_click_sound();
  controller->crumbs = sa::build_soap_crumbs(e);

  build_ui(e, *controller);
}

shell::CatalogueEntry soap_cutting_entry() {
  return {.scene = std::string(kSoapCuttingScene),
          .title = "Soap Cutting",
          .paint_thumbnail = soap_art::paint_thumbnail,
          .build_scene = build_soap_cutting};
}

}  // namespace toys
