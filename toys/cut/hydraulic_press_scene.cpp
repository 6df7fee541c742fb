// The hydraulic press scene: an orange press frame with chrome columns and a
// chrome cylinder over a polished steel head, a steel bed with two stoppers,
// and a cycle of four objects (a beach ball, a pile of logs, a soda can and a
// stack of crates). The editor-set values of the press live here.
#include "toys/cut/hydraulic_press_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/canvas.h"
#include "art/meshes.h"
#include "art/palette.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tween_player.h"
#include "engine/ui/ui.h"
#include "shell/sounds_manager.h"
#include "toys/cut/hydraulic_press.h"
#include "art/flat_meshes.h"
#include "toys/common/scene_objects.h"

namespace toys {

namespace {

using scene::mesh_object;
using scene::unlit;
using scene::lit;

using engine::Color;
using engine::Engine;
using engine::MeshData;
using engine::Object;
using engine::rgb;
using engine::Vec2;
using engine::Vec3;
namespace pm = art;

constexpr float pi = std::numbers::pi_v<float>;

// --- Layout, in world units; the bed's top is y = 0 and the camera looks along +z. ---
constexpr float kFloorY = -0.75f;
constexpr float kColumnX = 1.5f;
constexpr float kBeamBottom = 3.9f, kBeamTop = 4.5f;
constexpr float kCylinderTop = 5.65f;
constexpr Vec3 kHeadSize{2.5f, 0.5f, 1.4f};
constexpr float kHeadStartY = 1.75f;     // centre of the head at rest
constexpr float kFaceReach = 0.03f;      // how far the face's trigger reaches below the head
constexpr float kStopperHeight = 0.18f;  // the head comes to rest kFaceReach above this
constexpr float kStopperX = 1.06f;
// The head's resting face height over the bed: every squeezable object flattens to it.
constexpr float kRestFace = kStopperHeight + kFaceReach;
// Head speed: a squeeze takes 100 physics steps (2 s), and the head needs a
// little longer from the first touch to the stoppers, so a held squeeze
// always finishes first and the head follows the flattening top closely.
constexpr float kMoveSpeed = 0.34f;

// Editor-set effect clips of the scene's sound manager.
enum Sfx { kSfxClick, kSfxFinished, kSfxSquash, kSfxSpare, kSfxRelease, kSfxTopHit };

// --- Materials ---

engine::MaterialPtr chrome() {
  return lit(rgb(0xC3CCDA), 1.1f, 70);
}
engine::MaterialPtr painted(art::Candy c) {
  return lit(art::tone(c).base, 0.55f, 40);
}

// Turns a mesh made along y so that it lies along z (logs).
MeshData lying_along_z(MeshData m) {
  for (Vec3& p : m.positions) p = Vec3(p.x, -p.z, p.y);
  for (Vec3& n : m.normals) n = Vec3(n.x, -n.z, n.y);
  return m;
}

MeshData painted_mesh(MeshData m, Color c) {
  art::paint(m, c);
  return m;
}

// A soft contact shadow lying on a surface at height y.
void contact_shadow(Engine& e, std::string name, Object* parent, Vec3 at, Vec2 size, float opacity) {
  auto tex = art::texture(art::soft_shadow_image(96, 96, 1.0f), "press_shadow");
  Object* o = mesh_object(e, std::move(name), pm::floor_quad(size, Color(1, 1, 1, opacity)), unlit(true, tex),
                          parent, at);
  o->get_component<engine::MeshRenderer>()->sorting_order = -1;
}

// A glint: a soft white band laid over polished metal.
void streak(Engine& e, std::string name, Object* parent, Vec3 at, Vec2 size, float alpha, bool vertical) {
  const std::vector<float> rows{0, alpha, alpha * 0.55f, 0};
  auto mesh = pm::quad(size, Color(1), Color(1), rows);
  if (vertical)
    for (Vec3& p : mesh->positions) p = Vec3(-p.y, p.x, p.z);  // the band runs up and down, fading across
  auto mat = unlit(true);
  mat->blend = engine::BlendMode::additive;
  mesh_object(e, std::move(name), mesh, mat, parent, at);
}

// Slippery surfaces, so pressed parts slide out rather than stick.
engine::PhysicsMaterial slippery() {
  engine::PhysicsMaterial m;
  m.dynamic_friction = m.static_friction = 0.08f;
  m.friction_combine = engine::MaterialCombine::minimum;
  return m;
}

// --- Camera, light and backdrop ---

engine::TweenPlayer* build_camera(Engine& e) {
  Object* rig = e.create("Camera Rig");
  rig->transform().set_position({0, 3.0f, -14.8f});
  rig->transform().look_at({0, 1.56f, 0});
  Object* cam = e.create("Main Camera", &rig->transform());
  cam->set_tag("MainCamera");
  auto* c = cam->add_component<engine::Camera>();
  c->orthographic = false;
  c->field_of_view = 38;
  c->near_clip = 0.5f;
  c->far_clip = 60;
  c->clear_color = art::backdrop(art::Backdrop::sky).bottom;
  // A short dip of the view when the head slams into a top part.
  engine::TweenSettings dip;
  dip.kind = engine::TweenSettings::Kind::local_move;
  dip.end = {0, -0.09f, 0.05f};
  dip.duration = 0.07f;
  dip.loops = 2;
  dip.loop_type = engine::LoopType::yoyo;
  dip.ease = engine::Ease::OutQuad;
  dip.autoplay = false;
  return cam->add_component<engine::TweenPlayer>(dip);
}

void build_lights(Engine& e) {
  e.service<engine::Graphics>().ambient_light = Color(0.31f, 0.30f, 0.34f, 1);
  Object* key = e.create("Key Light");
  key->transform().look_at(Vec3(0.9f, -1.1f, 0.85f));
  auto* kl = key->add_component<engine::Light>(engine::LightType::directional);
  kl->color = Color(1.0f, 0.93f, 0.82f, 1);
  kl->intensity = 1.0f;
  Object* fill = e.create("Fill Light");
  fill->transform().look_at(Vec3(-1.0f, -0.25f, 0.55f));
  auto* fl = fill->add_component<engine::Light>(engine::LightType::directional);
  fl->color = Color(0.72f, 0.80f, 1.0f, 1);
  fl->intensity = 0.38f;
}

void build_backdrop(Engine& e) {
  const art::Gradient sky = art::backdrop(art::Backdrop::sky);
  auto wall = pm::quad({26, 22}, sky.bottom, sky.top);
  auto wall_mat = engine::Material::make(Color(1));
  wall_mat->lit = false;
  mesh_object(e, "Backdrop", wall, wall_mat, nullptr, {0, 7.5f, 8});
  // The table the press stands on, fading into the wall.
  auto table = pm::floor_quad({26, 16}, Color(1));
  for (size_t i = 0; i < table->positions.size(); ++i)
    table->colors[i] = table->positions[i].z > 0 ? art::mix(sky.bottom, rgb(0xDCE6F7), 0.5f) : rgb(0xEEF3FB);
  auto table_mat = lit(Color(1), 0.05f, 8);
  mesh_object(e, "Table", table, table_mat, nullptr, {0, kFloorY, 0});
  // Static ground so loose parts come to rest on the table.
  Object* ground = e.create("Ground");
  ground->transform().set_position({0, kFloorY - 0.5f, 0});
  ground->add_component<engine::BoxCollider>()->set_size({30, 1, 30});
}

// --- The press frame ---

// Yellow and plum warning stripes, `stripes` across the picture.
engine::TexturePtr hazard_texture(int stripes) {
  engine::Image img(32 * stripes, 32);
  const Color yellow = art::tone(art::Candy::yellow).base;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Soft-edged diagonal bands, 16 px each.
      const float u = std::fmod(float(x + y) / 32.0f, 1.0f);
      const float edge = std::clamp((std::abs(u - 0.5f) - 0.25f) * 16 + 0.5f, 0.0f, 1.0f);
      img.set(x, y, art::mix(yellow, art::ink::plum, edge));
    }
  auto tex = art::texture(std::move(img), "hazard");
  tex->wrap = engine::WrapMode::repeat;
  return tex;
}

void build_frame(Engine& e) {
  Object* frame = e.create("Press Frame");
  contact_shadow(e, "Frame Shadow", frame, {0.12f, kFloorY + 0.005f, 0.25f}, {5.2f, 3.0f}, 0.42f);

  const art::Tone steel_blue = art::tone_of(rgb(0x5B5F97));
  Object* base =
      mesh_object(e, "Base", pm::shared(painted_mesh(art::rounded_box({3.8f, 0.62f, 2.0f}, 0.12f), steel_blue.base)),
                  lit(Color(1), 0.5f, 36), frame, {0, kFloorY + 0.31f, 0});
  base->add_component<engine::BoxCollider>()->set_size({3.8f, 0.62f, 2.0f});
  // The base's front plate with a hazard band.
  auto hazard = lit(Color(1), 0.3f, 20);
  hazard->texture = hazard_texture(16);
  mesh_object(e, "Hazard Band", pm::shared(art::rounded_box({3.3f, 0.16f, 0.04f}, 0.02f, 2)), hazard, frame,
              {0, kFloorY + 0.33f, -1.01f});

  // The bed: a polished steel plate.
  Object* bed =
      mesh_object(e, "Bed", pm::shared(painted_mesh(art::rounded_box({3.0f, 0.12f, 1.7f}, 0.04f), rgb(0xB8C1D1))),
                  lit(Color(1), 0.9f, 48), frame, {0, -0.06f, 0});
  bed->add_component<engine::BoxCollider>()->set_size({3.0f, 0.12f, 1.7f});
  streak(e, "Bed Glint", bed, {0, 0.0f, -0.852f}, {2.8f, 0.1f}, 0.35f, false);

  // Two stoppers under the head's ends: the right one tells the press it has reached the bed.
  auto stopper_mesh = pm::shared(art::rounded_box({0.2f, kStopperHeight, 0.5f}, 0.03f, 2));
  auto stopper_mat = lit(Color(1), 0.3f, 20);
  stopper_mat->texture = hazard_texture(3);
  for (float side : {-1.0f, 1.0f}) {
    Object* s = mesh_object(e, side < 0 ? "Stopper Left" : "Stopper Right", stopper_mesh, stopper_mat, frame,
                            {side * kStopperX, kStopperHeight * 0.5f, 0});
    s->add_component<engine::BoxCollider>()->set_size({0.2f, kStopperHeight, 0.5f});
    if (side > 0) s->set_tag(kBottomTag);
  }

  // Chrome columns with painted collars.
  const float col_h = kBeamBottom + 0.1f;
  auto column = pm::shared(painted_mesh(art::cylinder(0.14f, col_h, 28), Color(1)));
  auto collar = pm::shared(painted_mesh(art::cylinder(0.22f, 0.16f, 28), Color(1)));
  for (float side : {-1.0f, 1.0f}) {
    Object* c = mesh_object(e, side < 0 ? "Column Left" : "Column Right", column, chrome(), frame,
                            {side * kColumnX, col_h * 0.5f - 0.1f, 0});
    streak(e, "Column Glint", c, {-0.07f, 0, -0.14f}, {col_h - 0.1f, 0.05f}, 0.5f, true);
    mesh_object(e, "Collar", collar, painted(art::Candy::orange), frame, {side * kColumnX, 0.06f, 0});
    mesh_object(e, "Collar", collar, painted(art::Candy::orange), frame, {side * kColumnX, kBeamBottom - 0.06f, 0});
  }

  // The crossbeam and the hydraulic cylinder on top of it.
  const art::Tone orange = art::tone(art::Candy::orange);
  mesh_object(e, "Crossbeam",
              pm::shared(painted_mesh(art::rounded_box({3.8f, kBeamTop - kBeamBottom, 1.1f}, 0.14f), orange.base)),
              lit(Color(1), 0.6f, 40), frame, {0, (kBeamBottom + kBeamTop) * 0.5f, 0});
  streak(e, "Beam Glint", frame, {0, kBeamTop - 0.16f, -0.56f}, {3.4f, 0.08f}, 0.4f, false);
  const float cyl_h = kCylinderTop - kBeamTop;
  Object* cyl = mesh_object(e, "Cylinder", pm::shared(painted_mesh(art::cylinder(0.52f, cyl_h - 0.1f, 40), Color(1))),
                            chrome(), frame, {0, kBeamTop + cyl_h * 0.5f - 0.05f, 0});
  streak(e, "Cylinder Glint", cyl, {-0.22f, 0, -0.47f}, {cyl_h - 0.25f, 0.1f}, 0.6f, true);
  auto ring = pm::shared(painted_mesh(art::torus(0.53f, 0.07f, 40, 14), Color(1)));
  mesh_object(e, "Cylinder Foot", ring, painted(art::Candy::orange), frame, {0, kBeamTop + 0.05f, 0});
  mesh_object(e, "Cylinder Cap", pm::shared(painted_mesh(art::cylinder(0.6f, 0.14f, 40), orange.rim)),
              lit(Color(1), 0.6f, 40), frame, {0, kCylinderTop, 0});
  // The gland under the beam the piston rod slides through.
  mesh_object(e, "Gland", pm::shared(painted_mesh(art::cylinder(0.28f, 0.2f, 32), rgb(0x5B5F97))),
              lit(Color(1), 0.5f, 30), frame, {0, kBeamBottom - 0.1f, 0});
  // A pressure gauge on the cylinder's face.
  Object* gauge = mesh_object(e, "Gauge", pm::shared(painted_mesh(art::cylinder(0.17f, 0.06f, 32), art::ink::paper)),
                              lit(Color(1), 0.4f, 30), cyl, {0.28f, 0.12f, -0.5f});
  gauge->transform().set_local_euler_angles({-90, 0, 0});
  mesh_object(e, "Gauge Rim", pm::shared(painted_mesh(art::torus(0.17f, 0.025f, 32, 10), Color(1))), chrome(), gauge,
              {0, 0.03f, 0});
  Object* needle = mesh_object(
      e, "Gauge Needle", pm::shared(painted_mesh(art::box({0.02f, 0.02f, 0.13f}), art::tone(art::Candy::pink).rim)),
      lit(Color(1)), gauge, {0.03f, 0.045f, 0.03f});
  needle->transform().set_local_euler_angles({0, 40, 0});
}

// --- The head ---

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
  head->add_component<engine::MeshFilter>(
      pm::shared(painted_mesh(art::rounded_box(kHeadSize, 0.07f, 3), rgb(0xC5CDDA))));
  head->add_component<engine::MeshRenderer>(lit(Color(1), 1.3f, 90));
  // The bright streak across the polished front, and a softer one under it.
  streak(e, "Head Glint", head, {0, 0.08f, -kHeadSize.z * 0.5f - 0.006f}, {kHeadSize.x - 0.2f, 0.13f}, 0.85f, false);
  streak(e, "Head Glint Low", head, {0, -0.12f, -kHeadSize.z * 0.5f - 0.006f}, {kHeadSize.x - 0.4f, 0.05f}, 0.35f,
         false);
  // A painted clamp plate on top, where the rod meets the head.
  mesh_object(e, "Head Clamp",
              pm::shared(painted_mesh(art::rounded_box({0.9f, 0.12f, 0.8f}, 0.04f), art::tone(art::Candy::orange).rim)),
              lit(Color(1), 0.5f, 40), head, {0, kHeadSize.y * 0.5f + 0.05f, 0});
  // The piston rod rises into the cylinder.
  const float rod_len = 3.55f;
  Object* rod = mesh_object(e, "Piston Rod", pm::shared(painted_mesh(art::cylinder(0.16f, rod_len, 32), Color(1))),
                            chrome(), head, {0, kHeadSize.y * 0.5f + rod_len * 0.5f, 0});
  streak(e, "Rod Glint", rod, {-0.07f, 0, -0.16f}, {rod_len, 0.05f}, 0.6f, true);

