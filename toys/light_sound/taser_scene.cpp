// The taser scene: a stun gun standing upright against a stormy night, five
// models (one shown at a time) on cards along the bottom, a round trigger to
// hold, and a colour bar whose handle tints the arc and the glows. The
// editor-set values of the toy live here.
#include "toys/light_sound/taser_scene.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui.h"
#include "kit/loop_voice.h"
#include "shell/ui_build.h"
#include "toys/common/backdrop.h"
#include "toys/common/hint.h"
#include "toys/common/item_row.h"
#include "toys/common/scene_objects.h"
#include "toys/light_sound/taser.h"
#include "toys/light_sound/taser_art.h"
#include "toys/light_sound/taser_looks.h"

namespace toys {

namespace {

namespace ui = shell::ui;
namespace ta = taser_art;
using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

// --- Layout, in world units (one unit is one reference pixel; y up from the bottom edge) ---
constexpr Vec3 kTaserAt{540, 700, 0};  // the bottom middle of the models
// The UI, in the 1080 x 1920 reference, origin at the bottom left.
constexpr scene::ItemRowLayout kCards{.y = 300, .card = {150, 150}, .step = 170, .face_inset = 8};
constexpr float kTriggerY = 600, kTriggerSize = 220;
constexpr float kBarY = 450;
constexpr Vec2 kBar{720, 44};
// The handle is taller than the 44 high bar, so it stands out 14 above and 14 below it.
constexpr float kHandle = 72;

// The orthographic size is half the view's height: 960 about a centre at y 960 shows y 0 to 1920.
// That is what lets world positions such as kTaserAt be given in the same pixels as the UI's
// reference.
engine::Camera& build_camera(Engine& e) {
  engine::Camera* c = scene::orthographic_camera(e, 960, engine::rgb(0x0F1733), {540, 960, -10});
  c->near_clip = 0.1f;
  c->far_clip = 100;
  return *c;
}

// The sparks that spit from the electrodes while the arc plays.
engine::ParticleSystem* build_sparks(Engine& e, Object* arc) {
  // A child of the arc, so the sparks come and go with it. At 55 a second and at most 0.4 seconds
  // of life about 22 are alive at once, well under max_particles.
  Object* o = e.create("Sparks", &arc->transform());
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->looping = true;
  ps->duration = 1;
  ps->rate_over_time = 55;
  ps->start_lifetime = {0.15f, 0.4f};
  ps->start_speed = {180, 520};
  ps->start_size = {10, 26};
  ps->start_rotation = {0, 360};
  ps->shape.type = engine::ParticleShape::box;
  // Wide enough for a gap of 150 with 5 to spare at each side.
  ps->shape.box_size = {160, 20, 1};
  ps->shape.random_direction = 1;
  ps->gravity_modifier = 40;
  ps->drag = 2;
  // In world space, sparks already in flight keep their own path when the arc is moved to another
  // model's electrodes.
  ps->simulation_space = engine::SimulationSpace::world;
  ps->blend = engine::BlendMode::additive;
  ps->sorting_order = 12;
  ps->max_particles = 120;
  ps->size_over_lifetime_enabled = true;
  // A spark born 26 wide has shrunk to 2.6 when it dies.
  ps->size_over_lifetime = engine::Curve::linear(1, 0.1f);
  ps->texture = ta::spark_texture(e);
  return ps;
}

// Makes one line with its looks but no points: ArcBolts sets the point count when the arc is
// enabled and fills in the positions. The glows' white is a placeholder that ArcBolts tints every
// frame; the cores keep theirs.
engine::LineRenderer* bolt_line(Engine& e, Object* arc, const char* name, float width, Color c, int order) {
  auto* l = e.create(name, &arc->transform())->add_component<engine::LineRenderer>();
  l->start_width = l->end_width = width;
  l->start_color = l->end_color = c;
  l->blend = engine::BlendMode::additive;
  l->sorting_order = order;
  return l;
}

// What build_taser still has to wire once the UI exists. The raw pointers serve only during the
// build; the callbacks that outlast it capture handles and test them.
struct Held {
  Taser* taser;
  ColorPicker* picker = nullptr;  // wired with the UI
  ArcBolts* bolts;
  GlowFlicker* glow;
  engine::ParticleSystem* sparks;
  std::vector<Object*> models;
};

// Builds the models, the electrode markers, the arc and the Taser itself under one root at
// kTaserAt. The models, the markers and later the gaps are all made by walking models() in order,
// so one index means the same model in each list; keep it that way when adding one.
Held build_taser_item(Engine& e) {
  Object* root = e.create("Taser Root");
  root->transform().set_position(kTaserAt);
  Object* shown = e.create("Models", &root->transform());
  Held held{};
  for (int i = 0; i < int(ta::models().size()); ++i) {
    engine::SpriteRenderer* m = scene::sprite_object(e, "Taser " + ta::models()[size_t(i)].name, shown,
                                                     ta::model_sprite(e, i), {0, 0, 0}, {.order = 2});
    // All the models exist from the start and only the first is active, which agrees with the
    // sprite and the renderer given to the Taser below.
    m->object().set_active(i == 0);
    held.models.push_back(&m->object());
  }
  // One marker per model where its arc plays, derived from its art.
  Object* electrodes = e.create("Electrodes", &root->transform());
  for (const ta::TaserModel& m : ta::models()) {
    // Measured from the picture's pivot, its bottom middle. The models stand at the root's origin,
    // so the value serves unchanged as a local position here.
    const Vec2 at = ta::electrode_middle(m);
    e.create("Electrodes " + m.name, &electrodes->transform())->transform().set_local_position({at.x, at.y, 0});
  }

  Object* arc = e.create("Arc", &root->transform());
  auto* bolts = arc->add_component<ArcBolts>();
  // The second bolt is the thinner one: glow 42 then 30, core 7 then 5. ArcBolts also gives it a
  // flatter bow. The cores sort one above the glows, so the white stays on top.
  for (int b = 0; b < 2; ++b) {
    bolts->glows[size_t(b)] = bolt_line(e, arc, "Bolt Glow", 42.0f - 12 * float(b), Color(1), 10);
    bolts->cores[size_t(b)] = bolt_line(e, arc, "Bolt Core", 7.0f - 2 * float(b), Color(1), 11);
  }
  held.bolts = bolts;
  held.sparks = build_sparks(e, arc);
  engine::SpriteRenderer* glow = scene::sprite_object(e, "Electrode Glow", arc, ta::glow_sprite(e), {0, 0, 0},
                                                      {.order = 9, .blend = engine::BlendMode::additive});
  // The glow picture is 500 across at scale 1, so this makes it 650 by 550.
  glow->transform().set_local_scale({1.3f, 1.1f, 1});
  auto* flicker = glow->object().add_component<GlowFlicker>();
  flicker->sprite = glow;
  held.glow = flicker;
  // Starts hidden. ArcBolts reads its gap on enable, so the list that build_taser fills in later
  // is there when the arc is next shown.
  arc->set_active(false);
  // Switched off by itself as well, because the Taser gets this object separately as its
  // flickerer. As a child of the arc, it shows only while both are active.
  glow->object().set_active(false);

  Object* item = e.create("Taser", &root->transform());
  auto* taser = item->add_component<Taser>();
  // Bolts, sparks and glow all hang under this one object, so hiding it hides them together.
  taser->particleEffect = arc;
  taser->transformParent = electrodes;
  taser->flickerer = &glow->object();
  taser->clip = ta::crackle_clip();
  taser->sr = held.models[0]->get_component<engine::SpriteRenderer>();
  taser->defaultSprite = ta::model_sprite(e, 0);
  held.taser = taser;
  // On the models' parent rather than the root, so the pictures shake while the electrodes and the
  // arc stay still.
  shown->add_component<TaserTremble>()->item = taser;
  return held;
}

ObjectAudioManager* build_audio(Engine& e) {
  Object* o = e.create("ObjectAudioManager");
  auto* src = o->add_component<engine::AudioSource>();
  // Entering the scene must not start the source by itself.
  src->set_play_on_awake(false);
  src->set_volume(0.85f);
  kit::LoopVoice::guard(*src);
  return o->add_component<ObjectAudioManager>();
}

// The trigger, held to zap.
void build_trigger(Engine& e, Object* panel, GamePlayController& gp, Taser& taser) {
  // The node carries the look and the events, and the face stretched over it is what the pointer
  // hits. Pressing only tells the controller; TriggerLook reads the taser's own held flag, so the
  // face shows what the taser is doing and not merely where the finger is.
  Object* node = ui::node(e, "Trigger", panel);
  ui::place(node, {0.5f, 0}, {0, kTriggerY}, Vec2(kTriggerSize));
  engine::UiImage* face = ui::image(e, "Trigger Face", node, ta::trigger_sprite(e, false));
  ui::stretch(&face->object());
  face->raycast_target = true;
  auto* look = node->add_component<TriggerLook>();
  look->item = &taser;
  look->face = face;
  look->up = ta::trigger_sprite(e, false);
  look->down = ta::trigger_sprite(e, true);
  auto* trigger = node->add_component<engine::EventTrigger>();
  // A handle, so that an event arriving after the controller is gone does nothing.
  const engine::Handle<GamePlayController> h(&gp);
  trigger->add(engine::EventTriggerType::pointer_down, [h](engine::PointerEventData&) {
    if (h) h->OnItemTapped();
  });
  trigger->add(engine::EventTriggerType::pointer_up, [h](engine::PointerEventData&) {
    if (h) h->OnItemReleased();
  });
}

struct ColorBar {
  Object* container;
  engine::Scrollbar* scroller;
  ColorPicker* picker;
};

// The bar in its bezel; its scrollbar's sliding area reaches half a handle
// past each end, so the handle's middle travels the bar from end to end.
ColorBar build_color_bar(Engine& e, Object* panel) {
  Object* container = ui::node(e, "Color Container", panel);
  // Leaves 50 beyond each end of the bar. The handle's middle reaches the very end, so 36 of it
  // hangs over, which still fits inside the bezel with 14 to spare.
  ui::place(container, {0.5f, 0}, {0, kBarY}, {kBar.x + 100, 96});
  engine::UiImage* bezel = ui::image(e, "Bar Bezel", container, ta::bar_bezel_sprite(e));
  ui::stretch(&bezel->object());
  engine::UiImage* bar = ui::image(e, "Color Bar", container, ta::color_bar_sprite(e));
  ui::place(&bar->object(), Vec2(0.5f), {0, 0}, kBar);
  bar->raycast_target = true;
  auto* scroller = bar->object().add_component<engine::Scrollbar>();
  scroller->direction = engine::ScrollbarDirection::left_to_right;
  Object* area = ui::node(e, "Sliding Area", &bar->object());
  // Negative insets widen the area from 720 to 792, half a handle at each side.
  ui::stretch(area, {-kHandle * 0.5f, 0, -kHandle * 0.5f, 0});
  engine::UiImage* handle = ui::image(e, "Handle", area, ta::knob_sprite(e));
  handle->raycast_target = true;
  auto& hr = engine::RectTransform::of(handle->object());
  // The height is relative to the 44 high area: 44 + 28 gives 72. The width comes from the
  // scrollbar's size below, so the 0 here adds nothing to it.
  hr.set_size_delta({0, kHandle - kBar.y});
  scroller->handle_rect = &hr;
  // The size is a fraction of the sliding area: 72 / 792 is about 0.091, which makes the handle
  // exactly 72 wide. Change kBar or kHandle and it stays round, as both sides are derived from
  // them.
  scroller->set_size(kHandle / (kBar.x + kHandle));
  scroller->set_value(0);
  auto* picker = bar->object().add_component<ColorPicker>();
  // A press on the bar picks at once.
  auto* click = bar->object().add_component<engine::EventTrigger>();
  const engine::Handle<ColorPicker> hp(picker);
  click->add(engine::EventTriggerType::pointer_click, [hp](engine::PointerEventData&) {
    if (hp) hp->PickNow();
  });
  return {container, scroller, picker};
}

void build_palette_button(Engine& e, Object* panel, GamePlayController& gp) {
  engine::Button* b = ui::button(e, "Palette Button", panel, ta::palette_button_sprite(e));
  ui::place(&b->object(), {0.5f, 0}, {330, kTriggerY}, Vec2(130));
  const engine::Handle<GamePlayController> h(&gp);
  // The controller gets its colorContainer only at the end of build_taser; that is early enough,
  // as this runs on a click.
  b->on_click.add_listener([h] {
    if (h) h->ToggleColorPalette();
  });
}

std::vector<Object*> build_cards(Engine& e, Object* panel, ReferenceContainer& refs) {
  const engine::Handle<ReferenceContainer> h(&refs);
  scene::ItemRowSpec row;
  row.name = "Taser Buttons";
  row.prefix = kTaserPrefix;
  row.count = int(ta::models().size());
  // Five cards at a step of 170 take 4 * 170 + 150 = 830 of the 1080 wide reference.
  row.layout = kCards;
  row.card = [&e](int i) {
    return scene::ItemCard{.face = ta::card_face(e), .picture = ta::card_picture(e, i), .picture_size = {64, 120}};
  };
  row.on_pick = [h](int i) {
    if (h) h->selTaser(i);
  };
  // Answers -1, no card, once the container is gone.
  row.current = [h] { return h ? h->shown_index() : -1; };
  return scene::build_item_row(e, panel, row).buttons;
}

}  // namespace

// Builds in order of need: the taser and its controllers first, then the UI whose callbacks point
// at them, and last the wiring, because the colour picker is born with the bar. Objects that start
// hidden are switched off only after their components are added.
void build_taser(Engine& e) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  engine::Camera& camera = build_camera(e);
  scene::screen_backdrop(e, camera, ta::backdrop_sprite(e), 20, -20);

