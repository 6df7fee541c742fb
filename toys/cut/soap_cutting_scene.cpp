// The soap cutting scene: a bathroom counter split by a tiled wall, a marble
// stand on one side and a wooden one on the other, six pastel soaps made of
// small blocks, and a steel knife with a candy handle. The camera swings
// round the wall to whichever stand holds the new bar. The editor-set values
// of the toy live here.
#include "toys/cut/soap_cutting_scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "art/canvas.h"
#include "art/meshes.h"
#include "art/painted_sprites.h"
#include "art/palette.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/physics3d/pointer_dispatch3d.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui.h"
#include "shell/shell_art.h"
#include "shell/ui_build.h"
#include "art/flat_meshes.h"
#include "toys/cut/soap_cutting.h"
#include "toys/cut/soap_meshes.h"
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
namespace sm = soap_mesh;

constexpr float pi = std::numbers::pi_v<float>;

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

// Physics layers: the pieces' bodies, their triggers, the blade, the knife's grab box.
constexpr int kPieceLayer = 8;
constexpr int kTriggerLayer = 12;
constexpr int kBladeLayer = 10;
constexpr int kGrabLayer = 11;

struct Kind {
  const char* name;
  sm::SoapLook look;
  int cells_along = 8;
};

const Kind kKinds[] = {
    {"Rose Soap", {rgb(0xFFB3C7), rgb(0xFFD6E2), sm::Look::plain}, 8},
    {"Mint Soap", {rgb(0xA8EBCF), rgb(0xF4FFFA), sm::Look::marbled}, 7},
    {"Lavender Soap", {rgb(0xC9B6F2), rgb(0xE6DBFF), sm::Look::stripes}, 8},
    {"Lemon Swirl Soap", {rgb(0xFFE77A), rgb(0xFFFBEA), sm::Look::swirl}, 8},
    {"Peach Layer Soap", {rgb(0xFFBE9C), rgb(0xFFF1DC), sm::Look::two_layer}, 7},
    {"Oat Soap", {rgb(0xEBD7B5), rgb(0x9C7454), sm::Look::speckled}, 8},
};
constexpr int kKindCount = int(std::size(kKinds));

MeshData painted_mesh(MeshData m, Color c) {
  art::paint(m, c);
  return m;
}

// A quad in the x-y plane turned to lie along the wall (the y-z plane), facing -x or +x.
std::shared_ptr<MeshData> wall_quad(Vec2 size, Color bottom, Color top, float facing_x) {
  auto q = pm::quad(size, bottom, top);
  for (Vec3& p : q->positions) p = Vec3(0, p.y, facing_x < 0 ? -p.x : p.x);
  for (Vec3& n : q->normals) n = Vec3(facing_x, 0, 0);
  if (facing_x > 0)
    for (size_t i = 0; i + 2 < q->triangles.size(); i += 3) std::swap(q->triangles[i + 1], q->triangles[i + 2]);
  return q;
}

void contact_shadow(Engine& e, std::string name, Object* parent, Vec3 at, Vec2 size, float opacity) {
  auto tex = art::texture(art::soft_shadow_image(96, 96, 1.0f), "soap_shadow");
  Object* o = mesh_object(e, std::move(name), pm::floor_quad(size, Color(1, 1, 1, opacity)), unlit(true, tex),
                          parent, at);
  o->get_component<engine::MeshRenderer>()->sorting_order = -1;
}

// --- Camera views: stand 0 is seen from -x, stand 1 from +x; the swing goes round the wall's +z end. ---

struct View {
  Vec3 position;
  float yaw;
};

