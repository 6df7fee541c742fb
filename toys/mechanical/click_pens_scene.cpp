// The click pens scene: a lined notepad on a pale blue desk, one glossy pen
// lying across it (five designs, one shown at a time) with its shadow on the
// paper, the click counter at the top, a hint, and a row of pen cards above
// the banner strip. The editor-set values of the pens live here.
#include "toys/mechanical/click_pens_scene.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics3d/colliders3d.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/ui.h"
#include "kit/loop_voice.h"
#include "shell/ui_build.h"
#include "toys/common/counter_text.h"
#include "toys/common/hint.h"
#include "toys/common/item_row.h"
#include "toys/common/light_rig.h"
#include "toys/common/scene_objects.h"
#include "toys/mechanical/click_pens.h"
#include "toys/mechanical/click_pens_art.h"
#include "toys/mechanical/click_pens_looks.h"

namespace toys {

namespace {

namespace ui = shell::ui;
namespace pa = pen_art;
using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

// --- Layout: world units, 100 reference pixels each; the view is 10.8 x 19.2 ---
constexpr float kViewHalfHeight = 9.6f;
constexpr Vec3 kPenAt{0, 0.7f, 0};
constexpr float kPenLean = -32;  // degrees about the view axis: the button up and to the right
constexpr float kPenTilt = 14;   // degrees: the button end away from the camera
constexpr float kRotationSpeed = 18;
// The UI, reference pixels: the cards sit above the banner strip, which ends at 170.
constexpr scene::ItemRowLayout kCards{
    .y = 300, .card = {150, 150}, .step = 170, .face_inset = scene::card_image_inset(150, 150)};

// The warm key from the upper left in front, a cool fill from the lower right.
const scene::LightRig kLights{.ambient = {0.36f, 0.35f, 0.4f, 1},
                              .key_towards = {0.65f, -0.8f, 0.9f},
                              .key_intensity = 0.9f,
                              .fill_towards = {-0.7f, 0.4f, 0.8f},
                              .fill_intensity = 0.35f};

void build_camera(Engine& e) {
  engine::Camera* c = scene::orthographic_camera(e, kViewHalfHeight, engine::rgb(0xDCEBFF), {0, 0, -20});
  c->near_clip = 0.1f;
  c->far_clip = 60;
}

Object* build_notepad(Engine& e) {
  engine::SpriteRenderer* pad =
      scene::sprite_object(e, "Background", nullptr, pa::notepad_sprite(e), {0, 0, 12}, {.order = -20});
  return &pad->object();
}

// A part along the pen's axis: a mesh made along +y, turned onto the pen's z.
Object* axis_part(Engine& e, const std::string& name, Object* parent, std::shared_ptr<engine::MeshData> mesh,
                  engine::MaterialPtr mat, float z) {
  Object* o = scene::mesh_object(e, name, std::move(mesh), std::move(mat), parent, {0, 0, z});
  o->transform().set_local_euler_angles({90, 0, 0});
  return o;
}

// The little flash of sparkles where the button snaps.
Object* build_hit_fx(Engine& e, Object* parent, Color tint) {
  Object* o = e.create("Hit Fx", &parent->transform());
  o->transform().set_local_position({0, 0, pa::kTopMax + 0.3f});
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = false;
  ps->duration = 0.5f;
  ps->rate_over_time = 0;
  ps->bursts = {{.time = 0, .count = {14}}};
  ps->start_lifetime = {0.2f, 0.45f};
  ps->start_speed = {2.5f, 5.5f};
  ps->start_size = {0.25f, 0.6f};
  ps->start_rotation = {0, 360};
  ps->start_color = engine::MinMaxColor(Color(1), art::lighten(tint, 0.4f));
  ps->shape.type = engine::ParticleShape::sphere;
  ps->shape.radius = 0.2f;
  ps->drag = 3;
  ps->simulation_space = engine::SimulationSpace::world;
  ps->blend = engine::BlendMode::additive;
  ps->size_over_lifetime_enabled = true;
  ps->size_over_lifetime = engine::Curve::linear(1, 0.1f);
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  ps->texture = pa::sparkle_texture(e);
  ps->sorting_order = 30;
  // Hidden when its burst is over, so the next click shows it again.
  ps->stop_action = engine::ParticleStopAction::disable;
  o->set_active(false);
  return o;
}

// One pen: the object the item row shows, its turning body with the
// collider, and on the body the barrel, grip, collar, clip, button and tip.
Object* build_pen(Engine& e, int index) {
  const pa::PenDesign& d = pa::designs()[size_t(index)];
  Object* root = e.create("Pen " + d.name);
  root->transform().set_position(kPenAt);
  Object* body = e.create("Body", &root->transform());
  body->transform().set_rotation(engine::angle_axis(kPenLean, {0, 0, 1}) *
                                 engine::angle_axis(-90 + kPenTilt, {1, 0, 0}));
  body->set_tag(kPenTag);
  body->add_component<engine::BoxCollider>()->set_size({1.6f, 1.6f, 11.2f});

  const engine::MaterialPtr gloss = scene::lit(d.barrel, 0.6f, 48);
  const engine::MaterialPtr metal = scene::lit(art::ink::silver, 0.9f, 64);
  axis_part(e, "Barrel", body, pa::barrel_mesh(), gloss, 0);
  axis_part(e, "Grip", body, pa::grip_mesh(), scene::lit(d.grip, 0.15f, 12), 0);
  axis_part(e, "Collar", body, pa::collar_mesh(), metal, 0);
  scene::mesh_object(e, "Clip", pa::clip_mesh(), d.metal_clip ? metal : scene::lit(d.button, 0.6f, 48), body,
                     {0, 0.47f, pa::kBarrelBack - 1.9f});
  Object* top = axis_part(e, "Top", body, pa::button_mesh(), scene::lit(d.button, 0.55f, 40), pa::kTopMax);
  Object* nib = axis_part(e, "Nib", body, pa::nib_mesh(), scene::lit(engine::rgb(0xE8C36A), 0.9f, 64), pa::kNibMin);

  // The ink leaves the point of the tip.
  Object* ink = e.create("Trail", &nib->transform());
  ink->transform().set_local_position({0, -pa::kNibLength, 0});
  auto* trail = ink->add_component<engine::TrailRenderer>();
  trail->time = 0;
  trail->min_vertex_distance = 0.06f;
  trail->start_width = 0.14f;
  trail->end_width = 0.04f;
  trail->start_color = d.ink;
  trail->end_color = art::with_alpha(d.ink, 0);
  trail->sorting_order = 20;

  auto* pen = root->add_component<Pen>();
  pen->penObj = body;
  pen->top = top;
  pen->nib = nib;
  pen->trail = trail;
  pen->hitfx = build_hit_fx(e, body, d.button);
  pen->top_max = pa::kTopMax;
  pen->top_min = pa::kTopMin;
  pen->nib_max = pa::kNibMax;
  pen->nib_min = pa::kNibMin;
  root->set_active(index == 0);
  return root;
}

struct Voices {
  engine::AudioSource* clicks;
  engine::AudioSource* writing;
};

Voices build_voices(Engine& e) {
  auto* clicks = e.create("Pen Clicks")->add_component<engine::AudioSource>();
  clicks->set_play_on_awake(false);
  auto* writing = e.create("Pen Writing")->add_component<engine::AudioSource>();
  writing->set_clip(pa::sounds().writing);
  writing->set_loop(true);
  writing->set_volume(0);
  writing->set_play_on_awake(true);
  kit::LoopVoice::guard(*writing);
  return {clicks, writing};
}

void build_ui(Engine& e, PenController& controller) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  Object* canvas = ui::canvas(e, "Pens Canvas", 0);
  controller.counttxt = scene::counter_text(e, canvas, "Count", "00", 330, {420, 170});

