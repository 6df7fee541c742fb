// The grass cutting scene: a garden seen from above, a striped lawn to mow
// with a hedge along its top, a flower bed at its side and paving round it,
// and a red mower. A 2D scene: an orthographic camera and sprites. The lawn
// is two pictures: the long grass, and over it the mown lawn shown through
// the erase mask.
#include "toys/clean/grass_cutting_scene.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "kit/erase_mask.h"
#include "kit/loop_voice.h"
#include "shell/ui_build.h"
#include "toys/clean/grass_cutting.h"
#include "toys/clean/grass_cutting_art.h"
#include "toys/clean/grass_cutting_looks.h"
#include "toys/common/hint.h"
#include "toys/common/scene_objects.h"

namespace toys {

namespace {

namespace ga = grass_art;
namespace layout = grass_cutting_layout;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using scene::painted;
using scene::sprite_object;

// Pixels per world unit: the 9.15 by 17.2 unit lawn becomes a picture of about 366 by 688 pixels.
// The brush diameter below is in these pixels, so a change here alters the width of the mown strip
// too; 62 / 40 is 1.55 units.
constexpr float kLawnPpu = 40;
constexpr float kGardenPpu = 20;
constexpr Vec2 kGardenSize{13, 23};  // past the view on any phone
constexpr float kHalfHeight = 9.6f, kFitHalfWidth = 5.4f;
constexpr int kBrushDiameter = 62;  // the blade's reach, in lawn pixels
constexpr float kMowerPpu = 110;

// Higher orders draw over lower ones. The afterglow must stay above the mown lawn, and the
// clippings above the lawn but beneath the mower.
constexpr int kGardenOrder = -20;
constexpr int kLongGrassOrder = -10;
constexpr int kMownOrder = -9;
constexpr int kAfterglowOrder = -8;
constexpr int kClippingsOrder = -2;
constexpr int kMowerOrder = 0;
constexpr int kBladeOrder = 1;

Vec2 lawn_size() {
  return {layout::kLawnRight - layout::kLawnLeft, layout::kLawnTop - layout::kLawnBottom};
}
Vec2 lawn_centre() {
  return {(layout::kLawnRight + layout::kLawnLeft) * 0.5f, (layout::kLawnTop + layout::kLawnBottom) * 0.5f};
}

engine::Camera& build_camera(Engine& e) {
  const float aspect = e.service<engine::Screen>().aspect();
  const float half = std::max(kHalfHeight, kFitHalfWidth / std::max(aspect, 0.1f));
  return *scene::orthographic_camera(e, half, engine::rgb(0xE9D9C2));
}

void build_garden(Engine& e) {
  const Vec2 px = kGardenSize * kGardenPpu;
  // World positions start from the garden's centre, picture pixels from its corner, so half the
  // garden is added before scaling: the left edge goes from -4.9 to 1.6 units, then to pixel 32.
  const Vec2 lawn_min = (Vec2(layout::kLawnLeft, layout::kLawnBottom) + kGardenSize * 0.5f) * kGardenPpu;
  const Vec2 lawn_max = (Vec2(layout::kLawnRight, layout::kLawnTop) + kGardenSize * 0.5f) * kGardenPpu;
  auto garden = painted(
      e, "grass_cutting garden",
      [=] {
        return ga::garden_image(int(px.x), int(px.y), {lawn_min, lawn_max});
      },
      kGardenPpu);
  sprite_object(e, "Garden", nullptr, garden, Vec3(0, 0, 5), {.order = kGardenOrder});
}

struct Lawn {
  engine::SpriteRenderer* mown;
  engine::SpriteRenderer* afterglow;
};
// The same mown picture hangs twice: the first copy later gets the erase mask, the second stays
// whole and hidden until GrassCutLooks fades it. Both sit at the parent's centre, so they cover
// the long grass exactly.
Lawn build_lawn(Engine& e) {
  const Vec2 px = lawn_size() * kLawnPpu;
  const int w = int(px.x), h = int(px.y);
  auto tall = painted(
      e, "grass_cutting long", [=] { return ga::long_grass_image(w, h); }, kLawnPpu);
  auto mown = painted(
      e, "grass_cutting mown", [=] { return ga::mown_grass_image(w, h); }, kLawnPpu);
  Object* lawn = e.create("Lawn");
  lawn->transform().set_position(Vec3(lawn_centre(), 0));
  sprite_object(e, "Long Grass", lawn, tall, Vec3(0), {.order = kLongGrassOrder});
  auto* shown = sprite_object(e, "Mown Lawn", lawn, mown, Vec3(0), {.order = kMownOrder});
  auto* glow = sprite_object(e, "Mown Afterglow", lawn, mown, Vec3(0), {.order = kAfterglowOrder});
  glow->enabled = false;
  return {shown, glow};
}

Object* build_mower(Engine& e, GrassCutManager& m) {
  constexpr int w = 200, h = 290;  // mower_image's height for its width
  // The pivot is the deck's centre as a fraction of the picture, so the cutter's position is that
  // of the deck and not of the picture's middle. If h drifts from 1.45 times w, the pivot shifts.
  auto body = painted(
      e, "grass_cutting mower", [] { return ga::mower_image(w); }, kMowerPpu,
      ga::mower_deck(w) / Vec2(float(w), float(h)));
  Object* cutter =
      &sprite_object(e, "Cutter", nullptr, body, {lawn_centre().x, layout::kMowerStartY, 0}, {.order = kMowerOrder})
           ->object();
  auto blade_sprite = painted(
      e, "grass_cutting blade", [] { return ga::blade_image(104); }, kMowerPpu);
  Object* blade =
      &sprite_object(e, "Blade", cutter, blade_sprite, {0, 8 / kMowerPpu, 0}, {.order = kBladeOrder})->object();
  m.cutter = cutter;
  m.rotator = blade->add_component<BladeSpin>();

  // The clippings fly out behind: the emitter's +y points back.
  Object* chute = e.create("Clippings", &cutter->transform());
  chute->transform().set_local_position({0, -0.55f, 0});
  chute->transform().set_local_euler_angles({0, 0, 180});
  auto* clippings = chute->add_component<engine::ParticleSystem>();
  ga::style_clippings(*clippings, painted(e, "grass_cutting clipping", [] { return ga::clipping_image(28); })->texture);
  clippings->sorting_order = kClippingsOrder;
  m.grassPart = clippings;
  return cutter;
}

// Ties the mown picture, its mask, the progress component and the manager together. Mask and
// progress point at each other and the manager at both, so a replacement for either must be set in
// all these places.
void build_mask(engine::SpriteRenderer& picture, Object& cutter, GrassCutManager& owner) {
  Object& o = picture.object();
  auto* mask = o.add_component<kit::EraseMask>();
  mask->Surface = &o.transform();
  mask->Eraser = kit::EraseBrush::soft_round(kBrushDiameter, 0.3f);
  mask->isGrassCut = true;
  mask->GrassCutManager = &owner;
  mask->roller = &cutter;
  auto* progress = o.add_component<kit::EraseProgress>();
  progress->Card = mask;
  mask->eProgress = progress;
  owner.GrassInts = mask;
  owner._GrassCutEaraseProgress = progress;
}

// on_awake separates the two loops: the idle one starts with the scene, the cutting one stays
// silent until something plays it.
engine::AudioSource* loop_source(Engine& e, const char* name, Object* parent, engine::ClipPtr clip, bool on_awake,
                                 float volume) {
  auto* s = e.create(name, &parent->transform())->add_component<engine::AudioSource>();
  s->set_clip(std::move(clip));
  s->set_loop(true);
  s->set_volume(volume);
  s->set_play_on_awake(on_awake);
  kit::LoopVoice::guard(*s);
  return s;
}

}  // namespace

void build_grass_cutting(Engine& e) {
  engine::Camera& camera = build_camera(e);
  build_garden(e);
  const Lawn lawn = build_lawn(e);

  Object* toy = e.create("GrassCutManager");
  auto* m = toy->add_component<GrassCutManager>();
  m->lerpSpeed = 7;
  // The mower is built after the manager, whose cutter, rotator and grassPart it fills in, and
  // before the mask, which takes the cutter as its roller.
  Object* cutter = build_mower(e, *m);
  build_mask(*lawn.mown, *cutter, *m);
  auto* fit = camera.object().add_component<GrassCutCamSetting>();
  fit->GrassCutManager = m;

  Object* audio = e.create("Grass Audio");
  m->machineSfx = loop_source(e, "Idle", audio, ga::idle_loop(), true, 0.45f);
  m->cutsfx = loop_source(e, "Cutting", audio, ga::cut_loop(), false, 0.7f);
  // One-shots get a source of their own, so the chime does not disturb the loops' clips or
  // volumes.
  auto* fx = e.create("Effects", &audio->transform())->add_component<engine::AudioSource>();
  fx->set_play_on_awake(false);

  auto* looks = toy->add_component<GrassCutLooks>();
  looks->manager = m;
  looks->afterglow = lawn.afterglow;
  looks->effects = fx;
  looks->chime = ga::lawn_chime();

  Object* canvas = shell::ui::canvas(e, "Grass Canvas", 0);
  // The hint's test tries the handle before using it, so it yields false if the manager is gone.
  // The lawn count keeps it true between drags once a lawn is done.
  const engine::Handle<GrassCutManager> h(m);
  scene::build_fading_hint(
      e, canvas, {.name = "Grass Hint", .text = "hold and drag to mow", .color = engine::rgb(0xFFFFFF), .at = {0, 420}},
      [h] { return h && (h->isDragging || h->lawns > 0); });
}

shell::CatalogueEntry grass_cutting_entry() {
  return {.scene = std::string(kGrassCuttingScene),
          .title = "Grass Cutting",
          .paint_thumbnail = grass_art::paint_thumbnail,
          .build_scene = build_grass_cutting};
}

}  // namespace toys