  // The face: a trigger a little below the head, whose touches are the press's contacts.
  Object* face = e.create("Press Face", &head->transform());
  face->transform().set_local_position({0, -kHeadSize.y * 0.5f - kFaceReach * 0.5f + 0.01f, 0});
  auto* trigger = face->add_component<engine::BoxCollider>();
  trigger->set_size({kHeadSize.x - 0.04f, kFaceReach + 0.02f, kHeadSize.z - 0.04f});
  trigger->set_is_trigger(true);

  auto* mover = head->add_component<HydrolicPressMover>();
  mover->moveSpeed = kMoveSpeed;
  return mover;
}

// --- Effects ---

engine::ParticleSystem* burst_system(Object* o, int count) {
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = false;
  ps->duration = 0.4f;
  ps->play_on_awake = true;
  ps->rate_over_time = 0;
  ps->bursts.push_back({0, engine::MinMaxFloat(float(count)), 1, 0.01f, 1});
  ps->simulation_space = engine::SimulationSpace::world;
  return ps;
}

// A four-pointed cartoon spark, yellow with an orange rim: it reads on the light backdrop.
engine::TexturePtr spark_texture() {
  engine::Image img(64, 64);
  const art::Shape star = art::star({32, 32}, 30, 9, 4, 90, 2);
  art::fill(img, star, art::tone(art::Candy::orange).base);
  art::fill(img, art::grow(star, -4), art::radial({32, 32}, 22, art::ink::paper, art::tone(art::Candy::yellow).base));
  return art::texture(std::move(img), "spark");
}