View view_at(float angle_degrees) {
  // angle 180: behind stand 0 (-x); 0: behind stand 1 (+x); 90: off the wall's end.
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
  Object* cam = e.create("Main Camera");
  cam->set_tag("MainCamera");
  const View v = view_at(180);
  cam->transform().set_position(v.position);
  cam->transform().set_euler_angles({kCamPitch, v.yaw, 0});
  auto* c = cam->add_component<engine::Camera>();
  c->orthographic = false;
  c->field_of_view = 40;
  c->near_clip = 0.5f;
  c->far_clip = 60;
  c->clear_color = rgb(0xDFF1F7);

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

void build_lights(Engine& e) {
  e.service<engine::Graphics>().ambient_light = Color(0.36f, 0.35f, 0.38f, 1);
  Object* key = e.create("Key Light");
  key->transform().look_at(Vec3(0.35f, -1.0f, -0.55f));
  auto* kl = key->add_component<engine::Light>(engine::LightType::directional);
  kl->color = Color(1.0f, 0.95f, 0.88f, 1);
  kl->intensity = 0.95f;
  Object* fill = e.create("Fill Light");
  fill->transform().look_at(Vec3(-0.3f, -0.4f, 0.8f));
  auto* fl = fill->add_component<engine::Light>(engine::LightType::directional);
  fl->color = Color(0.78f, 0.86f, 1.0f, 1);
  fl->intensity = 0.4f;
}

// --- The bathroom: a tiled wall between the stands, a marble counter ---

engine::TexturePtr tile_texture() {
  engine::Image img(128, 128);
  img.clear(rgb(0xEAF3F6));
  const Color tiles[] = {rgb(0xCDEBF2), rgb(0xD8F0EE), rgb(0xC6E4F0), rgb(0xDDF2F4)};
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      const Vec2 c(32 + 64 * i, 32 + 64 * j);
      const Color t = tiles[(i + 2 * j) % 4];
      art::fill(img, art::rounded_rect(c, {29, 29}, 6), art::vertical(c.y - 29, t, c.y + 29, art::lighten(t, 0.35f)));
      art::fill(img, art::rounded_rect(c + Vec2(-12, 12), {9, 5}, 4), art::with_alpha(art::ink::white, 0.45f));
    }
  auto tex = art::texture(std::move(img), "soap_tiles");
  tex->wrap = engine::WrapMode::repeat;
  return tex;
}

engine::TexturePtr marble_texture(Color base, Color vein, const char* name) {
  engine::Image img(128, 128);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const float u = float(x) / 128, v = float(y) / 128;
      const float f = std::abs(std::sin((u * 5 + v * 2 + 0.6f * std::sin(v * 13 + u * 4)) * pi));
      img.set(x, y, art::mix(base, vein, std::pow(1 - f, 14.0f) * 0.8f));
    }
  auto tex = art::texture(std::move(img), name);
  tex->wrap = engine::WrapMode::repeat;
  return tex;
}

engine::TexturePtr wood_texture() {
  engine::Image img(128, 128);
  const art::Tone wood = art::tone_of(rgb(0xE6B47E));
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const float v = float(y) / 128, u = float(x) / 128;
      const float grain = 0.5f + 0.5f * std::sin((v * 22 + 1.3f * std::sin(u * 9)) * pi);
      img.set(x, y, art::mix(wood.highlight, wood.base, grain * 0.7f));
    }
  auto tex = art::texture(std::move(img), "soap_wood");
  tex->wrap = engine::WrapMode::repeat;
  return tex;
}

void build_room(Engine& e) {
  // The far backdrop, seen past the wall's end during a swing.
  const art::Gradient sky = art::backdrop(art::Backdrop::mint);
  auto flat = engine::Material::make(Color(1));
  flat->lit = false;
  flat->double_sided = true;
  for (float side : {-1.0f, 1.0f})
    mesh_object(e, "Backdrop", wall_quad({40, 24}, sky.bottom, sky.top, -side), flat, nullptr, {side * 14, 6, kViewMidZ});
  // The tiled wall between the stands, both faces.
  auto tiles = engine::Material::make(Color(1));
  tiles->lit = false;
  tiles->texture = tile_texture();
  tiles->texture_scale = {9, 6};
  tiles->double_sided = true;
  mesh_object(e, "Tiled Wall", wall_quad({9, 6}, Color(1), Color(1), -1), tiles, nullptr, {0, kCounterY + 3, kViewMidZ});
  mesh_object(e, "Wall Edge", pm::shared(painted_mesh(art::rounded_box({0.12f, 6, 0.12f}, 0.05f), rgb(0xF4FAFB))),
              lit(Color(1), 0.4f, 30), nullptr, {0, kCounterY + 3, kViewMidZ + 4.5f});

  // The counter: white marble with a rounded front.
  auto marble = lit(Color(0.86f, 0.83f, 0.93f, 1), 0.25f, 30);
  marble->texture = marble_texture(rgb(0xDCD0F0), rgb(0xC7B8E6), "soap_counter");
  marble->texture_scale = {7, 7};
  mesh_object(e, "Counter", pm::shared(art::rounded_box({16, 0.3f, 10}, 0.1f)), marble, nullptr,
              {0, kCounterY - 0.15f, kViewMidZ + 1});
  Object* ground = e.create("Counter Top");
  ground->transform().set_position({0, kCounterY - 0.5f, kViewMidZ});
  ground->add_component<engine::BoxCollider>()->set_size({30, 1, 30});

  // The stands: a marble block and a wooden one.
  const Vec3 stand_size{0.7f, kStandTop - kCounterY, 2.3f};  // the bar overhangs it a little
  auto marble_stand = lit(Color(1), 0.8f, 70);
  marble_stand->texture = marble_texture(rgb(0xEEE9F5), rgb(0x9E97BC), "soap_stand_marble");
  auto wood = lit(Color(1), 0.3f, 20);
  wood->texture = wood_texture();
  for (int s = 0; s < 2; ++s) {
    const float x = s == 0 ? -kStandX : kStandX;
    Object* stand = mesh_object(e, s == 0 ? "Marble Stand" : "Wooden Stand", pm::shared(art::rounded_box(stand_size, 0.07f)),
                                s == 0 ? marble_stand : wood, nullptr,
                                {x, (kStandTop + kCounterY) * 0.5f, kBarMidZ});
    stand->add_component<engine::BoxCollider>()->set_size(stand_size);
    contact_shadow(e, "Stand Shadow", nullptr, {x - (s == 0 ? 0.25f : -0.25f), kCounterY + 0.004f, kBarMidZ},
                   {1.7f, 3.0f}, 0.3f);
  }
}

