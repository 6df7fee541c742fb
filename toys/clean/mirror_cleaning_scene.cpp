// The mirror cleaning scene: a mirror on a tiled bathroom wall, its glass
// under a film of grime, water spots and fingerprints that a finger wipes off
// in streaks; a bar of four mirrors along the bottom and a restart button.
// World units are 100 reference pixels; the editor-set values live here.
#include "toys/clean/mirror_cleaning_scene.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "kit/erase_mask.h"
#include "kit/loop_voice.h"
#include "shell/ui_build.h"
#include "toys/clean/mirror_cleaning.h"
#include "toys/clean/mirror_cleaning_art.h"
#include "toys/clean/mirror_cleaning_looks.h"
#include "toys/common/hint.h"
#include "toys/common/item_row.h"
#include "toys/common/scene_objects.h"

namespace toys {

namespace {

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
namespace ui = shell::ui;
namespace ma = mirror_art;

// Centred 1.1 units up, the 8 unit high glass spans y -2.9 to 5.1.
constexpr Vec3 kMirrorAt{0, 1.1f, 0};
constexpr scene::ItemRowLayout kCards{.y = 290, .card = {170, 170}, .step = 200, .face_inset = 14};

// Makes a system that emits nothing by itself: it does not play on awake and its rate is zero, so
// the sparkles come from the emit(36) call in MirrorGrime. The limit of 80 leaves room for two
// such bursts, 72 particles, at once.
engine::ParticleSystem* build_sparkles(Engine& e, Object* parent) {
  Object* o = e.create("Sparkles", &parent->transform());
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->play_on_awake = false;
  ps->looping = false;
  ps->rate_over_time = 0;
  ps->start_lifetime = {0.5f, 1.1f};
  ps->start_speed = {0.2f, 1.2f};
  ps->start_size = {0.25f, 0.7f};
  ps->start_rotation = {0, 90};
  ps->shape.type = engine::ParticleShape::box;
  // The box is 5.44 by 6.8 units, a little inside the glass.
  ps->shape.box_size = {ma::kGlassWidth * 0.85f, ma::kGlassHeight * 0.85f, 0};
  ps->shape.random_direction = 1;
  ps->blend = engine::BlendMode::additive;
  // Above the shine at 4 and below the cloth at 8.
  ps->sorting_order = 6;
  ps->max_particles = 80;
  ps->size_over_lifetime_enabled = true;
  ps->size_over_lifetime = engine::Curve::linear(1, 0.1f);
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(0.8f, 0.95f, 1, 0));
  ps->texture = ma::sparkle_texture(e);
  return ps;
}

// Stacks one mirror from the frame up: frame 1, glass 2, grime 3, shine 4, sparkles 6. The index
// goes into designs() without a range check, so it must be a valid one. The chime source is
// borrowed and shared by the mirrors.
Object* build_mirror(Engine& e, int index, engine::AudioSource* chime) {
  Object* m = e.create("Mirror " + ma::designs()[size_t(index)].name);
  m->set_tag("Mirror");
  m->transform().set_position(kMirrorAt);
  // The box covers the glass alone; the frame's border lies outside it.
  m->add_component<engine::BoxCollider2D>()->set_size({ma::kGlassWidth, ma::kGlassHeight});
  scene::sprite_object(e, "Frame", m, ma::frame_sprite(e, index), {0, 0, 0}, {.order = 1});
  scene::sprite_object(e, "Glass", m, ma::glass_sprite(e, index), {0, 0, 0}, {.order = 2});

  // The grime: a mask worked down from full, so wiping lowers what is left.
  auto* grime = scene::sprite_object(e, "Grime", m, ma::grime_sprite(e, index), {0, 0, 0}, {.order = 3});
  auto* mask = grime->object().add_component<kit::EraseMask>();
  mask->RenderTextureQuality = kit::Quality::High;
  mask->Eraser = ma::cloth_brush();
  mask->SetMode(kit::ScratchMode::Restore);
  mask->ProgressOpaqueOnly = true;  // only the glass counts, not the picture's corners
  auto* progress = grime->object().add_component<kit::EraseProgress>();
  // Linked both ways: the progress needs the mask it measures, and the mask refers back to its
  // progress.
  progress->Card = mask;
  mask->eProgress = progress;

  // Starts at the glass's left edge with alpha 0, the same x from which MirrorGrime::update()
  // begins its sweep. That sweep changes only x and alpha, so the tilt set below lasts through it.
  auto* shine = scene::sprite_object(e, "Shine", m, ma::shine_sprite(e), {-3.2f, 0, 0},
                                     {.order = 4, .blend = engine::BlendMode::additive, .color = Color(1, 1, 1, 0)});
  shine->transform().set_local_euler_angles({0, 0, -14});
  auto* looks = m->add_component<MirrorGrime>();
  looks->grime = mask;
  looks->progress = progress;
  looks->sparkles = build_sparkles(e, m);
  looks->shine = shine;
  looks->chime = chime;
  // Handed over inactive, so building the whole set puts no mirror on show; one appears when it is
  // activated.
  m->set_active(false);
  return m;
}

// The scene's two sources: the wipe goes to CleaningMirror as bolt_fx, the chime to each mirror's
// MirrorGrime.
struct Sound {
  engine::AudioSource* wipe;
  engine::AudioSource* chime;
};

Sound build_sound(Engine& e) {
  Object* o = e.create("Sounds");
  auto* wipe = e.create("Wipe", &o->transform())->add_component<engine::AudioSource>();
  wipe->set_clip(ma::clips().wipe);
  wipe->set_loop(true);
  // The loop starts on awake but at volume 0, so it stays unheard until its volume is raised.
  wipe->set_volume(0);
  wipe->set_play_on_awake(true);
  kit::LoopVoice::guard(*wipe);
  auto* chime = e.create("Chime", &o->transform())->add_component<engine::AudioSource>();
  chime->set_clip(ma::clips().chime);
  // Must not play by itself: MirrorGrime::on_progress() plays it when a mirror comes clean.
  chime->set_play_on_awake(false);
  return {wipe, chime};
}

}  // namespace