// A round cartoon puff: white with a soft blue-grey rim.
engine::TexturePtr puff_texture() {
  engine::Image img(64, 64);
  const art::Shape puff = art::circle({32, 32}, 29);
  art::fill(img, puff, art::radial({26, 38}, 34, art::ink::white, rgb(0xE4EEFA)));
  art::inner_rim(img, puff, 6, rgb(0xAFC3DD));
  return art::texture(std::move(img), "puff");
}

Object* build_sparks(Engine& e) {
  Object* o = e.create("Spark Particles");
  auto* ps = burst_system(o, 22);
  ps->start_lifetime = {0.3f, 0.6f};
  ps->start_speed = {2.0f, 4.5f};
  ps->start_size = {0.2f, 0.36f};
  ps->start_rotation = {0, 90};
  ps->gravity_modifier = 0.9f;
  ps->drag = 1.5f;
  ps->shape.type = engine::ParticleShape::sphere;
  ps->shape.radius = 0.08f;
  ps->shape.position = {0, 0.12f, -0.45f};  // at the front of the part, where the player sees it
  ps->size_over_lifetime_enabled = true;
  ps->size_over_lifetime = engine::Curve::linear(1, 0.1f);
  ps->texture = spark_texture();
  o->set_active(false);
  return o;
}