  // The held item and its kit.
  Held held = build_taser_item(e);
  ObjectAudioManager* audio = build_audio(e);
  auto* parent = e.create("ItemParentManager")->add_component<ItemParentManager>();
  // One item is enough: the five models are looks of the same Taser, so the active index stays at
  // 0 here.
  parent->items.emplace_back(held.taser);
  parent->activeItemInd = 0;
  auto* gp = e.create("GamePlayController")->add_component<GamePlayController>();
  gp->itemParentManager = parent;
  auto* refs = e.create("ReferenceContainer")->add_component<ReferenceContainer>();

  // The UI: the screen's flash under everything, then the panel.
  Object* glow_canvas = ui::canvas(e, "Taser Flash Canvas", -1);
  engine::UiImage* flash = ui::image(e, "Flash", glow_canvas, ta::flash_sprite(e), engine::rgb(0x9FE2FF));
  // Placed at y 1600, close to the top of an 860 high model standing at 700, so that the light
  // seems to come from the electrodes.
  ui::place(&flash->object(), {0.5f, 0}, {0, kTaserAt.y + 900}, {1500, 1300});
  // It covers much of the screen and must not swallow presses.
  flash->raycast_target = false;
  Object* canvas = ui::canvas(e, "Taser Canvas", 0);
  Object* panel = ui::node(e, "Gameplay Container", canvas);
  ui::stretch(panel);
  build_trigger(e, panel, *gp, *held.taser);
  const ColorBar bar = build_color_bar(e, panel);
  build_palette_button(e, panel, *gp);
  const std::vector<Object*> cards = build_cards(e, panel, *refs);
  scene::HintSpec hint;
  hint.text = "hold the button to zap";
  hint.size = 44;
  hint.color = engine::rgb(0xCFE0FF);
  hint.anchor = {0.5f, 1};
  hint.at = {0, -240};
  hint.box = {760, 80};
  const engine::Handle<Taser> ht(held.taser);
  scene::build_fading_hint(e, canvas, hint, [ht] { return ht && ht->isItemTapped; });

