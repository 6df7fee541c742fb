// The carpet cleaning scene: a rolled rug slides in over a parquet floor, a
// swipe down unrolls it, and four tools from the tray below clean it in turn:
// a vacuum nozzle sucks up the dust, a spray lifts the stains, a scrub brush
// foams off the grime and a water gun rinses the soap away and leaves the rug
// wet, until it sparkles, dries and slides off for the next one. World units
// are 100 reference pixels; the editor-set values live here.
#include "toys/clean/carpet_cleaning_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "kit/erase_mask.h"
#include "kit/loop_voice.h"
#include "kit/padded_rect_mask.h"
#include "shell/my_vibrator.h"
#include "toys/clean/carpet_cleaning.h"
#include "toys/clean/carpet_cleaning_art.h"
#include "toys/clean/carpet_cleaning_looks.h"
#include "toys/common/scene_objects.h"

namespace toys {

namespace {

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::ParticleSystem;
using engine::Vec3;
namespace ca = carpet_art;

constexpr Vec3 kRugsAt{0, 1.0f, 0};
constexpr float kHalfW = ca::kRugWidth * 0.5f, kHalfH = ca::kRugHeight * 0.5f;
// 1.4 units beyond the rug's lower edge: -6.15 from its centre, or -5.15 in the world, as the
// rugs' parent sits at y = 1.
constexpr float kTrayY = -kHalfH - 1.4f;
constexpr Vec3 kWorkAt{0, -3.0f, -0.1f};
constexpr float kDragSpeed = 0.6f;

// Sets up an emitter on a child object, so it travels with its parent and does not start by
// itself. Particles live in world space unless the caller changes that, so those already thrown
// stay behind when the tool moves on. Order 22 draws them over the tool at 20, and the gradient
// fades them out instead of letting them pop.
ParticleSystem* particles(Engine& e, const std::string& name, Object* parent, Vec3 at, int max) {
  Object* o = e.create(name, &parent->transform());
  o->transform().set_local_position(at);
  auto* ps = o->add_component<ParticleSystem>();
  ps->play_on_awake = false;
  ps->looping = true;
  ps->simulation_space = engine::SimulationSpace::world;
  ps->max_particles = max;
  ps->sorting_order = 22;
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  return ps;
}

// What each tool throws about while it works.
void tool_effects(Engine& e, int k, Object* tool, CarpetDrag& d) {
  // The caps leave headroom: the jet's 110 per second, living 0.45 s at most, makes about 50 at
  // once, and the foam's 45 for up to 1.2 s makes 54.
  ParticleSystem* work = particles(e, "Work", tool, {0, -0.1f, 0}, 120);
  ParticleSystem* contact = particles(e, "Contact", tool, {0, -0.2f, 0}, 80);
  // Above the rug's pictures, which end at 8, and below the tool's shadow at 19, so these traces
  // seem to lie on the rug.
  contact->sorting_order = 12;
  contact->enabled = false;
  switch (k) {
    case 0:  // dust pulled into the nozzle
      work->rate_over_time = 70;
      work->start_lifetime = {0.25f, 0.5f};
      // Negative speed sends the dust from the rim inwards: at -2.6 a mote crosses the radius of
      // 1.3 in half a second, the longest it lives.
      work->start_speed = {-3.5f, -2};
      work->start_size = {0.06f, 0.16f};
      work->start_color = engine::MinMaxColor(engine::rgb(0x9C9488), engine::rgb(0xD9B47A));
      work->shape.type = engine::ParticleShape::circle;
      work->shape.radius = 1.3f;
      work->shape.radius_thickness = 0;
      // Local space ties the dust to the moving nozzle. In world space it would head for where the
      // nozzle used to be.
      work->simulation_space = engine::SimulationSpace::local;
      contact->rate_over_time = 20;
      contact->start_lifetime = {0.4f, 0.8f};
      contact->start_speed = {0.1f, 0.4f};
      contact->start_size = {0.2f, 0.4f};
      contact->start_color = Color(0.9f, 0.88f, 0.85f, 0.5f);
      contact->shape.type = engine::ParticleShape::circle;
      contact->shape.radius = 0.9f;
      break;
    case 1:  // a fine mist from the nozzle onto the stain
      work->rate_over_time = 90;
      work->start_lifetime = {0.2f, 0.45f};
      work->start_speed = {3, 5};
      work->start_size = {0.08f, 0.2f};
      work->start_color = Color(0.9f, 0.96f, 1, 0.8f);
      work->shape.type = engine::ParticleShape::cone;
      work->shape.angle = 18;
      work->shape.rotation = {90, 0, 0};  // down the screen
      // Matches the bottle in tool_image: its spout reaches 0.24 of a picture 2.6 units wide, or
      // 0.62 to the left, so the mist starts just inside it.
      work->shape.position = {-0.5f, 0.6f, 0};
      contact->rate_over_time = 25;
      contact->texture = ca::bubble_texture(e);
      contact->start_lifetime = {0.5f, 1.0f};
      contact->start_speed = {0.1f, 0.5f};
      contact->start_size = {0.15f, 0.35f};
      contact->shape.type = engine::ParticleShape::circle;
      contact->shape.radius = 0.8f;
      break;
    case 2:  // foam bubbles round the bristles
      work->texture = ca::bubble_texture(e);
      work->rate_over_time = 45;
      work->start_lifetime = {0.6f, 1.2f};
      work->start_speed = {0.2f, 0.9f};
      work->start_size = {0.18f, 0.5f};
      work->shape.type = engine::ParticleShape::circle;
      work->shape.radius = 0.9f;
      work->size_over_lifetime_enabled = true;
      // The bubbles swell to twice their first size while they fade.
      work->size_over_lifetime = engine::Curve::linear(0.6f, 1.2f);
      contact->texture = ca::bubble_texture(e);
      contact->rate_over_time = 35;
      contact->start_lifetime = {0.8f, 1.4f};
      contact->start_speed = {0.0f, 0.2f};
      contact->start_size = {0.3f, 0.6f};
      contact->shape.type = engine::ParticleShape::circle;
      contact->shape.radius = 0.7f;
      break;
    default:  // a jet of water and droplets that splash
      work->rate_over_time = 110;
      work->start_lifetime = {0.25f, 0.45f};
      work->start_speed = {4, 6};
      work->start_size = {0.08f, 0.2f};
      work->start_color = engine::MinMaxColor(engine::rgb(0x9EDBFF), engine::rgb(0x38B6FF));
      work->shape.type = engine::ParticleShape::cone;
      work->shape.angle = 8;
      work->shape.rotation = {90, 0, 0};
      // The barrel in tool_image ends about 0.4 * 2.6 = 1.04 units left of the centre, so the jet
      // starts near its tip. Move both together.
      work->shape.position = {-0.9f, 0.2f, 0};
      work->gravity_modifier = 0.3f;
      contact->rate_over_time = 40;
      contact->start_lifetime = {0.3f, 0.6f};
      contact->start_speed = {1, 2.5f};
      contact->start_size = {0.06f, 0.15f};
      contact->start_color = Color(0.75f, 0.9f, 1, 0.9f);
      contact->shape.type = engine::ParticleShape::circle;
      contact->shape.radius = 0.3f;
      contact->gravity_modifier = 0.5f;
      break;
  }
  d._particle = work;
  // One emitter fills both slots, so a change made through either shows in the other.
  d.surf = contact;
  d.surf2 = contact;
  d.isSurfPart = true;
  d.isVibration = true;
  if (k == 1 || k == 3) {
    d.WaterParticle = &work->object();
    d.WaterHitParticle = &contact->object();
    d.WaterTrailParticle = contact;
  }
}

// Makes tool k as a child of its rug, so it slides along with it and its positions are local to
// the rug. layer is the mask this tool works; manager, mask and limits must exist before the call.
Object* build_tool(Engine& e, int rug, int k, Object* carp, CarpetManager& m, kit::EraseMask& layer,
                   const std::array<Object*, 4>& limits) {
  Object* tool = e.create("Tool " + std::to_string(k), &carp->transform());
  // The tools stand at x = -3.3, -1.1, 1.1 and 3.3. The step of 2.2 leaves 0.2 between the
  // 2.0-wide colliders, so one point cannot hit two tools at rest.
  tool->transform().set_local_position({-3.3f + 2.2f * float(k), kTrayY, -0.1f});
  tool->add_component<engine::BoxCollider2D>()->set_size({2.0f, 1.2f});
  // A holder for the shadow that starts inactive, so switching this one object shows or hides it.
  Object* glow = e.create("Glow", &tool->transform());
  scene::sprite_object(e, "Shadow", glow, ca::shadow_sprite(e), {0, -0.35f, 0}, {.order = 19});
  glow->set_active(false);
  auto* art = scene::sprite_object(e, "Art", tool, ca::tool_sprite(e, k), {0, 0, 0}, {.order = 20});
  auto* drag = tool->add_component<CarpetDrag>();
  drag->carpMange = &m;
  drag->_eraseMask = &layer;
  drag->DragSpeed = kDragSpeed;
  drag->DragAmplificationFactor = 1.5f;
  drag->isParticle = true;
  drag->mask = glow;
  // Limits are read by position: left, right, bottom, top, as build_rug lays them out.
  drag->ClampHorizontalMin = limits[0];
  drag->ClampHorizontalMax = limits[1];
  drag->ClampVerticalMin = limits[2];
  drag->ClampVerticalMax = limits[3];
  if (k == 0 || k == 2) {
    auto* wobble = tool->add_component<ToolWobble>();
    // The picture alone shakes; the tool object with its collider and dragged position stays
    // steady.
    wobble->art = &art->transform();
    wobble->degrees = k == 0 ? 1.5f : 5;
    wobble->hz = k == 0 ? 22 : 6;
    wobble->set_enabled(false);
    drag->isAnim = true;
    drag->anim = wobble;
  }
  tool_effects(e, k, tool, *drag);
  (void)rug;
  return tool;
}

// Builds the parts in the order they need each other: the flat rug with its dirt masks, the roll,
// the limits, then the tools, which take a mask and the limits. The returned record gathers what
// the manager works with, and the unroll event also goes out through the last parameter.
Carpets build_rug(Engine& e, int rug, Object* rugs, CarpetManager& m, CarpAnimEvent*& event) {
  Carpets c;
  c.name = rug == 0 ? "Red" : "Teal";
  Object* carp = e.create("Rug " + std::to_string(rug), &rugs->transform());
  // Parked off to the side: even the rug's near edge, at 17 - 3.8 = 13.2, is clear of the floor
  // picture, which ends at 5.4.
  carp->transform().set_local_position({17, 0, 0});
  c.Carp = carp;

  Object* flat = e.create("Unrolled", &carp->transform());
  // The window is half a unit larger than the rug on each side. Its bottom padding starts at the
  // full height of 10.5, so nothing shows until RugUnroll shrinks it.
  auto* reveal = flat->add_component<kit::PaddedRectMask>(
      engine::Rect{-kHalfW - 0.5f, -kHalfH - 0.5f, ca::kRugWidth + 1, ca::kRugHeight + 1},
      glm::vec4(0, ca::kRugHeight + 1, 0, 0));
  // Stretches the 2.2 by 1.1 shadow picture to about 8.4 by 9.9 units, a little more than the rug,
  // so a rim shows round it.
  scene::sprite_object(e, "Rug Shadow", flat, ca::shadow_sprite(e), {0, -0.25f, 0.05f}, {.order = 0})
      ->transform()
      .set_local_scale({3.8f, 9.0f, 1});
  scene::sprite_object(e, "Rug", flat, ca::rug_sprite(e, rug), {0, 0, 0}, {.order = 1});
  c.waterSplash =
      scene::sprite_object(e, "Wet", flat, ca::wet_sprite(e), {0, 0, 0}, {.order = 2, .color = Color(1, 1, 1, 0)});
  auto* wet = carp->add_component<WetLook>();
  wet->manager = &m;
  wet->wet = c.waterSplash;
  wet->rug = rug;

  for (int layer = 0; layer < kCarpetTools; ++layer) {
    // Orders 6 down to 3 put the vacuum's dust on top and the soap at the bottom, all between the
    // wet sheen at 2 and the cover at 7.
    auto* dirt = scene::sprite_object(e, "Dirt " + std::to_string(layer), flat, ca::dirt_sprite(e, rug, layer),
                                      {0, 0, 0}, {.order = 6 - layer});
    auto* mask = dirt->object().add_component<kit::EraseMask>();
    mask->RenderTextureQuality = kit::Quality::High;
    mask->Eraser = ca::tool_brush();
    mask->SetMode(kit::ScratchMode::Restore);
    mask->InputEnabled = false;
    mask->isPaint = true;  // the layer is worked under its tool, not under the finger
    auto* progress = dirt->object().add_component<kit::EraseProgress>();
    progress->Card = mask;
    // Mask and progress point at each other, so both have to exist before they are linked.
    mask->eProgress = progress;
    c.eraseMaskmanger[size_t(layer)] = mask;
    c._EaraseProgress[size_t(layer)] = progress;
    dirt->object().set_active(false);
  }
  c.hideCover = scene::sprite_object(e, "Cover", flat, ca::cover_sprite(e, rug), {0, 0, 0}, {.order = 7});
  // The cover shows the rug dirty as it unrolls, until its layers take over.
  c.hideCover->enabled = true;

  Object* roll = e.create("Roll " + std::to_string(rug), &carp->transform());
  // Set before RugUnroll is added, because that takes the roll's position at its first enabling as
  // the top.
  roll->transform().set_local_position({0, kHalfH + 0.1f, -0.05f});
  auto* roll_art = scene::sprite_object(e, "Roll Art", roll, ca::roll_sprite(e, rug), {0, 0, 0}, {.order = 8});
  auto* box = roll->add_component<engine::BoxCollider2D>();
  box->set_size({ca::kRugWidth + 0.6f, 1.6f});
  // The roll cannot be touched until this collider is switched on.
  box->set_enabled(false);
  c.carpBox = box;
  event = roll->add_component<CarpAnimEvent>();
  event->manager = &m;
  auto* unroll = roll->add_component<RugUnroll>();
  unroll->reveal = reveal;
  unroll->onDone = event;
  unroll->art = roll_art;
  unroll->rugHeight = ca::kRugHeight;
  unroll->set_enabled(false);

  std::array<Object*, 4> limits{};
  // Drawn in by 0.4 from the rug's edges, which gives x from -3.4 to 3.4 and y from -4.35 to 4.35.
  const Vec3 at[4] = {{-kHalfW + 0.4f, 0, 0}, {kHalfW - 0.4f, 0, 0}, {0, -kHalfH + 0.4f, 0}, {0, kHalfH - 0.4f, 0}};
  for (int i = 0; i < 4; ++i) {
    limits[size_t(i)] = e.create("Limit " + std::to_string(i), &carp->transform());
    limits[size_t(i)]->transform().set_local_position(at[i]);
  }
  for (int k = 0; k < kCarpetTools; ++k) {
    Object* tool = build_tool(e, rug, k, carp, m, *c.eraseMaskmanger[size_t(k)], limits);
    c.tools[size_t(k)] = tool;
    // Read back from the tool, so the stored tray position cannot differ from the one build_tool
    // worked out.
    c.intialPos[size_t(k)] = tool->transform().local_position();
    c.toolPos[size_t(k)] = kWorkAt;
    // Completes the pair: tool k already holds mask k, and now mask k gets tool k as its roller.
    c.eraseMaskmanger[size_t(k)]->roller = tool;
  }
  return c;
}

// Stands in the world rather than under the rug, so it does not slide with it. It starts at y = 1
// + 4.75 - 0.4 = 5.35, near the top of a rug at rest. HandSwipe moves the picture child, and this
// parent keeps the starting point.
Object* build_hand(Engine& e, int rug) {
  Object* h = e.create("Hand " + std::to_string(rug));
  h->transform().set_position(kRugsAt + Vec3(0.6f, kHalfH - 0.4f, -0.2f));
  auto* s = scene::sprite_object(e, "Hand Art", h, ca::hand_sprite(e), {0, 0, 0}, {.order = 30});
  auto* swipe = s->object().add_component<HandSwipe>();
  swipe->hand = s;
  h->set_active(false);
  return h;
}

// Throws its particles all at once: the steady rate is 0 and a single burst comes at time 0. The
// cap of 80 has room for two overlapping bursts of 40.
ParticleSystem* burst(Engine& e, const std::string& name, Vec3 at, bool sparkle) {
  Object* o = e.create(name);
  o->transform().set_position(at);
  auto* ps = o->add_component<ParticleSystem>();
  ps->play_on_awake = false;
  ps->looping = false;
  ps->duration = 0.2f;
  ps->rate_over_time = 0;
  ps->bursts.push_back({.time = 0, .count = sparkle ? 40.0f : 30.0f});
  ps->start_lifetime = {0.6f, 1.2f};
  ps->start_speed = sparkle ? engine::MinMaxFloat(0.5f, 2.5f) : engine::MinMaxFloat(1.5f, 4);
  ps->start_size = sparkle ? engine::MinMaxFloat(0.3f, 0.8f) : engine::MinMaxFloat(0.15f, 0.4f);
  ps->start_rotation = {0, 90};
  // Sparkles are born all over the rug's area, the unrolling dust along a line.
  ps->shape.type = sparkle ? engine::ParticleShape::box : engine::ParticleShape::edge;
  ps->shape.box_size = {ca::kRugWidth, ca::kRugHeight, 0};
  ps->shape.radius = kHalfW;
  ps->shape.random_direction = sparkle ? 1.0f : 0.4f;
  ps->simulation_space = engine::SimulationSpace::world;
  ps->sorting_order = 25;
  ps->max_particles = 80;
  ps->gravity_modifier = sparkle ? 0 : 0.25f;
  ps->size_over_lifetime_enabled = true;
  ps->size_over_lifetime = engine::Curve::linear(1, 0.2f);
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  if (sparkle) {
    ps->texture = ca::sparkle_texture(e);
    // Additive blending adds light to what lies below, so the sparkles glow instead of covering
    // the rug.
    ps->blend = engine::BlendMode::additive;
  } else {
    ps->start_color = engine::MinMaxColor(engine::rgb(0xE8DCC8), engine::rgb(0xFFE14D));
  }
  return ps;
}

}  // namespace

void build_carpet_cleaning(Engine& e) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  // The background has the floor's light wood tone, so a view wider than the 10.8-unit floor
  // picture shows a similar colour beside it.
  scene::orthographic_camera(e, 9.6f, engine::rgb(0xE9C79B), {0, 0, -10});
  scene::sprite_object(e, "Floor", nullptr, ca::floor_sprite(e), {0, 0, 5}, {.order = -10});
  e.create("MyVibrator")->add_component<shell::MyVibrator>();