Object* build_metal_burst(Engine& e) {
  Object* o = e.create("Metal Particles");
  auto* ps = burst_system(o, 46);
  ps->start_lifetime = {0.6f, 1.1f};
  ps->start_speed = {2.0f, 5.0f};
  ps->start_size = {0.07f, 0.16f};
  ps->start_color = engine::MinMaxColor(art::ink::silver, art::tone(art::Candy::orange).highlight);
  ps->gravity_modifier = 1.3f;
  ps->angular_velocity = {-360, 360};
  ps->shape.type = engine::ParticleShape::hemisphere;
  ps->shape.rotation = {-90, 0, 0};
  ps->shape.radius = 0.3f;
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  ps->texture = art::texture(
      art::rounded_rect_sprite(24, 16, 4, art::tone_of(art::ink::silver), {art::Finish::flat, false}), "chip");
  // A flash of sparks with the chips.
  Object* flash = e.create("Metal Flash", &o->transform());
  auto* fs = burst_system(flash, 24);
  fs->start_lifetime = {0.25f, 0.5f};
  fs->start_speed = {3, 6.0f};
  fs->start_size = {0.12f, 0.22f};
  fs->start_rotation = {0, 90};
  fs->gravity_modifier = 0.6f;
  fs->shape.type = engine::ParticleShape::sphere;
  fs->shape.radius = 0.2f;
  fs->size_over_lifetime_enabled = true;
  fs->size_over_lifetime = engine::Curve::linear(1, 0.1f);
  fs->texture = spark_texture();
  o->set_active(false);
  return o;
}