  // The wiring.
  held.picker = bar.picker;
  held.picker->magic = held.sparks;
  held.bolts->picker = bar.picker;
  held.bolts->gaps.clear();
  // In item order, since ArcBolts looks its gap up by the current item's index.
  for (const ta::TaserModel& m : ta::models()) held.bolts->gaps.push_back(m.gap);
  held.glow->picker = bar.picker;
  auto* flicker = flash->object().add_component<Flickerer>();
  flicker->cp = bar.picker;
  auto* flash_flicker = flash->object().add_component<GlowFlicker>();
  // With an image and no sprite, GlowFlicker changes only the alpha, here between 0.10 and 0.54,
  // and leaves the colour alone.
  flash_flicker->image = flash;
  flash_flicker->base = 0.32f;
  flash_flicker->spread = 0.22f;
  flash->object().set_active(false);
  gp->colorContainer = bar.container;
  refs->objAudioManager = audio;
  refs->gameplayContainer = panel;
  refs->colorScroller = bar.scroller;
  refs->flickerer = &flash->object();
  refs->gpController = gp;
  refs->items = parent;
  refs->colorScrollerObj = &bar.scroller->object();
  // Cards and models go in by the same index, so entry i of both lists belongs to model i.
  for (Object* c : cards) refs->taserBtn.emplace_back(c);
  for (Object* m : held.models) refs->taser.emplace_back(m);
}

// Only describes the toy: the thumbnail painter and the builder are passed as functions, and
// neither runs here.
shell::CatalogueEntry taser_entry() {
  return {.scene = std::string(kTaserScene),
          .title = "Taser",
          .paint_thumbnail = taser_art::paint_thumbnail,
          .build_scene = build_taser};
}

}  // namespace toys
