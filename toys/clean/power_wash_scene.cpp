// The power wash scene: a grimy patio lying on a sunny lawn, seen from above,
// and a pressure washer's lance resting below it. A 2D scene: an orthographic
// camera and sprites. The surface is two pictures: the grimy one, and over it
// the clean one shown through the erase mask.
#include "toys/clean/power_wash_scene.h"

#include <algorithm>
#include <string>

#include "art/sprites.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "kit/erase_mask.h"
#include "kit/loop_voice.h"
#include "shell/ui_build.h"
#include "toys/clean/power_wash.h"
#include "toys/clean/power_wash_art.h"
#include "toys/clean/power_wash_looks.h"
#include "toys/common/backdrop.h"
#include "toys/common/hint.h"
#include "toys/common/scene_objects.h"

namespace toys {

namespace {

namespace wa = wash_art;
namespace layout = power_wash_layout;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using scene::painted;
using scene::sprite_object;

// Pixels per unit for both surface pictures. The brush is measured in the same pixels, so its 52
// wash a spot 52 / 40 = 1.3 units across.
constexpr float kSurfacePpu = 40;  // 376 x 456 pixels
constexpr int kLanceSize = 260;
constexpr float kLancePpu = 72;  // 3.6 units across
constexpr float kHalfHeight = 9.6f, kFitHalfWidth = 5.4f;
// The jet's washed spot, in surface pixels.
constexpr int kBrushDiameter = 52;

// Draw order, back to front.
constexpr int kBackdropOrder = -20;
constexpr int kShadowOrder = -12;
constexpr int kGrimyOrder = -10;
// Has to stay above the grimy picture: the dirt is seen only where the mask still keeps this one
// clear.
constexpr int kCleanOrder = -9;
constexpr int kFoamOrder = -5;
constexpr int kSplashOrder = -4;
constexpr int kLanceOrder = 0;
constexpr int kFanOrder = 1;
constexpr int kJetOrder = 2;
constexpr int kShineOrder = 3;

// Half the view's height is 9.6 units, or more on a narrow screen so that 5.4 units still fit on
// each side: an aspect of 0.5 gives 5.4 / 0.5 = 10.8, while from 0.5625 upward 9.6 wins. The floor
// of 0.1 keeps a zero aspect out of the division.
engine::Camera& build_camera(Engine& e) {
  const float aspect = e.service<engine::Screen>().aspect();
  const float half = std::max(kHalfHeight, kFitHalfWidth / std::max(aspect, 0.1f));
  return *scene::orthographic_camera(e, half, engine::rgb(0x9ED89A));
}

engine::SpritePtr surface_sprite(Engine& e, wa::Surface s, bool clean) {
  const int w = int(layout::kSurfaceWidth * kSurfacePpu), h = int(layout::kSurfaceHeight * kSurfacePpu);
  // Side and surface index are both in the key, so no two of these pictures go by the same name.
  const std::string key = std::string("power_wash ") + (clean ? "clean " : "dirty ") + std::to_string(int(s));
  return painted(
      e, key, [=] { return clean ? wa::clean_image(s, w, h) : wa::dirty_image(s, w, h); }, kSurfacePpu);
}

engine::ParticleSystem* particles(Engine& e, const char* name, Object* parent, Vec3 local, int order) {
  Object* o = e.create(name, &parent->transform());
  o->transform().set_local_position(local);
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->sorting_order = order;
  return ps;
}

// The surface drops in under a holder whose units are reference pixels.
struct Surface {
  Object* dirt;
  engine::SpriteRenderer* grimy;
  engine::SpriteRenderer* clean;
};
// The holder's 0.01 and the art's 100 cancel out, so sprites keep their size in world units while
// Dirt moves in hundredths. kDirtStartY = 2500 is thus 25 units up, well beyond the camera's usual
// half height of 9.6. Change one scale and the other must follow.
Surface build_surface(Engine& e, PowerWashLooks& looks) {
  Object* holder = e.create("Surface Holder");
  holder->transform().set_position({0, layout::kSurfaceY, 0});
  holder->transform().set_local_scale(Vec3(0.01f, 0.01f, 1));
  Object* dirt = e.create("Dirt", &holder->transform());
  Object* art = e.create("Surface", &dirt->transform());
  art->transform().set_local_scale(Vec3(100, 100, 1));

  // Dividing the 256 pixels by the surface's width plus one makes the shadow picture one unit
  // wider than the surface, leaving room for its soft edge.
  auto shadow = painted(
      e, "power_wash shadow", [] { return art::soft_shadow_image(256, 320, 0.34f); },
      256 / (layout::kSurfaceWidth + 1.0f));
  sprite_object(e, "Surface Shadow", art, shadow, {0.15f, -0.3f, 0}, {.order = kShadowOrder});
  // Fills both lists in the same order and to the same length, as PowerWashLooks::NextLook needs.
  // count has to stay the last value of the enum for this loop to reach every surface.
  for (int i = 0; i < int(wa::Surface::count); ++i) {
    looks.cleanLooks.push_back(surface_sprite(e, wa::Surface(i), true));
    looks.dirtyLooks.push_back(surface_sprite(e, wa::Surface(i), false));
  }
  // Starts on entry 0 of both lists, in line with the initial look = 0.
  auto* grimy = sprite_object(e, "Grimy Surface", art, looks.dirtyLooks[0], Vec3(0), {.order = kGrimyOrder});
  auto* clean = sprite_object(e, "Washed Surface", art, looks.cleanLooks[0], Vec3(0), {.order = kCleanOrder});
  return {dirt, grimy, clean};
}

// The mask over the clean picture, working under the nozzle, with its reporter.
kit::EraseMask* build_mask(engine::SpriteRenderer& picture, Object& nozzle, PowerWashManager& owner) {
  Object& o = picture.object();
  // The mask and its reporter share the clean picture's object and point at each other, and the
  // manager gets a handle to both. The mask in turn gets the manager, whose isDone it reads, and
  // the nozzle it follows.
  auto* mask = o.add_component<kit::EraseMask>();
  mask->Surface = &o.transform();
  mask->Eraser = kit::EraseBrush::soft_round(kBrushDiameter, 0.6f);
  mask->isPowerWash = true;
  mask->PowerWashManager = &owner;
  mask->roller = &nozzle;
  auto* progress = o.add_component<kit::EraseProgress>();
  progress->Card = mask;
  mask->eProgress = progress;
  owner.PowerInts = mask;
  owner._PowerWashEaraseProgress = progress;
  return mask;
}

Object* corner(Engine& e, const char* name, Vec2 at) {
  Object* o = e.create(name);
  o->transform().set_position(Vec3(at, 0));
  return o;
}

// The lance: its hit point is the nozzle's origin; the jet leaves the tip.
Object* build_nozzle(Engine& e, PowerWashManager& m, PowerWashLooks& looks) {
  // The nozzle's parent, so the manager's restLocal is an offset from this point.
  Object* rest = e.create("Nozzle Rest");
  rest->transform().set_position({layout::kNozzleRestX, layout::kNozzleRestY, 0});
  const Vec2 hit = wa::lance_hit(kLanceSize), tip = wa::lance_tip(kLanceSize);
  // The pivot is the hit point as a share of the picture, (34, 228) / 260 = (0.13, 0.88). The
  // nozzle object's position is therefore the spot being washed, not the lance's centre.
  auto lance = painted(
      e, "power_wash lance", [] { return wa::lance_image(kLanceSize); }, kLancePpu, hit / float(kLanceSize));
  Object* nozzle = &sprite_object(e, "Nozzle", rest, lance, Vec3(m.restLocal), {.order = kLanceOrder})->object();
  // From the hit point to the tip in units: (40, -40) / 72 = (0.56, -0.56), a length of 0.79. The
  // fan and the jet both start here and are aimed along its reverse.
  const Vec3 to_tip((tip - hit) / kLancePpu, 0);

  const auto droplet = painted(e, "power_wash droplet", [] { return wa::droplet_image(24); })->texture;
  // The spray's fan from the tip down to the surface, and the droplets flying along it.
  auto fan_sprite =
      painted(e, "power_wash fan", [] { return wa::spray_fan_image(72, 96); }, 96 / glm::length(to_tip), {0.5f, 1});
  // The fan's 96 pixels were given 96 / length pixels per unit, so it spans exactly from tip to
  // hit point; its pivot at the top middle puts the narrow end on the tip.
  auto* fan = sprite_object(e, "Spray Fan", nozzle, fan_sprite, to_tip, {.order = kFanOrder});
  // The picture points down, at -90 degrees, hence the added 90: the hit point lies at 135 degrees
  // from the tip, and turning by 225 brings -90 to 135.
  const float angle = std::atan2(-to_tip.y, -to_tip.x) * 57.29578f + 90;
  fan->transform().set_local_euler_angles({0, 0, angle});
  // Hidden until PowerWashLooks sees the jet enabled.
  fan->enabled = false;
  looks.fan = fan;

  engine::ParticleSystem* jet = particles(e, "WaterParticle", nozzle, to_tip, kJetOrder);
  // Turns +z, the cone's axis, onto the direction from tip to hit point; style_jet sets only the
  // speed for that distance.
  jet->transform().set_local_rotation(engine::Quat(glm::vec3(0, 0, 1), glm::normalize(-to_tip)));
  wa::style_jet(*jet, droplet, -to_tip);
  engine::ParticleSystem* splash = particles(e, "WaterParticleChild_1", nozzle, Vec3(0), kSplashOrder);
  wa::style_splash(*splash, droplet);
  engine::ParticleSystem* foam = particles(e, "WaterParticleChild_2", nozzle, Vec3(0), kFoamOrder);
  wa::style_foam(*foam, painted(e, "power_wash foam", [] { return wa::foam_image(48); })->texture);
  const auto sparkle = painted(e, "power_wash sparkle", [] { return wa::sparkle_image(40); })->texture;
  engine::ParticleSystem* shine = particles(e, "ShineTrailParticles", nozzle, Vec3(0), kShineOrder);
  wa::style_shine(*shine, sparkle);

  m.toolWash = nozzle;
  m.WaterParticle = jet;
  m.WaterParticleChild_1 = splash;
  m.WaterParticleChild_2 = foam;
  m.ShineTrailParticles = shine;

  // The burst of a clean surface, over all of it.
  Object* burst_at = corner(e, "Clean Burst", {0, layout::kSurfaceY});
  auto* burst = burst_at->add_component<engine::ParticleSystem>();
  // Must come before the lines below, which override parts of this style. With both rates at 0 and
  // no looping, sparkles come only from the emit(40) in PowerWashLooks, which fits under the
  // style's cap of 60.
  wa::style_shine(*burst, sparkle);
  burst->rate_over_time = 0;
  burst->rate_over_distance = 0;
  burst->looping = false;
  burst->shape.type = engine::ParticleShape::box;
  burst->shape.box_size = {layout::kSurfaceWidth, layout::kSurfaceHeight, 0};
  burst->start_size = {0.3f, 0.7f};
  burst->sorting_order = kShineOrder;
  looks.cleanBurst = burst;
  return nozzle;
}

// Two sources, because the machine's loop and the one-shot effects can sound at once. Neither
// plays on awake: the manager is given the machine, and PowerWashLooks the effects with their
// clips.
void build_audio(Engine& e, PowerWashManager& m, PowerWashLooks& looks) {
  Object* o = e.create("Power Wash Audio");
  auto* machine = e.create("Machine", &o->transform())->add_component<engine::AudioSource>();
  machine->set_play_on_awake(false);
  machine->set_loop(true);
  machine->set_volume(0.7f);
  machine->set_clip(wa::machine_loop());
  kit::LoopVoice::guard(*machine);
  m.machineSou = machine;
  auto* fx = e.create("Effects", &o->transform())->add_component<engine::AudioSource>();
  fx->set_play_on_awake(false);
  looks.effects = fx;
  looks.chime = wa::clean_chime();
  looks.whoosh = wa::drop_whoosh();
  looks.thud = wa::land_thud();
}

}  // namespace

// The manager and the looks are made first, since the builders after them fill in their handles.
// The nozzle has to exist before build_mask, which takes it as the mask's roller.
void build_power_wash(Engine& e) {
  engine::Camera& camera = build_camera(e);
  scene::screen_backdrop(e, camera,
                         painted(
                             e, "power_wash backdrop", [] { return wa::backdrop_image(216, 384); }, 20),
                         5, kBackdropOrder, false);

  Object* toy = e.create("PowerWashManager");
  auto* m = toy->add_component<PowerWashManager>();
  auto* looks = toy->add_component<PowerWashLooks>();
  looks->manager = m;

  const Surface surface = build_surface(e, *looks);
  m->dirt = surface.dirt;
  looks->grimy = surface.grimy;
  looks->washedPicture = surface.clean;
  Object* nozzle = build_nozzle(e, *m, *looks);
  build_mask(*surface.clean, *nozzle, *m);

  // The nozzle reaches every edge of the surface.
  const float half_w = layout::kSurfaceWidth * 0.5f, half_h = layout::kSurfaceHeight * 0.5f;
  // Each pair of markers sits on opposite edges of the surface, the horizontal pair differing only
  // in x and the vertical pair only in y. They are placed around kSurfaceY, so they follow if the
  // surface is moved or resized.
  m->ClampHorizontalMin = corner(e, "ClampHorizontalMin", {-half_w, layout::kSurfaceY});
  m->ClampHorizontalMax = corner(e, "ClampHorizontalMax", {half_w, layout::kSurfaceY});
  m->ClampVerticalMin = corner(e, "ClampVerticalMin", {0, layout::kSurfaceY - half_h});
  m->ClampVerticalMax = corner(e, "ClampVerticalMax", {0, layout::kSurfaceY + half_h});
  build_audio(e, *m, *looks);

  Object* canvas = shell::ui::canvas(e, "Power Wash Canvas", 0);
  // The hint's test keeps a handle and checks it before use, so it gives false when the manager is
  // gone. It turns true on a drag and stays true once a surface has been washed.
  const engine::Handle<PowerWashManager> h(m);
  scene::build_fading_hint(
      e, canvas, {.name = "Power Wash Hint", .text = "hold and drag to wash", .at = {-150, 330}, .box = {620, 70}},
      [h] { return h && (h->isDragging || h->washed > 0); });
}

// Only passes the two functions along; calling this paints and builds nothing.
shell::CatalogueEntry power_wash_entry() {
  return {.scene = std::string(kPowerWashScene),
          .title = "Power Wash",
          .paint_thumbnail = wash_art::paint_thumbnail,
          .build_scene = build_power_wash};
}

}  // namespace toys