Object* build_air_burst(Engine& e) {
  Object* o = e.create("Air Particles");
  auto* ps = burst_system(o, 28);
  ps->start_lifetime = {0.45f, 0.85f};
  ps->start_speed = {2.4f, 4.4f};
  ps->start_size = {0.2f, 0.4f};
  ps->texture = puff_texture();
  ps->drag = 2.5f;
  ps->shape.type = engine::ParticleShape::circle;
  ps->shape.rotation = {90, 0, 0};  // the disc lies on the bed: the air rushes out sideways
  ps->shape.radius = 0.5f;
  ps->size_over_lifetime_enabled = true;
  ps->size_over_lifetime = engine::Curve::linear(0.6f, 1.6f);
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  ps->color_over_lifetime.alpha_keys = {{0, 1}, {0.6f, 0.9f}, {1, 0}};
  o->set_active(false);
  return o;
}

// --- The objects of the cycle (templates) ---

// The beach ball: a squeezable sphere with candy panels and its own bounce.
Object* ball_template(Engine& e) {
  constexpr float r = 0.45f;
  Object* t = e.create_template("Beach Ball");
  MeshData m = art::sphere(r, 40, 22);
  const Color panels[] = {art::tone(art::Candy::pink).base,   art::ink::paper, art::tone(art::Candy::blue).base,
                          art::tone(art::Candy::yellow).base, art::ink::paper, art::tone(art::Candy::green).base};
  m.colors.resize(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3& p = m.positions[i];
    const float a = std::atan2(p.z, p.x) + pi;
    m.colors[i] = std::abs(p.y) > r * 0.93f ? art::ink::paper : panels[int(a / (2 * pi) * 6) % 6];
  }
  art::add_squash(m, 1 - kRestFace / (2 * r), -r, "squash");
  t->add_component<engine::SkinnedMeshRenderer>(pm::shared(std::move(m)), lit(Color(1), 0.45f, 40));
  t->transform().set_position({0, r, 0});
  t->set_tag(kPressableTag);
  t->add_component<engine::SphereCollider>()->set_radius(r);
  // A quick bulge when the head first touches it.
  engine::TweenSettings bulge;
  bulge.kind = engine::TweenSettings::Kind::scale;
  bulge.end = {1.1f, 0.9f, 1.1f};
  bulge.duration = 0.12f;
  bulge.loops = 2;
  bulge.loop_type = engine::LoopType::yoyo;
  bulge.autoplay = false;
  t->add_component<engine::TweenPlayer>(bulge);
  contact_shadow(e, "Ball Shadow", t, {0, -r + 0.004f, 0}, {1.3f, 1.1f}, 0.35f);
  return t;
}

// The soda can: a squeezable cylinder that crumples into a wrinkled disc.
Object* can_template(Engine& e) {
  constexpr float r = 0.3f, h = 0.88f;
  Object* t = e.create_template("Soda Can");
  std::vector<art::Vec2f> profile{{0, 0}, {r * 0.78f, 0}, {r * 0.9f, 0.012f}, {r, 0.06f}};
  for (int i = 1; i <= 14; ++i) profile.push_back({r, 0.06f + (h - 0.16f) * float(i) / 14.0f});
  profile.insert(profile.end(), {{r * 0.86f, h - 0.02f}, {r * 0.88f, h}, {0, h}});
  MeshData m = art::lathe(profile, 36, true);
  const art::Tone blue = art::tone(art::Candy::blue);
  m.colors.resize(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3& p = m.positions[i];
    const float a = std::atan2(p.z, p.x);
    Color c = blue.base;
    if (p.y < 0.08f || p.y > h - 0.1f)
      c = art::ink::silver;  // the rims
    else if (std::abs(p.y - h * 0.45f - 0.1f * std::sin(a * 2)) < 0.09f)
      c = art::ink::paper;  // the wave on the label
    m.colors[i] = c;
  }
  const float squash = kRestFace / h;
  pm::add_deformed_shape(m, "crumple", [=](const Vec3& p) {
    const float a = std::atan2(p.z, p.x);
    const float t01 = std::clamp(p.y / h, 0.0f, 1.0f);
    const float fold = 1.45f + 0.13f * std::sin(a * 7 + t01 * 9) * std::sin(t01 * pi);
    return Vec3(p.x * fold, p.y * squash, p.z * fold);
  });
  t->add_component<engine::SkinnedMeshRenderer>(pm::shared(std::move(m)), lit(Color(1), 0.9f, 60));
  t->set_tag(kPressableTag);
  auto* col = t->add_component<engine::CylinderCollider>();
  col->set_radius(r);
  col->set_height(h);
  col->set_center({0, h * 0.5f, 0});
  contact_shadow(e, "Can Shadow", t, {0, 0.004f, 0}, {1.0f, 0.85f}, 0.35f);
  return t;
}