// --- Soaps (templates) ---

// A static box under the knife's layer: the layers below it are still whole
// (their pieces are triggers alone), and loose pieces rest on it.
class SoapSupport : public engine::Cloneable<SoapSupport> {
 public:
  float bottom = 0;                 // the bar's underside, in the bar's space
  Vec2 footprint{0.0f};             // across x, along z
  float mid_z = 0;                  // the bar's middle along z, in the bar's space

 protected:
  void update() override {
    const SoapCuttingController* c = SoapCuttingController::instance;
    auto* box = get_component<engine::BoxCollider>();
    if (!c || !box) return;
    // The knife's layer's underside, in the bar's space (the stands stand at height 0).
    const float top = c->Ypos - kSoapLayerStep * 0.5f;
    if (std::abs(top - shown_top_) < 1e-4f) return;
    shown_top_ = top;
    const float height = top - bottom;
    box->set_enabled(height > 0.01f);
    if (height <= 0.01f) return;
    box->set_size({footprint.x, height, footprint.y});
    box->set_center({0, bottom + height * 0.5f, mid_z});
  }

 private:
  float shown_top_ = -1;
};

Object* soap_template(Engine& e, int kind_index) {
  const Kind& kind = kKinds[kind_index];
  Object* t = e.create_template(kind.name);
  auto* soap = t->add_component<Soap>();
  const int along = kind.cells_along;
  const float length = kCell.z * float(along);
  sm::BarShape bar;
  bar.half = Vec3(kCell.x * kAcross, kCell.y * kLayers, length) * 0.5f;
  bar.center = Vec3(0, kStandTop + bar.half.y, kBarMidZ);
  bar.round = 0.05f;
  bar.layered = kind.look.look == sm::Look::two_layer;
  // The knife's tip is its origin: through once it is past the bar's near end, back once past the far end.
  soap->minPos = kBarMidZ - length * 0.5f - 0.05f;
  soap->maxPos = kBarMidZ + length * 0.5f + 0.06f;

  auto mat = lit(Color(1), 0.28f, 40);
  mat->texture = art::texture(sm::pattern(kind.look), std::string("soap_look_") + std::to_string(kind_index));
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
        Object* p = mesh_object(e, "Piece", pm::shared(sm::piece(bar, cell, kCell, to_piece)), mat, t, cell);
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

// --- The knife: a kitchen knife lying flat, its cutting edge at the knife's
// origin facing the push, the blade across the bar and the handle towards the
// camera of whichever stand the knife is at ---

// Shows the knife's look whose handle points at the camera: the west look
// while the knife is at stand 0 (x < 0), the east one at stand 1.
class KnifeLookSide : public engine::Cloneable<KnifeLookSide> {
 public:
  engine::Handle<Object> west;
  engine::Handle<Object> east;

 protected:
  void update() override {
    const bool at_west = transform().position().x < 0;
    if (shown_ == int(at_west)) return;
    shown_ = int(at_west);
    if (Object* w = west.get()) w->set_active(at_west);
    if (Object* o = east.get()) o->set_active(!at_west);
  }

 private:
  int shown_ = -1;
};

// One look of the knife; `toward` is -1 for the handle towards -x, +1 for +x.
Object* knife_look(Engine& e, Object* knife, float toward, engine::TexturePtr brushed) {
  Object* look = e.create(toward < 0 ? "Knife Look West" : "Knife Look East", &knife->transform());
  look->set_layer(kBladeLayer);
  constexpr float blade_len = 0.9f, blade_w = 0.28f, heel = 0.34f;
  const auto facing = [toward](MeshData m) { return toward < 0 ? m : sm::mirrored_x(std::move(m)); };
  // The blade: heel near the handle, tip past the far side of the bar.
  auto steel = lit(Color(1), 1.25f, 70);
  steel->texture = std::move(brushed);
  Object* blade = mesh_object(e, "Blade", pm::shared(facing(sm::knife_blade(blade_len, blade_w, 0.02f))), steel, look,
                              {toward * heel, 0, 0});
  blade->set_layer(kBladeLayer);
  // The bright streak down the ground edge, and a softer one across the flat.
  for (const auto& [z, width, alpha] : {std::tuple{0.018f, 0.03f, 0.9f}, std::tuple{0.12f, 0.07f, 0.3f}}) {
    auto band = pm::quad({blade_len * 0.62f, width}, Color(1), Color(1), {0, alpha, alpha * 0.7f, 0});
    for (Vec3& p : band->positions) p = Vec3(p.x, 0, p.y);  // lying on the blade
    for (Vec3& n : band->normals) n = Vec3(0, 1, 0);
    auto glint = unlit(true);
    glint->blend = engine::BlendMode::additive;
    glint->double_sided = true;
    mesh_object(e, "Blade Glint", band, glint, look, {-toward * (blade_len * 0.36f - heel), 0.0125f, z});
  }
  // The bolster between blade and handle, then the handle with its rivets.
  const auto chrome = lit(Color(1), 1.4f, 90);
  mesh_object(e, "Bolster", pm::shared(painted_mesh(art::rounded_box({0.06f, 0.05f, blade_w + 0.02f}, 0.02f, 2),
                                                     rgb(0xC3CAD6))),
              chrome, look, {toward * (heel + 0.03f), 0.004f, blade_w * 0.5f});
  const art::Tone handle = art::tone(art::Candy::pink);
  MeshData grip = art::rounded_box({0.42f, 0.075f, 0.15f}, 0.036f, 3);
  art::paint_vertical(grip, handle.rim, handle.highlight);
  Object* grip_obj = mesh_object(e, "Handle", pm::shared(std::move(grip)), lit(Color(1), 0.6f, 40), look,
                                 {toward * (heel + 0.06f + 0.21f), 0.006f, blade_w * 0.62f});
  for (float x : {-0.13f, 0.0f, 0.13f}) {
    Object* rivet = mesh_object(e, "Rivet", pm::shared(painted_mesh(art::sphere(0.02f, 12, 6), rgb(0xF3F5FA))), chrome,
                                grip_obj, {x, 0.033f, 0});
    rivet->transform().set_local_scale({1, 0.4f, 1});
  }
  return look;
}

Object* build_knife(Engine& e, Object*& grip_out, Object*& shine_out) {
  Object* knife = e.create("Knife");
  knife->set_tag(kSoapKnifeTag);
  knife->set_layer(kBladeLayer);
  knife->add_component<KnifeForSoap>();
  constexpr float blade_len = 0.62f, blade_w = 0.86f;
  auto* blade = knife->add_component<engine::BoxCollider>();
  blade->set_size({blade_w, 0.04f, blade_len});
  blade->set_center({0, 0, blade_len * 0.5f});
  blade->set_is_trigger(true);

  auto brushed = art::texture(sm::brushed_steel(), "knife_brushed");
  auto* sides = knife->add_component<KnifeLookSide>();
  sides->west = knife_look(e, knife, -1, brushed);
  sides->east = knife_look(e, knife, 1, brushed);

  // The return stroke's shine: a bright streak over the blade.
  auto glow = unlit(true, art::texture(art::highlight_image(128, 32, 0.9f), "knife_shine"));
  glow->blend = engine::BlendMode::additive;
  auto q = pm::floor_quad({0.8f, 0.2f}, Color(1, 1, 1, 0.85f));
  shine_out = mesh_object(e, "Knife Shine", q, glow, knife, {0, 0.014f, 0.12f});
  shine_out->set_active(false);

  // A generous box round blade and handle for the finger.
  grip_out = e.create("Knife Grab", &knife->transform());
  grip_out->set_layer(kGrabLayer);
  grip_out->transform().set_local_position({0, 0.25f, 0.3f});
  auto* grab = grip_out->add_component<engine::BoxCollider>();
  grab->set_size({1.1f, 0.9f, 1.4f});
  grab->set_is_trigger(true);
  return knife;
}

// --- Crumbs: little soap flakes at every cut ---

engine::ParticleSystem* build_crumbs(Engine& e) {
  Object* o = e.create("Soap Crumbs");
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = true;
  ps->play_on_awake = true;
  ps->rate_over_time = 0;
  ps->simulation_space = engine::SimulationSpace::world;
  ps->start_lifetime = {0.35f, 0.8f};
  ps->start_speed = {0.6f, 1.6f};
  ps->start_size = {0.035f, 0.07f};
  ps->start_rotation = {0, 360};
  ps->angular_velocity = {-300, 300};
  ps->gravity_modifier = 0.8f;
  ps->start_color = engine::MinMaxColor(rgb(0xFFFFFF), rgb(0xFFE8F0));
  ps->shape.type = engine::ParticleShape::hemisphere;
  ps->shape.rotation = {0, -90, 0};
  ps->shape.radius = 0.06f;
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  ps->texture = art::texture(art::rounded_rect_sprite(20, 16, 5, art::tone_of(rgb(0xFFF6F0)), {art::Finish::flat, false}),
                             "soap_crumb");
  return ps;
}

// --- UI: a row of soap cards at the bottom, and a hint ---

art::Painted soap_card(int kind_index) {
  const Kind& kind = kKinds[kind_index];
  constexpr int w = 150, h = 150;
  engine::Image img = art::card_image(w, h, 26, art::ink::paper);
  const Vec2 c(float(img.width) * 0.5f, float(img.height) * 0.5f + 3);
  const art::Tone tone = art::tone_of(kind.look.base);
  const art::Shape bar = art::rounded_rect(c, {48, 30}, 14);
  art::soft_shadow(img, bar, {{0, -5}, 8, 0.28f});
  art::fill(img, bar, art::vertical(c.y - 30, tone.rim, c.y + 30, tone.highlight));
  art::fill(img, art::grow(bar, -5), art::vertical(c.y - 30, tone.base, c.y + 30, art::lighten(kind.look.base, 0.2f)));
  // The kind's pattern in a few strokes.
  switch (kind.look.look) {
    case sm::Look::plain:
      break;
    case sm::Look::stripes:
      for (float dx : {-26.0f, -6.0f, 14.0f, 34.0f})
        art::fill(img, art::intersect(art::capsule(c + Vec2(dx - 10, -22), c + Vec2(dx + 4, 22), 4), art::grow(bar, -6)),
                  art::with_alpha(kind.look.accent, 0.9f));
      break;
    case sm::Look::swirl:
      art::fill(img, art::intersect(art::ring(c + Vec2(-4, 0), 16, 5), art::grow(bar, -6)), kind.look.accent);
      art::fill(img, art::intersect(art::ring(c + Vec2(10, 0), 30, 4), art::grow(bar, -6)),
                art::with_alpha(kind.look.accent, 0.8f));
      break;
    case sm::Look::two_layer:
      art::fill(img, art::intersect(art::rounded_rect(c + Vec2(0, -13), {48, 17}, 4), art::grow(bar, -5)),
                kind.look.accent);
      break;
    case sm::Look::speckled:
      for (int i = 0; i < 14; ++i) {
        const Vec2 at = c + Vec2(float((i * 37) % 80) - 40, float((i * 23) % 44) - 22);
        art::fill(img, art::intersect(art::circle(at, 2.4f), art::grow(bar, -6)), kind.look.accent);
      }
      break;
    case sm::Look::marbled:
      art::fill(img, art::intersect(art::capsule(c + Vec2(-38, -12), c + Vec2(36, 16), 2.5f), art::grow(bar, -6)),
                kind.look.accent);
      art::fill(img, art::intersect(art::capsule(c + Vec2(-10, 20), c + Vec2(30, -20), 2), art::grow(bar, -6)),
                kind.look.accent);
      break;
  }
  art::gloss(img, bar, {0.55f, 0.1f, true});
  return {std::move(img)};
}

Object* build_ui(Engine& e, SoapCuttingController& controller) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  Object* canvas = shell::ui::canvas(e, "Soap Canvas", 0);
  auto& art_kit = e.service<art::PaintedSprites>();
  auto& shell_art = e.service<shell::artwork::ShellArt>();

  Object* row = shell::ui::node(e, "Soap Buttons", canvas);
  shell::ui::place(row, {0.5f, 0}, {0, 300}, {1060, 200});
  const engine::Handle<SoapCuttingController> ctl(&controller);
  for (int i = 0; i < kKindCount; ++i) {
    auto sprite = art_kit.get("soap card " + std::to_string(i), [i] { return soap_card(i); });
    engine::Button* b = shell::ui::button(e, "Soap Button " + std::to_string(i), row, sprite);
    shell::ui::place(&b->object(), {0.5f, 0.5f}, {(float(i) - 2.5f) * 172, 0}, {176, 176});
    // Child 0: the lock badge (an ad icon with a lock).
    engine::UiImage* badge = shell::ui::image(e, "Lock", &b->object(), shell_art.badge_ad());
    shell::ui::place(&badge->object(), {1, 1}, {-22, -22}, {70, 70});
    badge->raycast_target = false;
    b->on_click.add_listener([ctl, i] {
      if (ctl) ctl->Selection(i);
    });
    controller._selectionBtns.emplace_back(&b->object());
  }

  engine::Text* hint = shell::ui::text(e, "Soap Hint", canvas, "slide the knife through the soap", 46, art::ink::slate);
  shell::ui::place(&hint->object(), {0.5f, 0}, {0, 470}, {960, 70});
  hint->bold = true;
  hint->raycast_target = false;
  // A hand over the knife at rest on stand 0, gone with the text.
  engine::UiImage* hand = shell::ui::image(e, "Hint Hand", &hint->object(), shell_art.icon(shell::artwork::Glyph::hand, art::ink::plum));
  shell::ui::place(&hand->object(), {0.5f, 0.5f}, {-175, 225}, {110, 110});
  hand->raycast_target = false;
  return &hint->object();
}