  scene::HintSpec hint;
  hint.text = "tap the pen to click it";
  hint.size = 50;
  hint.anchor = {0.5f, 1};
  hint.at = {0, -440};
  hint.box = {760, 80};
  const engine::Handle<PenController> h(&controller);
  scene::build_fading_hint(e, canvas, hint, [h] { return h && h->count > 0; });

  scene::ItemRowSpec cards;
  cards.name = "Pen Buttons";
  cards.prefix = kPensPrefix;
  cards.count = int(controller.pens.size());
  cards.layout = kCards;
  cards.card = [&e](int i) -> scene::ItemCard {
    return {.face = pa::card_face(e), .picture = pa::card_picture(e, i), .picture_size = Vec2(118)};
  };
  cards.on_pick = [h](int i) {
    if (h) h->SelectPen(i);
  };
  cards.current = [h] { return h ? h->shown_index() : -1; };
  for (Object* b : scene::build_item_row(e, canvas, cards).buttons) controller.selectionbtns.emplace_back(b);
}

}  // namespace

void build_click_pens(Engine& e) {
  e.service<engine::Physics3D>();
  build_camera(e);
  scene::build_light_rig(e, kLights);
  Object* pad = build_notepad(e);
  engine::SpriteRenderer* shadow =
      scene::sprite_object(e, "Pen Shadow", nullptr, pa::shadow_sprite(e), {0, 0, 8}, {.order = -10});

  const Voices voices = build_voices(e);
  Object* o = e.create("PenController");
  auto* controller = o->add_component<PenController>();
  controller->bg_sp = pad;
  controller->audioSource = voices.clicks;
  controller->penWriting_fx = voices.writing;
  controller->on_fx = pa::sounds().click_on;
  controller->off_fx = pa::sounds().click_off;
  controller->rotationSpeed = kRotationSpeed;
  for (int i = 0; i < int(pa::designs().size()); ++i) controller->pens.emplace_back(build_pen(e, i));
  build_ui(e, *controller);

  // Its looks.
  auto* cast = o->add_component<PenShadow>();
  cast->controller = controller;
  cast->shadow = shadow;
  auto* snap = o->add_component<PenClickSnap>();
  snap->controller = controller;
  snap->counter = &controller->counttxt->object();
}

shell::CatalogueEntry click_pens_entry() {
  return {.scene = std::string(kClickPensScene),
          .title = "Click Pens",
          .paint_thumbnail = pen_art::paint_thumbnail,
          .build_scene = build_click_pens};
}

}  // namespace toys