// Sends a part that has come loose out from under the head, towards the
// player and a little to its side, spinning, the way a crushed piece shoots
// out: held between the head and the parts still fast below it, it would
// otherwise stay trapped there.
class FlyOutWhenLoose : public engine::Cloneable<FlyOutWhenLoose> {
 public:
  float speed = 3.4f;  // world units per second, mostly towards the camera

 protected:
  void fixed_update() override {
    if (flown_) return;
    auto* body = get_component<engine::Rigidbody>();
    if (!body || body->is_kinematic()) return;
    flown_ = true;
    using engine::Random;
    const float x = transform().position().x;
    const float side = x > 0.05f ? 1.0f : x < -0.05f ? -1.0f : (Random::chance(0.5f) ? 1.0f : -1.0f);
    body->set_velocity(speed * Vec3(side * Random::range(0.15f, 0.45f), 0.08f, -Random::range(0.8f, 1.15f)));
    body->set_angular_velocity(
        {Random::range(-4.0f, 4.0f), Random::range(-3.0f, 3.0f), -side * Random::range(2.0f, 6.0f)});
  }

 private:
  bool flown_ = false;
};

// A loose part: kinematic until the head hits it.
void make_breakable(Object* part) {
  part->set_tag(kBreakableTag);
  if (auto* c = part->get_component<engine::Collider>()) c->set_material(slippery());
  auto* body = part->add_component<engine::Rigidbody>();
  body->set_is_kinematic(true);
  body->set_mass(0.6f);
  part->add_component<FlyOutWhenLoose>();
}

// A pile of six logs tied with a red strap round the top one.
Object* logs_template(Engine& e) {
  constexpr float r = 0.17f, len = 1.0f;
  Object* t = e.create_template("Log Pile");
  MeshData log = lying_along_z(art::cylinder(r, len, 28));
  const art::Tone bark = art::tone_of(rgb(0xB9773F));
  log.colors.resize(log.positions.size());
  for (size_t i = 0; i < log.positions.size(); ++i) {
    const Vec3& p = log.positions[i];
    const bool end = std::abs(std::abs(p.z) - len * 0.5f) < 1e-4f && std::abs(log.normals[i].z) > 0.5f;
    const float rr = std::sqrt(p.x * p.x + p.y * p.y) / r;
    log.colors[i] =
        end ? (std::fmod(rr * 3.5f, 1.0f) < 0.5f ? rgb(0xF6D3A1) : rgb(0xE9B77C)) : (p.y > 0 ? bark.base : bark.rim);
  }
  auto log_mesh = pm::shared(std::move(log));
  auto log_mat = lit(Color(1), 0.2f, 16);
  const float row = r * std::sqrt(3.0f);
  const Vec3 spots[] = {{-2 * r, r, 0},   {0, r, 0},       {2 * r, r, 0},
                        {-r, r + row, 0}, {r, r + row, 0}, {0, r + 2 * row, 0}};
  Object* top = nullptr;
  for (const Vec3& at : spots) {
    Object* part = mesh_object(e, "Log", log_mesh, log_mat, t, at + Vec3(0, 0.002f, 0));
    auto* col = part->add_component<engine::CylinderCollider>();
    col->set_radius(r);
    col->set_height(len);
    col->set_direction(engine::Axis::z);
    make_breakable(part);
    top = part;
  }
  // The strap: a red band with its own collider on top of the top log.
  MeshData strap = art::torus(r + 0.01f, 0.028f, 32, 10);
  for (Vec3& p : strap.positions) p = Vec3(p.x, p.z, -p.y);
  for (Vec3& n : strap.normals) n = Vec3(n.x, n.z, -n.y);
  Object* tie = mesh_object(e, "Strap", pm::shared(painted_mesh(std::move(strap), art::tone(art::Candy::pink).base)),
                            lit(Color(1), 0.5f, 30), top, {0, 0, -0.2f});
  Object* cap = e.create("Strap Top", &tie->transform());
  cap->transform().set_local_position({0, r, 0});
  cap->set_tag(kTopPartTag);
  cap->add_component<engine::BoxCollider>()->set_size({0.12f, 0.05f, 0.07f});
  contact_shadow(e, "Pile Shadow", t, {0, 0.004f, 0}, {1.6f, 1.5f}, 0.35f);
  return t;
}

