// The balloon pump scene: a hand pump on a warm floor at the lower left, a
// hose to the balloon standing on its nozzle at the right, seen from the
// front a little above; a counter of the set's balloons at the top. The
// controller's editor-set values live here.
#include "toys/pop/balloon_pump_scene.h"

#include <memory>
#include <string>

#include "art/flat_meshes.h"
#include "art/meshes.h"
#include "art/painted_sprites.h"
#include "art/palette.h"
#include "art/sounds.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics3d/physics3d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/ui.h"
#include "shell/ui_build.h"
#include "toys/common/light_rig.h"
#include "toys/common/pop_board_ui.h"
#include "toys/common/scene_objects.h"
#include "toys/pop/balloon_pump.h"
#include "toys/pop/balloon_pump_art.h"
#include "toys/pop/balloon_pump_looks.h"

namespace toys {

namespace {

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
namespace look = balloon_pump;

// --- Layout, in world units ---
constexpr Vec3 kCameraAt{0, 3.6f, -12.5f};
constexpr Vec3 kCameraLooksAt{0, 2.55f, 0};
constexpr float kFieldOfView = 40;
constexpr Vec3 kPumpAt{-1.5f, 0, 0};
constexpr Vec3 kNozzleAt{0.95f, 0.42f, 0};
// The UI, in the 1080 x 1920 reference.
constexpr float kCounterFromTop = 330;
// The sway: degrees either way, and seconds for one swing there and back.
constexpr float kSwayDegrees = 5;
constexpr float kSwayPeriod = 1.6f;

void build_camera(Engine& e) {
  engine::Camera* c = scene::perspective_camera(e, {.field_of_view = kFieldOfView, .near_clip = 1},
                                                art::backdrop(art::Backdrop::peach).top);
  c->transform().set_position(kCameraAt);
  c->transform().look_at(kCameraLooksAt);
}

void build_room(Engine& e) {
  scene::build_light_rig(e, {.ambient = Color(0.40f, 0.37f, 0.40f, 1),
                             .key_towards = Vec3(0.7f, -1.0f, 0.9f),
                             .fill_towards = Vec3(-0.9f, -0.4f, 0.7f),
                             .fill_intensity = 0.38f});
  const art::Gradient wall = art::backdrop(art::Backdrop::peach);
  Object* back = scene::mesh_object(e, "Wall", art::floor_quad({16, 12}, wall.bottom, wall.top), scene::unlit(false),
                                    nullptr, {0, 5.5f, 3.5f});
  back->transform().set_local_euler_angles({-90, 0, 0});
  scene::mesh_object(e, "Floor", art::floor_quad({16, 8}, art::lighten(wall.bottom, 0.25f), wall.bottom),
                     scene::lit(Color(1), 0.05f), nullptr, {0, 0, 0});
  scene::contact_shadow(e, "Pump Shadow", nullptr, kPumpAt + Vec3(0.1f, 0, 0), {2.0f, 1.1f}, 0.3f);
  scene::contact_shadow(e, "Balloon Shadow", nullptr, kNozzleAt + Vec3(0.1f, -kNozzleAt.y, 0.1f), {2.6f, 1.4f}, 0.22f);
}

// The pump: its body and barrel (a touch there is heard but does not pump),
// and the handle that the "Bolt" grip pushes down.
engine::SkinnedMeshRenderer* build_pump(Engine& e) {
  Object* pump = scene::mesh_object(e, "Pump", look::pump_body_mesh(), scene::lit(Color(1), 0.45f, 40), nullptr, kPumpAt);
  auto* body = pump->add_component<engine::BoxCollider>();
  body->set_size({0.8f, look::kBarrelHeight, 0.8f});
  body->set_center({0, look::kBarrelHeight * 0.5f, 0});

  Object* handle = e.create("Handle", &pump->transform());
  auto* r = handle->add_component<engine::SkinnedMeshRenderer>(look::pump_handle_mesh(), scene::lit(Color(1), 0.6f, 48));
  Object* grip = e.create("Grip", &handle->transform());
  grip->set_tag(kPumpHandleTag);
  // The grip takes a touch anywhere along its travel, so a pushed-down handle can be caught again.
  auto* col = grip->add_component<engine::BoxCollider>();
  col->set_size({2 * look::kGripHalfWidth + 0.5f, look::kStroke + 0.8f, 0.8f});
  col->set_center({0, look::kGripHeight - look::kStroke * 0.5f, 0});
  scene::mesh_object(e, "Hose", look::hose_mesh(Vec3(0.7f, 0.34f, 0), kNozzleAt - kPumpAt + Vec3(-0.05f, -0.3f, 0)),
                     scene::lit(Color(1), 0.5f, 30), pump);
  return r;
}

engine::AnimatorControllerPtr sway_controller() {
  auto still = std::make_shared<engine::AnimClip>("BalloonStill");
  still->curve("", "rotation.z").key(0, 0);
  auto sway = std::make_shared<engine::AnimClip>("BalloonSway");
  sway->loop = true;
  sway->curve("", "rotation.z")
      .key(0, 0, engine::Interpolation::cubic)
      .key(kSwayPeriod * 0.25f, kSwayDegrees, engine::Interpolation::cubic)
      .key(kSwayPeriod * 0.75f, -kSwayDegrees, engine::Interpolation::cubic)
      .key(kSwayPeriod, 0, engine::Interpolation::cubic)
      .smooth();
  auto ctl = std::make_shared<engine::AnimatorController>();
  ctl->add_bool(kBalloonMoveParameter);
  ctl->add_state("Still", still);
  ctl->add_state("Sway", sway);
  ctl->add_transition("Still", "Sway").when(kBalloonMoveParameter, engine::AnimCondition::Mode::if_true).with_duration(0.3f);
  ctl->add_transition("Sway", "Still").when(kBalloonMoveParameter, engine::AnimCondition::Mode::if_not).with_duration(0.5f);
  return ctl;
}

// Confetti stays bright most of its flight, then fades.
engine::Gradient confetti_fade() {
  engine::Gradient g = engine::Gradient::between(Color(1), Color(1, 1, 1, 0));
  g.alpha_keys = {{0, 1}, {0.7f, 1}, {1, 0}};
  return g;
}

// One confetti cloud of `colour` for a burst; it plays whenever its burst is shown.
void add_confetti(Engine& e, Object* burst, Color colour, const engine::TexturePtr& fleck, int count) {
  Object* o = e.create("Confetti", &burst->transform());
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = false;
  ps->duration = 2;
  ps->rate_over_time = 0;
  ps->bursts = {{.time = 0, .count = float(count)}};
  ps->simulation_space = engine::SimulationSpace::world;
  ps->start_lifetime = {1.1f, 1.9f};
  ps->start_speed = {3.0f, 7.0f};
  ps->start_size = {0.2f, 0.34f};
  ps->start_rotation = {0, 360};
  ps->angular_velocity = {-540, 540};
  ps->start_color = engine::MinMaxColor(art::darken(colour, 0.05f), art::lighten(colour, 0.1f));
  ps->gravity_modifier = 0.35f;
  ps->drag = 1.6f;
  ps->shape.type = engine::ParticleShape::sphere;
  ps->shape.radius = 0.8f;
  ps->texture = fleck;
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = confetti_fade();
}

// The burst of balloon `colour`: a white flash, scraps of the skin and confetti.
Object* build_burst(Engine& e, Object* parent, Color colour, const engine::TexturePtr& fleck) {
  Object* burst = e.create("Burst", &parent->transform());
  burst->transform().set_local_position(kNozzleAt + Vec3(0, look::kBalloonHeight * 0.55f, -0.3f));
  auto* flash = burst->add_component<engine::ParticleSystem>();
  flash->looping = false;
  flash->duration = 0.5f;
  flash->rate_over_time = 0;
  flash->bursts = {{.time = 0, .count = 1}};
  flash->start_lifetime = 0.18f;
  flash->start_speed = 0;
  flash->start_size = 4.2f;
  flash->blend = engine::BlendMode::additive;
  flash->size_over_lifetime_enabled = true;
  flash->size_over_lifetime = engine::Curve::linear(0.6f, 1.3f);
  flash->color_over_lifetime_enabled = true;
  flash->color_over_lifetime = engine::Gradient::between(Color(1, 0.97f, 0.85f, 0.9f), Color(1, 1, 1, 0));
  add_confetti(e, burst, art::darken(colour, 0.05f), fleck, 16);
  for (const Color& c : look::confetti_colours()) add_confetti(e, burst, c, fleck, 14);
  burst->set_active(false);
  return burst;
}

}  // namespace

void build_balloon_pump(Engine& e) {
  e.service<engine::Physics3D>();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  build_camera(e);
  build_room(e);

  Object* controller_object = e.create("BalloonPumpGamePlay");
  auto* source = controller_object->add_component<engine::AudioSource>();
  source->set_play_on_awake(false);
  auto* controller = controller_object->add_component<BalloonPumpGamePlay>();
  controller->meshRenderer = build_pump(e);
  controller->audiosource = source;
  controller->pumpSoundSfx = art::whoosh_sound({.seed = 3, .pitch = 1.5f, .volume = 0.55f, .name = "balloon_pump_air"});
  controller->ballonblastSfx = art::pop_sound({.seed = 9, .pitch = 0.42f, .volume = 0.9f, .name = "balloon_pump_blast"});

  // The set of balloons on one nozzle, the first in play, and a burst for each.
  scene::mesh_object(e, "Nozzle", std::make_shared<engine::MeshData>(scene::painted_mesh(art::cylinder(0.15f, 0.16f, 24),
                                                                                        Color(0.20f, 0.24f, 0.42f, 1))),
                     scene::lit(Color(1), 0.4f), nullptr, kNozzleAt + Vec3(0, -0.05f, 0));
  Object* balloons = e.create("Balloons");
  const engine::TexturePtr fleck =
      e.service<art::PaintedSprites>().get("balloon pump confetti", [] { return art::Painted{look::paint_confetti()}; })->texture;
  const auto mesh = look::balloon_mesh();
  for (size_t i = 0; i < look::balloon_colours().size(); ++i) {
    const Color colour = look::balloon_colours()[i];
    Object* b = e.create("Balloon " + std::to_string(i), &balloons->transform());
    b->transform().set_local_position(kNozzleAt);
    auto* r = b->add_component<engine::SkinnedMeshRenderer>(mesh, scene::lit(colour, 0.9f, 90));
    b->add_component<engine::Animator>(sway_controller());
    b->set_active(i == 0);
    controller->balloonMeshrender.emplace_back(r);
    controller->ballonBlastFx.emplace_back(build_burst(e, balloons, colour, fleck));
  }

  // Its UI and the wiring of its looks.
  Object* canvas = shell::ui::canvas(e, "BalloonPump Canvas", 0);
  auto* feedback = controller_object->add_component<BalloonPumpFeedback>();
  feedback->controller = controller;
  feedback->counter = scene::pop_counter(e, canvas, kCounterFromTop);
}

shell::CatalogueEntry balloon_pump_entry() {
  return {.scene = std::string(kBalloonPumpScene),
          .title = "Balloon Pump",
          .paint_thumbnail = balloon_pump::paint_thumbnail,
          .build_scene = build_balloon_pump};
}

}  // namespace toys