// Builds the scene from back to front: camera and wall, sounds, mirrors, cloth, then the canvas
// with its cards, restart button and hint. The CleaningMirror component must exist before the
// canvas part, since the callbacks there reach the mirrors through a handle to it.
void build_mirror_cleaning(Engine& e) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  scene::orthographic_camera(e, 9.6f, engine::rgb(0xCFEFE2), {0, 0, -10});
  auto* bg = scene::sprite_object(e, "Background", nullptr, ma::backdrop_sprite(e), {0, 0, 5}, {.order = -10});

  const Sound sound = build_sound(e);
  auto* cm = e.create("CleaningMirror")->add_component<CleaningMirror>();
  cm->bg_sp = &bg->object();
  cm->bolt_fx = sound.wipe;
  // Mirrors are added in the order of designs(), so a mirror's place in the list matches the index
  // its card uses for its picture and its pick.
  for (int i = 0; i < int(ma::designs().size()); ++i) cm->mirrors.emplace_back(build_mirror(e, i, sound.chime));

  // The cloth in the finger, over everything of the mirror.
  auto* cloth = scene::sprite_object(e, "Cloth", nullptr, ma::cloth_sprite(e), {0, 0, -0.5f}, {.order = 8});
  // Hidden until WipeCloth::update() finds a finger down.
  cloth->enabled = false;
  cloth->object().add_component<WipeCloth>()->cloth = cloth;

  Object* canvas = ui::canvas(e, "Mirror Canvas", 0);
  // The callbacks below copy this handle and test it before use, so one that runs after the
  // component is gone does nothing harmful.
  const engine::Handle<CleaningMirror> h(cm);
  scene::ItemRowSpec row;
  row.name = "Mirror Buttons";
  row.prefix = kMirrorPrefix;
  row.count = int(ma::designs().size());
  row.layout = kCards;
  row.card = [&e](int i) {
    return scene::ItemCard{
        .face = ma::card_sprite(e), .picture = ma::card_mirror_sprite(e, i), .picture_size = {120, 120}};
  };
  row.on_pick = [h](int i) {
    if (h) h->PopItsSelection(i);
  };
  // Without the component the answer is -1, which matches no card.
  row.current = [h] { return h ? h->selectIndex : -1; };
  const scene::ItemRow cards = scene::build_item_row(e, canvas, row);
  cm->btn_transform = &cards.row->transform();

  engine::Button* restart = ui::button(e, "Restart", canvas, ma::restart_sprite(e));
  ui::place(&restart->object(), {1, 0}, {-110, 520}, Vec2(130));
  restart->on_click.add_listener([h] {
    if (h) h->Restart();
  });

  scene::HintSpec hint;
  hint.text = "WIPE THE MIRROR CLEAN";
  hint.at = {0, 1660};
  hint.hand_at = Vec2(0, -130);
  // The condition turns true once the mirror on show has less than 85% of its grime left: 0.84
  // passes, 0.85 does not. It is also true when the component is gone, as there is nothing left to
  // hint at.
  scene::build_fading_hint(e, canvas, hint, [h] {
    if (!h) return true;
    // Inactive mirrors are skipped because each keeps its own grime_left(), and one wiped earlier
    // would otherwise answer for the mirror now on show.
    for (const auto& m : h->mirrors)
      if (m && m->active_self())
        if (auto* g = m->get_component<MirrorGrime>()) return g->grime_left() < 0.85f;
    return false;
  });
}

// Building the entry creates nothing in an engine: it carries the painter and the builder as
// functions to be called later.
shell::CatalogueEntry mirror_cleaning_entry() {
  return {.scene = std::string(kMirrorCleaningScene),
          .title = "Mirror Cleaning",
          .paint_thumbnail = mirror_art::paint_thumbnail,
          .build_scene = build_mirror_cleaning};
}

}  // namespace toys