// The crate's face: planks with a diagonal brace.
engine::TexturePtr crate_texture() {
  engine::Image img(128, 128);
  const art::Tone wood = art::tone_of(rgb(0xF2B45A));
  img.clear(wood.rim);
  for (int i = 0; i < 4; ++i) {
    const float y = 16 + float(i) * 32;
    art::fill(img, art::rounded_rect({64, y}, {58, 13}, 4), art::vertical(y - 13, wood.base, y + 13, wood.highlight));
  }
  art::fill(img, art::capsule({18, 18}, {110, 110}, 11), wood.rim);
  art::fill(img, art::capsule({18, 18}, {110, 110}, 8), art::vertical(0, wood.base, 128, wood.highlight));
  art::outline(img, art::rounded_rect({64, 64}, {62, 62}, 6), 6, wood.rim, -3);
  for (Vec2 n : {Vec2{14, 14}, Vec2{114, 14}, Vec2{14, 114}, Vec2{114, 114}})
    art::fill(img, art::circle(n, 3.5f), art::ink::slate);
  return art::texture(std::move(img), "crate");
}

// Three crates: two side by side with one on top, whose lid takes the first hit.
Object* crates_template(Engine& e) {
  constexpr float s = 0.6f;
  Object* t = e.create_template("Crate Stack");
  auto crate = pm::shared(painted_mesh(art::rounded_box(Vec3(s), 0.04f, 2), Color(1)));
  auto mat = lit(Color(1), 0.25f, 20);
  mat->texture = crate_texture();
  const Vec3 spots[] = {{-0.32f, s * 0.5f, 0.02f}, {0.32f, s * 0.5f, -0.03f}, {0.03f, s * 1.5f + 0.002f, 0}};
  const float turns[] = {4, -6, 9};
  Object* top = nullptr;
  for (int i = 0; i < 3; ++i) {
    Object* part = mesh_object(e, "Crate", crate, mat, t, spots[i] + Vec3(0, 0.002f, 0));
    part->transform().set_local_euler_angles({0, turns[i], 0});
    part->add_component<engine::BoxCollider>()->set_size(Vec3(s));
    make_breakable(part);
    top = part;
  }
  // The lid on the top crate.
  Object* lid = mesh_object(
      e, "Lid", pm::shared(painted_mesh(art::rounded_box({s + 0.04f, 0.05f, s + 0.04f}, 0.02f, 2), rgb(0xE29A45))),
      lit(Color(1), 0.3f, 20), top, {0, s * 0.5f + 0.025f, 0});
  lid->set_tag(kTopPartTag);
  lid->add_component<engine::BoxCollider>()->set_size({s + 0.04f, 0.05f, s + 0.04f});
  contact_shadow(e, "Stack Shadow", t, {0, 0.004f, 0}, {1.8f, 1.3f}, 0.35f);
  return t;
}

// --- Sound ---

void build_sounds(Engine& e) {
  Object* o = e.create("SoundsManager");
  auto* player = o->add_component<engine::AudioSource>();
  player->set_play_on_awake(false);
  auto* motor = o->add_component<engine::AudioSource>();
  motor->set_clip(art::hum_loop(62, 0.5f, {.seed = 7, .volume = 0.5f, .name = "press_motor"}));
  motor->set_loop(true);
  motor->set_play_on_awake(false);
  auto* sm = o->add_component<shell::SoundsManager>();
  sm->backgroundMusicPlayer = player;
  sm->SFXPlayer = {motor};
  sm->SFX.resize(6);
  sm->SFX[kSfxClick] = art::click_sound({.name = "press_click"});
  sm->SFX[kSfxFinished] = art::crack_sound({.seed = 3, .pitch = 0.7f, .volume = 0.85f, .name = "press_finished"});
  sm->SFX[kSfxSquash] = art::squish_sound({.seed = 5, .pitch = 0.85f, .name = "press_squash"});
  sm->SFX[kSfxSpare] = art::thud_sound({.name = "press_spare"});
  sm->SFX[kSfxRelease] = art::whoosh_sound({.seed = 2, .pitch = 1.25f, .volume = 0.55f, .name = "press_release"});
  sm->SFX[kSfxTopHit] = art::thud_sound({.seed = 9, .pitch = 0.8f, .volume = 0.9f, .name = "press_top_hit"});
}

// --- The press button ---

// Shows the button pushed in while the head moves and greyed while it does not answer.
class PressButtonLook : public engine::Cloneable<PressButtonLook> {
 public:
  engine::Handle<HydrolicPressMover> mover;
  engine::Handle<engine::UiImage> face;
  engine::Handle<engine::EventTrigger> trigger;
  engine::SpritePtr up, down;

 protected:
  void late_update() override {
    engine::UiImage* img = face.get();
    if (!img) return;
    const bool pushed = mover && mover->shouldMove;
    img->sprite = pushed ? down : up;
    const bool answering = trigger && trigger->enabled();
    img->color = answering ? Color(1) : Color(0.82f, 0.82f, 0.86f, 1);
  }
};

