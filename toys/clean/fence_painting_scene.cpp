// The fence painting scene: a picket fence along a meadow under a summer
// sky, bushes behind it, and a paint roller lying on the grass. A 2D scene:
// an orthographic camera, sprites and 2D triggers. Each section is two
// pictures: the bare pine, and over it the paint shown through the erase mask.
#include "toys/clean/fence_painting_scene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics2d/pointer_dispatch2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "kit/erase_mask.h"
#include "kit/fence_sound_manager.h"
#include "kit/loop_voice.h"
#include "shell/ui_build.h"
#include "toys/clean/fence_painting.h"
#include "toys/clean/fence_painting_art.h"
#include "toys/clean/fence_painting_looks.h"
#include "toys/common/counter_text.h"
#include "toys/common/hint.h"
#include "toys/common/input_block.h"
#include "toys/common/scene_objects.h"

namespace toys {

namespace {

namespace fa = fence_art;
namespace layout = fence_painting_layout;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
using scene::painted;
using scene::sprite_object;

// Half sizes of the view in world units; the two agree at a 9:16 aspect, where 5.4 / 0.5625 is
// 9.6.
constexpr float kHalfHeight = 9.6f, kFitHalfWidth = 5.4f;
constexpr int kSectionPx = 342, kSectionPy = 320;  // 50 pixels a world unit
// A section's own units, at its scale in the line.
constexpr float kSectionUnit = kFenceScale * 0.01f;
constexpr float kRollerPpu = 100;
constexpr int kNapFrames = 3;
// The roller's handle alone is put on this layer, and the pointer events are masked to it.
constexpr int kHandleLayer = 8;

// Draw order, back to front.
constexpr int kSkyOrder = -30;
// The bushes lie behind the meadow strip, so the meadow hides their feet.
constexpr int kBushOrder = -26;
constexpr int kMeadowOrder = -24;
// The paint takes the next order up, -11, so it covers its own wood but stays behind the ground.
constexpr int kSectionOrder = -12;
constexpr int kGroundOrder = -4;
constexpr int kDustOrder = -2;
constexpr int kRollerOrder = 4;

// Keeps at least 5.4 units visible to each side: at an aspect of 0.5 the half height grows to
// 10.8, while any aspect above 0.5625 keeps 9.6. The floor of 0.1 guards the division against a
// zero aspect.
engine::Camera& build_camera(Engine& e) {
  const float aspect = e.service<engine::Screen>().aspect();
  const float half = std::max(kHalfHeight, kFitHalfWidth / std::max(aspect, 0.1f));
  return *scene::orthographic_camera(e, half, engine::rgb(0xBFE6FF));
}

// A tiling strip that scrolls sideways while the line moves.
TextureWrap* wrap_strip(Engine& e, const char* name, engine::SpritePtr picture, Vec3 at, float widen, int order,
                        float speed) {
  auto* r = sprite_object(e, name, nullptr, std::move(picture), at, {.order = order});
  // Only the width is stretched, so the strip's height and its place on the ground line stay as
  // drawn.
  r->transform().set_local_scale({widen, 1, 1});
  auto* w = r->object().add_component<TextureWrap>();
  w->ScrollSpeed = speed;
  return w;
}

// A line object whose units are reference pixels.
Object* line_holder(Engine& e, const char* name, Vec2 at) {
  Object* o = e.create(name);
  o->transform().set_position(Vec3(at, 0));
  // One local unit becomes 0.01 world units, so children 400 apart stand 4 world units apart.
  o->transform().set_local_scale(Vec3(0.01f, 0.01f, 1));
  return o;
}

// The section template: the bare wood, and over it the paint through the mask
// with its reporter and the "FencePaint" trigger.
Object* section_template(Engine& e, engine::SpritePtr bare, engine::SpritePtr paint, engine::SpritePtr brush) {
  Object* t = e.create_template("Fence Section");
  // Half the section's height in its own units; dividing by kSectionUnit cancels the scales of the
  // section and the line. The section's origin is thus at the foot of its pictures.
  const Vec3 middle(0, layout::kSectionHeight * 0.5f / kSectionUnit, 0);
  sprite_object(e, "Bare", t, std::move(bare), middle, {.order = kSectionOrder});
  Object* pic =
      &sprite_object(e, kFencePaintTrigger, t, std::move(paint), middle, {.order = kSectionOrder + 1})->object();
  auto* trigger = pic->add_component<engine::BoxCollider2D>();
  // Also in the section's own units, so the trigger measures 6.83 by 6.4 world units once the
  // section is in the line at kFenceScale.
  trigger->set_size(Vec2(layout::kSectionWidth, layout::kSectionHeight) / kSectionUnit);
  trigger->set_is_trigger(true);
  auto* mask = pic->add_component<kit::EraseMask>();
  mask->Surface = &pic->transform();
  // The eraser is built from the brush picture's pixels, so the stamp's shape and size follow that
  // image.
  mask->Eraser = kit::EraseBrush::from_image(brush->texture->image());
  mask->isPaint = true;
  mask->ProgressOpaqueOnly = true;  // only the wood counts, not the gaps between the pickets
  // Mask and reporter need each other: the reporter gets the mask as its card, and the mask gets
  // the reporter to tell of its progress. Both links must be set.
  auto* progress = pic->add_component<kit::EraseProgress>();
  progress->Card = mask;
  mask->eProgress = progress;
  return t;
}

// The roller's nap turning: its three looks shown in turn.
engine::AnimatorControllerPtr spin_controller() {
  // The clip switches children by name, so "Nap 0" to "Nap 2" must match the names build_roller
  // gives them.
  auto clip = std::make_shared<engine::AnimClip>("roll");
  clip->loop = true;
  constexpr float step = 0.06f;
  // Each nap is on for one step of a 0.18 second loop: nap 1 turns on at 0.06 and off at 0.12. The
  // last key repeats the first one's state, so the loop closes without a flash.
  for (int i = 0; i < kNapFrames; ++i)
    clip->active("Nap " + std::to_string(i),
                 {{0, i == 0}, {step * float(i), true}, {step * float(i + 1), false}, {step * kNapFrames, i == 0}});
  clip->set_length(step * kNapFrames);
  auto ctl = std::make_shared<engine::AnimatorController>();
  ctl->add_state("Roll", clip);
  return ctl;
}

// Builds the roller as a handle object that carries the body, the grab box and the drag, with the
// turning head and the still frame as its children. The sounds must outlive this call, as the drag
// keeps a link to them.
FenceDrag* build_roller(Engine& e, kit::FenceSoundManager& sounds) {
  Object* handle = e.create("Roller Handle");
  handle->set_layer(kHandleLayer);
  handle->transform().set_position({layout::kRollerRestX, layout::kRollerRestY, -1});
  // The head first: the spinning roller is the handle's first child.
  Object* head = e.create("Roller", &handle->transform());
  for (int i = 0; i < kNapFrames; ++i) {
    auto nap = painted(
        e, "fence_painting nap " + std::to_string(i), [i] { return fa::roller_head_image(210, 84, i, kNapFrames); },
        kRollerPpu);
    auto* look = sprite_object(e, "Nap " + std::to_string(i), head, nap, Vec3(0), {.order = kRollerOrder + 1});
    // Matches the clip's first moment, so exactly one nap shows while the animator is still off.
    look->object().set_active(i == 0);
  }
  auto* spin = head->add_component<engine::Animator>(spin_controller());
  // The roller lies still at first; the nap turns only once this animator is enabled.
  spin->set_enabled(false);
  // The pivot is 262 pixels up a 300 pixel picture, so at 100 pixels a unit the frame hangs 2.62
  // units below the head's centre and rises 0.38 above it.
  auto frame = painted(e, "fence_painting handle", [] { return fa::roller_handle_image(200, 300); }, kRollerPpu,
                       {0.5f, 262.0f / 300.0f});
  sprite_object(e, "Frame", handle, frame, {0.05f, 0, 0}, {.order = kRollerOrder});

  // Kinematic, so neither gravity nor contacts move the roller; its place is set by code.
  auto* body = handle->add_component<engine::Rigidbody2D>();
  body->set_body_type(engine::BodyType2D::kinematic);
  auto* grab = handle->add_component<engine::BoxCollider2D>();
  // Larger than the 2.1 by 0.84 nap and shifted down: it runs from 0.65 above the head's centre to
  // 1.35 below, so a finger on the upper handle also takes hold.
  grab->set_size({2.4f, 2.0f});
  grab->set_offset({0, -0.35f});
  auto* drag = handle->add_component<FenceDrag>();
  drag->fSound = &sounds;
  // The block lets go of the roller, as a lift does.
  scene::release_on_block(*handle, [h = engine::Handle<FenceDrag>(drag)] {
    // The handle turns null if the drag is destroyed, and the held test keeps a block from
    // releasing a roller that nobody holds.
    if (h && h->held()) h->Release();
  });
  return drag;
}

// Two sources, because the rolling loop runs on its own while single effects play over it. Neither
// starts by itself. The effects source also serves the metre chime in FenceLooks.
kit::FenceSoundManager* build_sounds(Engine& e) {
  Object* o = e.create("FenceSoundManager");
  auto* once = e.create("Effects", &o->transform())->add_component<engine::AudioSource>();
  once->set_play_on_awake(false);
  auto* rolling = e.create("Rolling", &o->transform())->add_component<engine::AudioSource>();
  rolling->set_play_on_awake(false);
  rolling->set_loop(true);
  rolling->set_volume(0.8f);
  rolling->set_clip(fa::roller_loop());
  kit::LoopVoice::guard(*rolling);
  auto* sounds = o->add_component<kit::FenceSoundManager>();
  sounds->AudioSource = once;
  sounds->rollerSource = rolling;
  sounds->AudioClip = fa::rise_clip();
  return sounds;
}

// The bushes behind the fence, 400 line units apart, coming round again.
Object* build_bushes(Engine& e) {
  // Bush 0 stands at world x -4.11 and bush 5 at 15.89, so the row begins inside the view and runs
  // well past its right side.
  Object* strip = line_holder(e, "BgObj", {layout::kLineX + 2, layout::kGroundY + 0.2f});
  for (int i = 0; i < 6; ++i) {
    // Half a pixel a unit makes the 128 pixel picture 256 line units wide, or 2.56 world units.
    // The low pivot stands the bush on its foot, so scaling it doesn't lift it.
    auto bush = painted(e, "fence_painting bush " + std::to_string(i % 2), [i] { return fa::bush_image(128, i % 2); },
                        0.5f, {0.5f, 0.05f});
    auto* r = sprite_object(e, "Bush", strip, bush, {float(i) * 400, 0, 0}, {.order = kBushOrder});
    // Gives 0.9, 1.15, 1.4 and then the same again. With the two kinds alternating, no two of the
    // six bushes are alike, and the widest, about 3.6 world units, still fits the spacing of 4.
    const float size = 0.9f + 0.25f * float((i * 7) % 3);
    r->transform().set_local_scale({size, size, 1});
  }
  auto* recycle = strip->add_component<StripRecycle>();
  recycle->spacing = 400;
  // In world units, unlike the spacing: a bush passing -9 comes back near 15, both out of sight on
  // a view 5.4 units to each side.
  recycle->leftEdge = -9;
  return strip;
}

}  // namespace

// Sets up the services first, then the manager, and fills in the manager's links as each piece is
// built. The order matters where a later piece needs an earlier one, as the roller needs the
// sounds.
void build_fence_painting(Engine& e) {
  e.service<engine::Physics2D>();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  // A layer mask holds one bit for each layer, hence the shift by the layer's number.
  e.service<engine::PointerEvents2D>().set_layer_mask(1u << kHandleLayer);
  build_camera(e);

  Object* toy = e.create("FenceManager");
  auto* m = toy->add_component<FenceManager>();
  // The strips' scroll speeds rise towards the viewer, 0.25 for the sky, 1.4 for the meadow and 2
  // for the ground, which gives the scene its depth.
  m->bg = wrap_strip(e, "Sky",
                     painted(
                         e, "fence_painting sky", [] { return fa::sky_image(512, 480); }, 40),
                     {0, 4.0f, 5}, 1.2f, kSkyOrder, 0.25f);
  m->BgObj = build_bushes(e);
  m->grass2 = wrap_strip(e, "Meadow",
                         painted(
                             e, "fence_painting meadow", [] { return fa::meadow_image(512, 64); }, 40),
                         {0, layout::kGroundY + 0.55f, 4}, 1.2f, kMeadowOrder, 1.4f);
  // Hung by its top edge, so the height of the grass line stays put if the picture is made taller
  // or shorter.
  m->grass = wrap_strip(e, "Ground",
                        painted(e, "fence_painting ground", [] { return fa::ground_image(560, 380); }, 50, {0.5f, 1}),
                        {0, layout::kGroundY + 0.4f, -0.5f}, 1.25f, kGroundOrder, 2.0f);

  // The line: the first bare piece at the left, the sections made from the template.
  Object* line = line_holder(e, "Fence Line", {layout::kLineX, layout::kLineY});
  m->fenceParent = line;
  m->sectionOrder = kSectionOrder;
  // Pixels for each of the section's own units, so that 342 pixels span exactly 6.83 world units
  // after both scales.
  const float section_ppu = float(kSectionPx) / (layout::kSectionWidth / kSectionUnit);
  auto bare = painted(
      e, "fence_painting bare", [] { return fa::bare_section_image(kSectionPx, kSectionPy); }, section_ppu);
  auto paint = painted(
      e, "fence_painting paint", [] { return fa::painted_section_image(kSectionPx, kSectionPy); }, section_ppu);
  // Never shown as a sprite; only its pixels are used, as the mask's eraser.
  auto brush = painted(e, "fence_painting brush", [] { return fa::roller_brush_image(92, 34); });
  m->Fence = section_template(e, bare, paint, brush);
  // Stands ready at the finished place when the scene opens. It has the wood only, with no mask or
  // trigger, so it can't be painted, and it repeats the template's offset and scale to line up
  // with the other sections.
  Object* white = e.create("White Fence", &line->transform());
  white->transform().set_local_position({kFenceDoneX, kFenceY, 0});
  white->transform().set_local_scale(Vec3(kFenceScale));
  sprite_object(e, "Bare", white, bare, {0, layout::kSectionHeight * 0.5f / kSectionUnit, 0}, {.order = kSectionOrder});
  m->whiteFence = white;

  Object* dust_at = e.create("Dust");
  dust_at->transform().set_position({0, layout::kGroundY + 0.2f, -0.2f});
  auto* dust = dust_at->add_component<engine::ParticleSystem>();
  fa::style_dust(*dust, painted(e, "fence_painting dust", [] { return fa::dust_image(48); })->texture);
  dust->sorting_order = kDustOrder;
  m->dust = dust;

  kit::FenceSoundManager* sounds = build_sounds(e);
  m->FenceSoundManager = sounds;
  FenceDrag* drag = build_roller(e, *sounds);
  m->handle = drag;
  // Relies on the head being made before the frame; in the other order this would link the frame,
  // which has no animator.
  m->roller = &drag->transform().child(0)->object();

  Object* canvas = shell::ui::canvas(e, "Fence Canvas", 0);
  scene::CounterStyle style;
  style.glyphs = "0123456789M";
  m->text = scene::counter_text(e, canvas, "Metres", FenceManager::MetreText(0), 330, {480, 160}, style);
  // The hint's test may run after the manager has gone, so it holds a handle and answers false
  // then.
  const engine::Handle<FenceManager> h(m);
  scene::build_fading_hint(
      e, canvas,
      {.name = "Fence Hint", .text = "roll the paint over the fence", .color = engine::rgb(0xFFFFFF), .at = {0, 470}},
      [h] { return h && (FenceManager::isPainting || h->count > 0); });

  // Sits on the manager's own object and shares the effects source, so the chime needs no source
  // of its own.
  auto* looks = toy->add_component<FenceLooks>();
  looks->manager = m;
  looks->effects = sounds->AudioSource;
  looks->metre = fa::metre_clip();
}

shell::CatalogueEntry fence_painting_entry() {
  return {.scene = std::string(kFencePaintingScene),
          .title = "Fence Painting",
          .paint_thumbnail = fence_art::paint_thumbnail,
          .build_scene = build_fence_painting};
}

}  // namespace toys