// Hides the hint once the first piece is cut.
class SoapHint : public engine::Cloneable<SoapHint> {
 public:
  engine::Handle<engine::Object> hint;
  engine::Handle<SoapCuttingController> controller;

 protected:
  void update() override {
    SoapCuttingController* c = controller.get();
    engine::Object* h = hint.get();
    if (!c || !h || !h->active_self()) return;
    if (Soap* soap = c->_soap.get())
      for (const auto& p : soap->_eachSoapPiece)
        if (p && p->isCollided) {
          h->set_active(false);
          return;
        }
  }
};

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

}  // namespace

void build_soap_cutting(Engine& e) {
  set_up_layers(e);
  Object* cam = build_camera(e);
  build_lights(e);
  build_room(e);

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
  for (int i = 0; i < kKindCount; ++i) controller->soaps.emplace_back(soap_template(e, i));

  Object* grip = nullptr;
  Object* shine = nullptr;
  Object* knife = build_knife(e, grip, shine);
  knife->transform().set_position(controller->_knifePos[0]->transform().position());
  controller->_knife = knife;
  auto* drag = grip->add_component<KnifeDrag>();
  drag->obj = knife;
  drag->main = shine;
  drag->_soapCuttingController = controller;
  drag->savedValue = kSoapKnifeMaxZ;

  Object* audio = e.create("Soap Audio");
  auto* source = audio->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);
  controller->_audioSource = source;
  controller->_cutSfx = {art::crack_sound({.seed = 11, .pitch = 1.7f, .volume = 0.45f, .name = "soap_cut"})};
  controller->clickfx = art::click_sound({.seed = 4, .name = "soap_click"});
  controller->crumbs = build_crumbs(e);

  Object* hint_text = build_ui(e, *controller);
  auto* hint = cam->add_component<SoapHint>();
  hint->hint = hint_text;
  hint->controller = controller;
}

shell::CatalogueEntry soap_cutting_entry() {
  shell::CatalogueEntry entry;
  entry.scene = std::string(kSoapCuttingScene);
  entry.title = "Soap Cutting";
  entry.paint_thumbnail = paint_soap_cutting_thumbnail;
  entry.build_scene = build_soap_cutting;
  return entry;
}

}  // namespace toys