// When an object finishes while the button is up, the head goes on to the bed by itself.
class ResumeWhenFinished : public engine::Cloneable<ResumeWhenFinished> {
 public:
  engine::Handle<HydrolicPressMover> mover;

 protected:
  void update() override {
    HydrolicPressMover* m = mover.get();
    if (!m) return;
    if (!m->AllDone) {
      armed_ = true;
      return;
    }
    if (armed_ && !m->shouldMove && !m->is_invoking("InstentiateObject")) {
      armed_ = false;
      m->SqueezeFootball();
    }
  }

 private:
  bool armed_ = true;
};

void build_button(Engine& e, HydrolicPressMover& mover) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  Object* canvas = e.create("Press Canvas");
  canvas->add_component<engine::Canvas>();
  auto* scaler = canvas->add_component<engine::CanvasScaler>();
  scaler->reference_resolution = {1080, 1920};
  scaler->set_match_width_or_height(0.5f);

  const art::Tone red = art::tone(art::Candy::pink);
  constexpr int w = 560, h = 250;
  Object* btn = e.create("Press Button", &canvas->transform());
  auto& rt = engine::RectTransform::of(*btn);
  rt.set_anchors({0.5f, 0}, {0.5f, 0});
  rt.set_pivot({0.5f, 0.5f});
  const int pad = art::shadow_padding(h);
  rt.set_size_delta({float(w + 2 * pad), float(h + 2 * pad)});
  rt.set_anchored_position({0, 320});  // clear of the banner strip at the bottom
  auto* img = btn->add_component<engine::UiImage>();
  auto up = art::sprite(art::glossy_button(w, h, red, false), "press_button");
  auto down = art::sprite(art::glossy_button(w, h, red, true), "press_button_down");
  img->sprite = up;

  Object* label = e.create("Label", &btn->transform());
  auto& lr = engine::RectTransform::of(*label);
  lr.stretch({0, 0, 0, 0});
  lr.set_anchored_position({0, 16});  // over the button's raised face
  auto* text = label->add_component<engine::Text>("PRESS");
  text->font_size = 92;
  text->set_alignment(engine::HAlign::center, engine::VAlign::middle);
  text->use_outlined_look();
  text->outline_width = 3;
  text->raycast_target = false;

  Object* hint = e.create("Hint", &canvas->transform());
  auto& hr = engine::RectTransform::of(*hint);
  hr.set_anchors({0.5f, 0}, {0.5f, 0});
  hr.set_size_delta({700, 70});
  hr.set_anchored_position({0, 475});
  auto* hint_text = hint->add_component<engine::Text>("hold to press");
  hint_text->font_size = 44;
  hint_text->bold = true;
  hint_text->color = art::ink::slate;
  hint_text->set_alignment(engine::HAlign::center, engine::VAlign::middle);
  hint_text->raycast_target = false;

  auto* trigger = btn->add_component<engine::EventTrigger>();
  engine::Handle<HydrolicPressMover> h_mover(&mover);
  trigger->add(engine::EventTriggerType::pointer_down, [h_mover](engine::PointerEventData&) {
    if (h_mover) h_mover->GiveInput(true);
  });
  trigger->add(engine::EventTriggerType::pointer_up, [h_mover](engine::PointerEventData&) {
    if (h_mover) h_mover->GiveInput(false);
  });
  mover.eventTrigger = trigger;

  auto* look = btn->add_component<PressButtonLook>();
  look->mover = &mover;
  look->face = img;
  look->trigger = trigger;
  look->up = up;
  look->down = down;
}

}  // namespace

void build_hydraulic_press(Engine& e) {
  e.service<engine::Physics3D>().set_gravity({0, -9.81f, 0});
  engine::TweenPlayer* cam_tween = build_camera(e);
  build_lights(e);
  build_backdrop(e);
  build_frame(e);
  build_sounds(e);

  HydrolicPressMover* mover = build_head(e);
  mover->CamTween = cam_tween;
  mover->sparkParticles = build_sparks(e);
  mover->MetalParticles = build_metal_burst(e);
  mover->AirParticles = build_air_burst(e);
  mover->Object = {ball_template(e), logs_template(e), can_template(e), crates_template(e)};
  mover->object().add_component<ResumeWhenFinished>()->mover = mover;
  build_button(e, *mover);

  e.create("HydraulicController")->add_component<HydraulicController>();
}

void register_hydraulic_press(Engine& e) {
  e.register_scene(std::string(kHydraulicPressScene), build_hydraulic_press);
}

shell::CatalogueEntry hydraulic_press_entry() {
  shell::CatalogueEntry entry;
  entry.scene = std::string(kHydraulicPressScene);
  entry.title = "Hydraulic Press";
  entry.paint_thumbnail = paint_hydraulic_press_thumbnail;
  entry.build_scene = build_hydraulic_press;
  return entry;
}

}  // namespace toys
