// The hydraulic press scene: an orange press frame with chrome columns and a
// chrome cylinder over a polished steel head, a steel bed with two stoppers,
// and a cycle of four objects (a beach ball, a pile of logs, a soda can and a
// stack of crates), with the press button below. The editor-set values of the
// press live here.
#include "toys/cut/hydraulic_press_scene.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tween_player.h"
#include "engine/ui/ui.h"
#include "kit/loop_voice.h"
#include "shell/sounds_manager.h"
#include "shell/ui_build.h"
#include "toys/common/ad_panel.h"
#include "toys/common/hint.h"
#include "toys/common/input_block.h"
#include "toys/common/light_rig.h"
#include "toys/common/scene_objects.h"
#include "toys/cut/hydraulic_press.h"
#include "toys/cut/hydraulic_press_art.h"
#include "toys/cut/hydraulic_press_looks.h"

namespace toys {

namespace {

namespace ui = shell::ui;
using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using press_art::Part;

// --- Layout, in world units; the bed's top is y = 0 and the camera looks along +z. ---
constexpr float kFloorY = -0.75f;
constexpr Vec3 kBaseSize{3.8f, 0.62f, 2.0f};
constexpr Vec3 kBedSize{3.0f, 0.12f, 1.7f};
constexpr float kColumnX = 1.5f;
constexpr float kBeamBottom = 3.9f, kBeamTop = 4.5f;
constexpr float kCylinderTop = 5.65f;
constexpr Vec3 kHeadSize{2.5f, 0.5f, 1.4f};
constexpr float kHeadStartY = 1.75f;  // centre of the head at rest
constexpr float kRodLength = 3.55f;
constexpr float kFaceReach = 0.03f;  // how far the face's trigger reaches below the head
constexpr Vec3 kStopperSize{0.2f, 0.18f, 0.5f};
constexpr float kStopperX = 1.06f;
// The head's resting face height over the bed: every squeezable object flattens to it.
constexpr float kRestFace = kStopperSize.y + kFaceReach;
// Head speed: a squeeze takes 100 physics steps (2 s), and the head needs a
// little longer from the first touch to the stoppers, so a held squeeze
// always finishes first and the head follows the flattening top closely.
constexpr float kMoveSpeed = 0.34f;
// The press button and its hint, above the bottom edge of the 1080 x 1920
// reference: clear of the banner strip.
constexpr float kButtonY = 320;
constexpr float kHintY = 475;

// An object drawing `part` under `parent` at `at`.
Object* part_object(Engine& e, std::string name, const Part& part, Object* parent, Vec3 at) {
  return scene::mesh_object(e, std::move(name), part.mesh, part.material, parent, at);
}

// A soft white glint laid over polished metal.
void add_glint(Engine& e, std::string name, Object* parent, Vec3 at, Vec2 size, float alpha, bool vertical = false) {
  part_object(e, std::move(name), press_art::glint(size, alpha, vertical), parent, at);
}

// Slippery surfaces, so pressed parts slide out rather than stick.
engine::PhysicsMaterial slippery() {
  engine::PhysicsMaterial m;
  m.dynamic_friction = m.static_friction = 0.08f;
  m.friction_combine = engine::MaterialCombine::minimum;
  return m;
}

// A there-and-back tween of `o` towards `end`, played from code.
engine::TweenPlayer* yoyo_tween(Object* o, engine::TweenSettings::Kind kind, Vec3 end, float seconds) {
  engine::TweenSettings s;
  s.kind = kind;
  s.end = end;
  s.duration = seconds;
  s.loops = 2;
  s.loop_type = engine::LoopType::yoyo;
  s.ease = engine::Ease::OutQuad;
  s.autoplay = false;
  return o->add_component<engine::TweenPlayer>(s);
}

// --- Camera, lights and room ---

// The camera, with a short dip of the view for when the head slams into a top part.
engine::TweenPlayer* build_camera(Engine& e) {
  Object* rig = e.create("Camera Rig");
  rig->transform().set_position({0, 3.0f, -14.8f});
  rig->transform().look_at({0, 1.56f, 0});
  Object* cam =
      &scene::perspective_camera(e, {.field_of_view = 38}, art::backdrop(press_art::kSky).bottom, rig)->object();
  return yoyo_tween(cam, engine::TweenSettings::Kind::local_move, {0, -0.09f, 0.05f}, 0.07f);
}

void build_lights(Engine& e) {
  scene::build_light_rig(e, {.ambient = Color(0.31f, 0.30f, 0.34f, 1),
                             .key_towards = Vec3(0.9f, -1.1f, 0.85f),
                             .key_color = Color(1.0f, 0.93f, 0.82f, 1),
                             .key_intensity = 1.0f,
                             .fill_towards = Vec3(-1.0f, -0.25f, 0.55f),
                             .fill_color = Color(0.72f, 0.80f, 1.0f, 1),
                             .fill_intensity = 0.38f});
}

void build_room(Engine& e) {
  part_object(e, "Backdrop", press_art::wall(), nullptr, {0, 7.5f, 8});
  part_object(e, "Table", press_art::table(), nullptr, {0, kFloorY, 0});
  // Static ground so loose parts come to rest on the table.
  Object* ground = e.create("Ground");
  ground->transform().set_position({0, kFloorY - 0.5f, 0});
  ground->add_component<engine::BoxCollider>()->set_size({30, 1, 30});
}

// --- The press ---

void build_frame(Engine& e) {
  Object* frame = e.create("Press Frame");
  scene::contact_shadow(e, "Frame Shadow", frame, {0.12f, kFloorY + 0.005f, 0.25f}, {5.2f, 3.0f}, 0.42f);
  Object* base = part_object(e, "Base", press_art::base(kBaseSize), frame, {0, kFloorY + kBaseSize.y * 0.5f, 0});
  base->add_component<engine::BoxCollider>()->set_size(kBaseSize);
  part_object(e, "Hazard Band", press_art::hazard_band(), frame, {0, kFloorY + 0.33f, -1.01f});

  Object* bed = part_object(e, "Bed", press_art::bed(kBedSize), frame, {0, -kBedSize.y * 0.5f, 0});
  bed->add_component<engine::BoxCollider>()->set_size(kBedSize);
  add_glint(e, "Bed Glint", bed, {0, 0.0f, -0.852f}, {2.8f, 0.1f}, 0.35f);

  // Two stoppers under the head's ends: the right one tells the press it has reached the bed.
  const Part stopper = press_art::stopper(kStopperSize);
  for (float side : {-1.0f, 1.0f}) {
    Object* s = part_object(e, side < 0 ? "Stopper Left" : "Stopper Right", stopper, frame,
                            {side * kStopperX, kStopperSize.y * 0.5f, 0});
    s->add_component<engine::BoxCollider>()->set_size(kStopperSize);
    if (side > 0) s->set_tag(kBottomTag);
  }

  // Chrome columns with painted collars.
  const float column_height = kBeamBottom + 0.1f;
  const Part column = press_art::column(column_height), collar = press_art::collar();
  for (float side : {-1.0f, 1.0f}) {
    Object* c = part_object(e, side < 0 ? "Column Left" : "Column Right", column, frame,
                            {side * kColumnX, column_height * 0.5f - 0.1f, 0});
    add_glint(e, "Column Glint", c, {-0.07f, 0, -0.14f}, {column_height - 0.1f, 0.05f}, 0.5f, true);
    part_object(e, "Collar", collar, frame, {side * kColumnX, 0.06f, 0});
    part_object(e, "Collar", collar, frame, {side * kColumnX, kBeamBottom - 0.06f, 0});
  }

  // The crossbeam and the hydraulic cylinder on top of it, with its gauge.
  part_object(e, "Crossbeam", press_art::crossbeam({3.8f, kBeamTop - kBeamBottom, 1.1f}), frame,
              {0, (kBeamBottom + kBeamTop) * 0.5f, 0});
  add_glint(e, "Beam Glint", frame, {0, kBeamTop - 0.16f, -0.56f}, {3.4f, 0.08f}, 0.4f);
  const float cylinder_height = kCylinderTop - kBeamTop;
  Object* cylinder = part_object(e, "Cylinder", press_art::cylinder(cylinder_height - 0.1f), frame,
                                 {0, kBeamTop + cylinder_height * 0.5f - 0.05f, 0});
  add_glint(e, "Cylinder Glint", cylinder, {-0.22f, 0, -0.47f}, {cylinder_height - 0.25f, 0.1f}, 0.6f, true);
  part_object(e, "Cylinder Foot", press_art::cylinder_foot(), frame, {0, kBeamTop + 0.05f, 0});
  part_object(e, "Cylinder Cap", press_art::cylinder_cap(), frame, {0, kCylinderTop, 0});
  part_object(e, "Gland", press_art::gland(), frame, {0, kBeamBottom - 0.1f, 0});
  Object* gauge = part_object(e, "Gauge", press_art::gauge(), cylinder, {0.28f, 0.12f, -0.5f});
  gauge->transform().set_local_euler_angles({-90, 0, 0});
  part_object(e, "Gauge Rim", press_art::gauge_rim(), gauge, {0, 0.03f, 0});
  Object* needle = part_object(e, "Gauge Needle", press_art::gauge_needle(), gauge, {0.03f, 0.045f, 0.03f});
  needle->transform().set_local_euler_angles({0, 40, 0});
}

// The head: a kinematic body with a solid collider, and the trigger of its
// face a little below it, whose touches are the press's contacts.
HydrolicPressMover* build_head(Engine& e) {
  Object* head = e.create("Press Head");
  head->transform().set_position({0, kHeadStartY, 0});
  auto* body = head->add_component<engine::Rigidbody>();
  body->set_is_kinematic(true);
  body->set_use_gravity(false);
  body->set_sleeping_allowed(false);
  auto* solid = head->add_component<engine::BoxCollider>();
  solid->set_size(kHeadSize);
  solid->set_material(slippery());
  const Part look = press_art::head(kHeadSize);
  head->add_component<engine::MeshFilter>(look.mesh);
  head->add_component<engine::MeshRenderer>(look.material);
  const float front = -kHeadSize.z * 0.5f - 0.006f;
  add_glint(e, "Head Glint", head, {0, 0.08f, front}, {kHeadSize.x - 0.2f, 0.13f}, 0.85f);
  add_glint(e, "Head Glint Low", head, {0, -0.12f, front}, {kHeadSize.x - 0.4f, 0.05f}, 0.35f);
  part_object(e, "Head Clamp", press_art::head_clamp(), head, {0, kHeadSize.y * 0.5f + 0.05f, 0});
  Object* rod = part_object(e, "Piston Rod", press_art::piston_rod(kRodLength), head,
                            {0, kHeadSize.y * 0.5f + kRodLength * 0.5f, 0});
  add_glint(e, "Rod Glint", rod, {-0.07f, 0, -0.16f}, {kRodLength, 0.05f}, 0.6f, true);

  Object* face = e.create("Press Face", &head->transform());
  face->transform().set_local_position({0, -kHeadSize.y * 0.5f - kFaceReach * 0.5f + 0.01f, 0});
  auto* trigger = face->add_component<engine::BoxCollider>();
  trigger->set_size({kHeadSize.x - 0.04f, kFaceReach + 0.02f, kHeadSize.z - 0.04f});
  trigger->set_is_trigger(true);

  auto* mover = head->add_component<HydrolicPressMover>();
  mover->moveSpeed = kMoveSpeed;
  return mover;
}

// --- The objects of the cycle (templates) ---

// The beach ball: squeezable, with a quick bulge of its own when the head first touches it.
Object* ball_template(Engine& e) {
  constexpr float r = 0.45f;
  Object* t = e.create_template("Beach Ball");
  const Part ball = press_art::beach_ball(r, kRestFace);
  t->add_component<engine::SkinnedMeshRenderer>(ball.mesh, ball.material);
  t->transform().set_position({0, r, 0});
  t->set_tag(kPressableTag);
  t->add_component<engine::SphereCollider>()->set_radius(r);
  yoyo_tween(t, engine::TweenSettings::Kind::scale, {1.1f, 0.9f, 1.1f}, 0.12f);
  scene::contact_shadow(e, "Ball Shadow", t, {0, -r + 0.004f, 0}, {1.3f, 1.1f}, 0.35f);
  return t;
}

// The soda can: squeezable, it crumples into a wrinkled disc.
Object* can_template(Engine& e) {
  constexpr float r = 0.3f, h = 0.88f;
  Object* t = e.create_template("Soda Can");
  const Part can = press_art::soda_can(r, h, kRestFace);
  t->add_component<engine::SkinnedMeshRenderer>(can.mesh, can.material);
  t->set_tag(kPressableTag);
  auto* col = t->add_component<engine::CylinderCollider>();
  col->set_radius(r);
  col->set_height(h);
  col->set_center({0, h * 0.5f, 0});
  scene::contact_shadow(e, "Can Shadow", t, {0, 0.004f, 0}, {1.0f, 0.85f}, 0.35f);
  return t;
}

// A loose part: kinematic until the head hits it.
void make_breakable(Object* part) {
  part->set_tag(kBreakableTag);
  if (auto* c = part->get_component<engine::Collider>()) c->set_material(slippery());
  auto* body = part->add_component<engine::Rigidbody>();
  body->set_is_kinematic(true);
  body->set_mass(0.6f);
  part->add_component<FlyOutWhenLoose>();
}

// A pile of six logs tied with a strap round the top one, which takes the first hit.
Object* logs_template(Engine& e) {
  constexpr float r = 0.17f, len = 1.0f;
  Object* t = e.create_template("Log Pile");
  const Part log = press_art::wood_log(r, len);
  const float row = r * std::sqrt(3.0f);
  const Vec3 spots[] = {{-2 * r, r, 0},   {0, r, 0},       {2 * r, r, 0},
                        {-r, r + row, 0}, {r, r + row, 0}, {0, r + 2 * row, 0}};
  Object* top = nullptr;
  for (const Vec3& at : spots) {
    Object* part = part_object(e, "Log", log, t, at + Vec3(0, 0.002f, 0));
    auto* col = part->add_component<engine::CylinderCollider>();
    col->set_radius(r);
    col->set_height(len);
    col->set_direction(engine::Axis::z);
    make_breakable(part);
    top = part;
  }
  Object* strap = part_object(e, "Strap", press_art::log_strap(r), top, {0, 0, -0.2f});
  Object* cap = e.create("Strap Top", &strap->transform());
  cap->transform().set_local_position({0, r, 0});
  cap->set_tag(kTopPartTag);
  cap->add_component<engine::BoxCollider>()->set_size({0.12f, 0.05f, 0.07f});
  scene::contact_shadow(e, "Pile Shadow", t, {0, 0.004f, 0}, {1.6f, 1.5f}, 0.35f);
  return t;
}

// Three crates: two side by side with one on top, whose lid takes the first hit.
Object* crates_template(Engine& e) {
  constexpr float s = 0.6f;
  Object* t = e.create_template("Crate Stack");
  const Part crate = press_art::crate(s);
  const Vec3 spots[] = {{-0.32f, s * 0.5f, 0.02f}, {0.32f, s * 0.5f, -0.03f}, {0.03f, s * 1.5f + 0.002f, 0}};
  const float turns[] = {4, -6, 9};
  Object* top = nullptr;
  for (int i = 0; i < 3; ++i) {
    Object* part = part_object(e, "Crate", crate, t, spots[i] + Vec3(0, 0.002f, 0));
    part->transform().set_local_euler_angles({0, turns[i], 0});
    part->add_component<engine::BoxCollider>()->set_size(Vec3(s));
    make_breakable(part);
    top = part;
  }
  const Vec3 lid_size{s + 0.04f, 0.05f, s + 0.04f};
  Object* lid = part_object(e, "Lid", press_art::crate_lid(lid_size), top, {0, s * 0.5f + lid_size.y * 0.5f, 0});
  lid->set_tag(kTopPartTag);
  lid->add_component<engine::BoxCollider>()->set_size(lid_size);
  scene::contact_shadow(e, "Stack Shadow", t, {0, 0.004f, 0}, {1.8f, 1.3f}, 0.35f);
  return t;
}

// --- Sound: one-shots through the player, the motor hum as the looping effect ---

void build_sounds(Engine& e) {
  Object* o = e.create("SoundsManager");
  auto* player = o->add_component<engine::AudioSource>();
  player->set_play_on_awake(false);
  auto* motor = o->add_component<engine::AudioSource>();
  motor->set_clip(press_art::motor_hum());
  motor->set_loop(true);
  motor->set_play_on_awake(false);
  kit::LoopVoice::guard(*motor);
  auto* sm = o->add_component<shell::SoundsManager>();
  sm->backgroundMusicPlayer = player;
  sm->SFXPlayer = {motor};
  for (int i = 0; i < kPressSoundCount; ++i) sm->SFX.push_back(press_art::effect_clip(PressSound(i)));
}

// --- The UI: the press button, held to move the head, and its hint ---

void build_ui(Engine& e, HydrolicPressMover& mover) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  Object* canvas = ui::canvas(e, "Press Canvas", 0);