  Object* root = e.create("CarpetManager");
  // The manager is made before the rugs because their tools, events and wet looks are given its
  // address.
  auto* m = root->add_component<CarpetManager>();
  Object* rugs = e.create("Carpets");
  rugs->transform().set_position(kRugsAt);
  for (int rug = 0; rug < 2; ++rug) {
    CarpAnimEvent* event = nullptr;
    m->carpet.push_back(build_rug(e, rug, rugs, *m, event));
    // Rug and hand are added in the same turn, so one index fits both lists.
    m->hand.emplace_back(build_hand(e, rug));
  }
  m->starPlay = burst(e, "Stars", kRugsAt, true);
  m->CarpetOpenParticle = burst(e, "Unroll Burst", kRugsAt + Vec3(0, kHalfH, -0.2f), false);

  // Two sources, so a single clip can sound without taking the place of a tool's loop.
  auto* one_shot = e.create("OneShot", &root->transform())->add_component<engine::AudioSource>();
  one_shot->set_play_on_awake(false);
  auto* loop = e.create("Loop", &root->transform())->add_component<engine::AudioSource>();
  loop->set_play_on_awake(false);
  loop->set_loop(true);
  loop->set_volume(0.8f);
  kit::LoopVoice::guard(*loop);
  m->AudioSourceOneShot = one_shot;
  m->AudioSourceLoop = loop;
  const ca::CarpetClips& clips = ca::clips();
  m->AudioClipOneShot = {clips.unroll, clips.finished};
  // The order matches the tool numbers used in build_rug: vacuum, spray, scrub, water.
  m->AudioClipLoop = {clips.loops[0], clips.loops[1], clips.loops[2], clips.loops[3]};
}

// Hands over plain functions, so the picture can be painted without building the scene.
shell::CatalogueEntry carpet_cleaning_entry() {
  return {.scene = std::string(kCarpetCleaningScene),
          .title = "Carpet Cleaning",
          .paint_thumbnail = carpet_art::paint_thumbnail,
          .build_scene = build_carpet_cleaning};
}

}  // namespace toys