  const press_art::ButtonLook look = press_art::press_button();
  engine::UiImage* face = ui::image(e, "Press Button", canvas, look.up);
  face->raycast_target = true;
  ui::place(&face->object(), {0.5f, 0}, {0, kButtonY}, look.size);
  engine::Text* label = ui::text(e, "Label", &face->object(), "PRESS", 92, Color(1));
  ui::stretch(&label->object());
  engine::RectTransform::of(label->object()).set_anchored_position({0, 16});  // over the button's raised face
  label->use_outlined_look();
  label->outline_width = 3;
  scene::build_hint(e, canvas, {.text = "hold to press", .size = 44, .at = {0, kHintY}, .box = {700, 70}});

  auto* trigger = face->object().add_component<engine::EventTrigger>();
  const engine::Handle<HydrolicPressMover> h_mover(&mover);
  // A press while the ad panel is up (the tap that ends the block among them) moves nothing.
  trigger->add(engine::EventTriggerType::pointer_down, [h_mover](engine::PointerEventData&) {
    if (h_mover && !ad_panel_open()) h_mover->GiveInput(true);
  });
  trigger->add(engine::EventTriggerType::pointer_up, [h_mover](engine::PointerEventData&) {
    if (h_mover) h_mover->GiveInput(false);
  });
  // The block lets go of the player's hold; a finished object's own run to the bed goes on.
  scene::release_on_block(mover.object(), [h_mover] {
    if (h_mover && !h_mover->AllDone) h_mover->GiveInput(false);
  });
  mover.eventTrigger = trigger;
  add_press_button_look(*face, *trigger, mover, look.up, look.down);
}

}  // namespace

void build_hydraulic_press(Engine& e) {
  e.service<engine::Physics3D>().set_gravity({0, -9.81f, 0});
  engine::TweenPlayer* camera_dip = build_camera(e);
  build_lights(e);
  build_room(e);

  // The toy: the press, its sounds, its head with the bursts it sets off, and the cycle of objects.
  build_frame(e);
  build_sounds(e);
  HydrolicPressMover* mover = build_head(e);
  mover->CamTween = camera_dip;
  const PressBursts bursts = build_press_bursts(e);
  mover->sparkParticles = bursts.sparks;
  mover->MetalParticles = bursts.metal;
  mover->AirParticles = bursts.air;
  mover->Object = {ball_template(e), logs_template(e), can_template(e), crates_template(e)};
  mover->object().add_component<ResumeWhenFinished>()->mover = mover;

  // Its UI, and the overlay's set-up.
  build_ui(e, *mover);
  e.create("HydraulicController")->add_component<HydraulicController>();
}

shell::CatalogueEntry hydraulic_press_entry() {
  shell::CatalogueEntry entry;
  entry.scene = std::string(kHydraulicPressScene);
  entry.title = "Hydraulic Press";
  entry.paint_thumbnail = press_art::paint_thumbnail;
  entry.build_scene = build_hydraulic_press;
  return entry;
}

}  // namespace toys
