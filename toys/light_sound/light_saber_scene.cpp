// The light saber scene: a saber held upright against a night sky, its blade
// a white core in a halo of the picked colour, six hilt designs on cards
// along the bottom, a round ignition button, and a colour strip in a popup.
// The editor-set values of the toy live here.
#include "toys/light_sound/light_saber_scene.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "kit/loop_voice.h"
#include "shell/shell_art.h"
#include "shell/ui_build.h"
#include "toys/common/backdrop.h"
#include "toys/common/hint.h"
#include "toys/common/input_block.h"
#include "toys/common/item_row.h"
#include "toys/common/scene_objects.h"
#include "toys/light_sound/light_saber.h"
#include "toys/light_sound/light_saber_art.h"
#include "toys/light_sound/light_saber_looks.h"

namespace toys {

namespace {

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
namespace ui = shell::ui;
namespace sa = saber_art;

// --- Layout, in world units (one unit is one reference pixel; y up from the bottom edge). ---
constexpr Vec3 kPivot{540, 840, 0};        // the saber sways about its grip
constexpr float kEmitterAbovePivot = 160;  // the blade's base, world y 1000
constexpr float kHiltAboveEmitter = 8;     // the hilt's top stands a little over the blade's base
constexpr float kMaskBottom = -50;         // the inner glow rounds off round the emitter
constexpr float kMaskHeight = sa::kBladeLength + 60 - kMaskBottom;  // the inner glow round the tip included
constexpr float kSkyOverscan = 1320.0f / 1080.0f;                   // the sky's glows are framed past the view
// The UI, in the 1080 x 1920 reference, origin at the bottom left.
constexpr scene::ItemRowLayout kCards{.y = 290, .card = {150, 150}, .step = 170, .face_inset = 8};
constexpr float kIgnitionY = 520;
constexpr float kIgnitionSize = 250;
constexpr Vec2 kStripSize{54, 660};

// The blade's growth: padding per frame at 60 fps, about 0.3 s out and 0.45 s back.
constexpr int kMinPadding = 0;
constexpr int kMaxPadding = int(kMaskHeight);
constexpr float kOnSpeed = 42, kOffSpeed = 30;

// The colour at no strength: the blade's lights fade in from it.
Color faded(Color c) {
  return Color(c.r, c.g, c.b, 0);
}

// --- Camera and sky ---

engine::Camera* build_camera(Engine& e) {
  engine::Camera* c = scene::orthographic_camera(e, 960, engine::rgb(0x0B1436), {540, 960, -10});
  c->near_clip = 0.1f;
  c->far_clip = 100;
  return c;
}

void build_sky(Engine& e, engine::Camera& camera) {
  engine::SpriteRenderer* sky = scene::screen_backdrop(e, camera, sa::sky_sprite(e), 0, -20);
  auto* fit = sky->object().get_component<scene::BackdropFit>();
  fit->margin = kSkyOverscan;
  fit->fit();
}

// --- Sound ---

LightSaberAudioManager* build_audio(Engine& e) {
  Object* o = e.create("LightSaberAudioManager");
  auto* hum = e.create("Hum", &o->transform())->add_component<engine::AudioSource>();
  hum->set_play_on_awake(false);
  hum->set_volume(0.8f);
  kit::LoopVoice::guard(*hum);
  auto* fx = e.create("Effects", &o->transform())->add_component<engine::AudioSource>();
  fx->set_play_on_awake(false);
  auto* audio = o->add_component<LightSaberAudioManager>();
  audio->audioSource = hum;
  audio->effectSource = fx;
  const sa::SaberClips& clips = sa::clips();
  audio->sfx_lightSaberStart = clips.start;
  audio->sfx_lightSaberStop = clips.stop;
  audio->sfx_lightSaberIdle = clips.idle;
  audio->sfx_lightSaberSwing1 = clips.swing1;
  audio->sfx_lightSaberSwing2 = clips.swing2;
  return audio;
}

// --- The saber ---

// One design: its hilt, and as its first child the masked blade.
Object* build_design(Engine& e, Object* selector, int index, Color initial) {
  const sa::BladeSprites sprites = sa::blade_sprites(e);
  Object* design = e.create("Saber " + sa::designs()[size_t(index)].name, &selector->transform());
  design->transform().set_local_position({0, kEmitterAbovePivot, 0});

  Object* blade = e.create("Blade", &design->transform());
  auto* mask = blade->add_component<kit::PaddedRectMask>(
      engine::Rect{-sa::kGlowWidth * 0.5f, kMaskBottom, float(sa::kGlowWidth), kMaskHeight},
      glm::vec4(0, 0, 0, float(kMaxPadding)));
  auto* inner_glow = scene::sprite_object(e, "Inner Glow", blade, sprites.inner_glow, {0, 0, 0},
                                          {.order = 2, .blend = engine::BlendMode::additive, .color = initial});
  inner_glow->object().add_component<ColorEffecterLight>();
  scene::sprite_object(e, "Core", blade, sprites.core, {0, 0, 0}, {.order = 3});
  scene::sprite_object(e, "Hilt", design, sa::hilt_sprite(e, index), {0, kHiltAboveEmitter, 0}, {.order = 5});

  // The moving end and the wide halo, outside the mask so they are never cut.
  auto* tip = design->add_component<BladeTip>();
  tip->mask = mask;
  tip->halo = scene::sprite_object(e, "Halo", design, sprites.halo, {0, -sprites.halo_below, 0},
                                   {.order = 1, .blend = engine::BlendMode::additive, .color = faded(initial)});
  tip->halo->draw_mode = engine::SpriteDrawMode::sliced;
  tip->halo->size = {float(sa::kGlowWidth), 0};
  tip->haloEnds = sprites.halo_ends;
  tip->glow = scene::sprite_object(e, "Tip Glow", design, sprites.cap_glow, {0, 0, 0},
                                   {.order = 2, .blend = engine::BlendMode::additive, .color = faded(Color(1))});
  tip->cap = scene::sprite_object(e, "Tip", design, sprites.cap, {0, 0, 0}, {.order = 4, .color = faded(Color(1))});
  tip->tipY = sprites.tip_y;
  return design;
}

// The crackle and the sparkles along the lit blade, both of its colour.
engine::ParticleSystem* build_lightning(Engine& e, Object* parent) {
  Object* o = e.create("Lightening", &parent->transform());
  o->transform().set_local_position({0, kEmitterAbovePivot + sa::kBladeLength * 0.5f, 0});
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->play_on_awake = false;
  ps->looping = true;
  ps->duration = 1;
  ps->rate_over_time = 70;
  ps->start_lifetime = {0.05f, 0.16f};
  ps->start_speed = {0, 40};
  ps->start_size = {40, 95};
  ps->start_rotation = {0, 360};
  ps->angular_velocity = {-500, 500};
  ps->shape.type = engine::ParticleShape::edge;
  ps->shape.radius = sa::kBladeLength * 0.47f;
  ps->shape.rotation = {0, 0, 90};
  ps->shape.random_direction = 1;
  ps->simulation_space = engine::SimulationSpace::world;
  ps->blend = engine::BlendMode::additive;
  ps->sorting_order = 6;
  ps->max_particles = 200;
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  ps->texture = sa::bolt_texture(e);
  return ps;
}

engine::ParticleSystem* build_dots(Engine& e, Object* parent) {
  Object* o = e.create("Dots", &parent->transform());
  o->transform().set_local_position({0, kEmitterAbovePivot + sa::kBladeLength * 0.5f, 0});
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->play_on_awake = false;
  ps->looping = true;
  ps->duration = 1;
  ps->rate_over_time = 45;
  ps->start_lifetime = {0.4f, 1.0f};
  ps->start_speed = {15, 70};
  ps->start_size = {6, 16};
  ps->shape.type = engine::ParticleShape::edge;
  ps->shape.radius = sa::kBladeLength * 0.48f;
  ps->shape.rotation = {0, 0, 90};
  ps->shape.random_direction = 1;
  ps->drag = 1.2f;
  ps->velocity_over_lifetime = {0, 25, 0};
  ps->simulation_space = engine::SimulationSpace::world;
  ps->blend = engine::BlendMode::additive;
  ps->sorting_order = 7;
  ps->max_particles = 150;
  ps->size_over_lifetime_enabled = true;
  ps->size_over_lifetime = engine::Curve::linear(1, 0.2f);
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  return ps;
}

struct Saber {
  LightSaberSelector* selector;
  std::vector<Object*> designs;
};

Saber build_saber(Engine& e, Color initial) {
  // The blade's light on the sky, behind everything of the saber.
  auto* sky_glow = scene::sprite_object(e, "Sky Glow", nullptr, sa::sky_glow_sprite(e), {540, 1260, 0},
                                        {.order = -10, .blend = engine::BlendMode::additive, .color = faded(initial)});
  sky_glow->transform().set_local_scale({1, 1.45f, 1});

  Object* pivot = e.create("Saber Pivot");
  pivot->transform().set_position(kPivot);
  Object* sel = e.create("LightSaberSelector", &pivot->transform());
  auto* selector = sel->add_component<LightSaberSelector>();
  selector->minPadding = kMinPadding;
  selector->maxPadding = kMaxPadding;
  selector->lightOnSpeed = kOnSpeed;
  selector->lightOffSpeed = kOffSpeed;
  selector->unfillRate = 0.1f;
  Saber saber{selector, {}};
  for (int i = 0; i < int(sa::designs().size()); ++i) saber.designs.push_back(build_design(e, sel, i, initial));
  selector->lightening = build_lightning(e, pivot);
  selector->dots = build_dots(e, pivot);

  // Its looks: the sway at every swing and the light on the sky.
  pivot->add_component<SaberSway>()->selector = selector;
  auto* ambience = pivot->add_component<BladeAmbience>();
  ambience->selector = selector;
  ambience->halo = sky_glow;
  return saber;
}

// --- The UI ---

void build_ignition(Engine& e, Object* panel, LightSaberUIManager& uim, LightSaberSelector& selector, Color initial) {
  Object* node = ui::node(e, "Ignition Button", panel);
  ui::place(node, {0.5f, 0}, {0, kIgnitionY}, Vec2(kIgnitionSize));
  engine::UiImage* glow = ui::image(e, "Ignition Glow", node, sa::button_glow_sprite(e), initial);
  ui::place(&glow->object(), {0.5f, 0.5f}, {0, 0}, Vec2(kIgnitionSize * 1.75f));
  glow->raycast_target = false;
  glow->object().add_component<ColorEffecterLight>();
  engine::UiImage* face = ui::image(e, "Ignition Face", node, sa::ignition_sprite(e, false));
  face->raycast_target = true;
  ui::place(&face->object(), {0.5f, 0.5f}, {0, 0}, Vec2(kIgnitionSize));
  // The power ring round the face: its fill is the blade's power.
  engine::UiImage* ring = ui::image(e, "Power Ring", node, sa::power_ring_sprite(e), initial);
  ui::place(&ring->object(), {0.5f, 0.5f}, {0, 0}, Vec2(196));
  ring->type = engine::ImageType::filled;
  ring->fill_method = engine::FillMethod::radial360;
  ring->fill_origin = engine::fill_origin::radial_top;
  ring->set_fill_amount(1);
  ring->raycast_target = false;
  ring->object().add_component<ColorEffecterLight>();
  selector.fillImage = ring;

  auto* look = node->add_component<IgnitionButtonLook>();
  look->selector = &selector;
  look->face = face;
  look->glow = glow;
  look->up = sa::ignition_sprite(e, false);
  look->down = sa::ignition_sprite(e, true);
  // Held down, the blade lights; let go, it retracts.
  auto* trigger = node->add_component<engine::EventTrigger>();
  engine::Handle<LightSaberUIManager> h(&uim);
  engine::Handle<IgnitionButtonLook> hl(look);
  trigger->add(engine::EventTriggerType::pointer_down, [h, hl](engine::PointerEventData&) {
    if (hl) hl->held = true;
    if (h) h->OnLightSaberButtonPressed();
  });
  trigger->add(engine::EventTriggerType::pointer_up, [h, hl](engine::PointerEventData&) {
    if (hl) hl->held = false;
    if (h) h->OnLightSaberButtonRemoved();
  });
  // The ad panel's block lets go of the button as a lift would; the lift that comes later changes nothing.
  scene::release_on_block(*node, [h, hl] {
    if (!hl || !hl->held) return;
    hl->held = false;
    if (h) h->OnLightSaberButtonRemoved();
  });
}

// The colour button, and the popup with the strip whose handle picks the colour.
struct ColorPicker {
  ColorPickerLight* picker;
  Object* popup;
};

ColorPicker build_color_picker(Engine& e, Object* panel, LightSaberUIManager& uim, Color initial) {
  engine::Handle<LightSaberUIManager> h(&uim);
  engine::Button* open = ui::button(e, "Color Button", panel, sa::color_button_sprite(e));
  ui::place(&open->object(), {0.5f, 0}, {340, kIgnitionY}, Vec2(150));
  open->on_click.add_listener([h] {
    if (h) h->OnColorPickerPressed();
  });

  Object* popup = ui::node(e, "Color Picker Popup", panel);
  ui::place(popup, {1, 0}, {-130, 1030}, {130, 760});
  engine::UiImage* frame = ui::image(e, "Strip Bezel", popup, sa::strip_bezel_sprite(e));
  ui::stretch(&frame->object());
  engine::UiImage* strip = ui::image(e, "Strip", popup, sa::strip_sprite(e));
  strip->raycast_target = true;
  ui::place(&strip->object(), {0.5f, 0.5f}, {0, 0}, kStripSize);
  auto* slider = strip->object().add_component<engine::Slider>();
  slider->direction = engine::SliderDirection::bottom_to_top;
  Object* area = ui::node(e, "Handle Area", &strip->object());
  ui::stretch(area);
  engine::UiImage* handle = ui::image(e, "Handle", area, sa::knob_sprite(e));
  handle->raycast_target = true;
  auto& hr = engine::RectTransform::of(handle->object());
  hr.set_size_delta({42, 96});
  handle->preserve_aspect = true;
  engine::UiImage* fill =
      ui::image(e, "Handle Fill", &handle->object(), e.service<shell::artwork::ShellArt>().dot(), initial);
  ui::place(&fill->object(), {0.5f, 0.5f}, {0, 0}, Vec2(44));
  fill->raycast_target = false;
  fill->object().add_component<ColorEffecterLight>();
  slider->handle_rect = &hr;
  auto* picker = handle->object().add_component<ColorPickerLight>();
  picker->imageToPick = strip;
  picker->slider = slider;
  picker->outputColor = initial;

  auto close_icon =
      e.service<shell::artwork::ShellArt>().round_button(art::Candy::violet, shell::artwork::Glyph::close);
  engine::Button* close = ui::button(e, "Close Color Picker", popup, close_icon);
  ui::place(&close->object(), {0.5f, 1}, {0, 50}, Vec2(92));
  close->on_click.add_listener([h] {
    if (h) h->CloseColorPickerPopup();
  });
  popup->set_active(false);
  return {picker, popup};
}

// One card per design with its hilt; the ring marks the design on show and
// the card of a newly chosen one pops.
std::vector<Object*> build_design_cards(Engine& e, Object* panel, LightSaberGameManager& gm,
                                        LightSaberSelector& selector) {
  const engine::Handle<LightSaberGameManager> g(&gm);
  const engine::Handle<LightSaberSelector> s(&selector);
  scene::ItemRowSpec row;
  row.name = "Saber Buttons";
  row.prefix = kLightSaberPrefix;
  row.count = int(sa::designs().size());
  row.layout = kCards;
  row.card = [&e](int i) {
    return scene::ItemCard{.face = sa::card_sprite(e),
                           .picture = sa::hilt_sprite(e, i),
                           .picture_size = {44, 118},
                           .picture_offset = {-8, -2},
                           .picture_keeps_aspect = true};
  };
  row.on_pick = [g](int i) {
    if (g) g->selectLightSaber(i);
  };
  row.current = [s] { return s ? s->lightSaberIndex : -1; };
  const scene::ItemRow cards = scene::build_item_row(e, panel, row);
  auto* pop = cards.row->add_component<DesignCardPop>();
  pop->current = row.current;
  for (Object* b : cards.buttons) pop->cards.emplace_back(b);
  return cards.buttons;
}

// The tutorial card: two lines under a hand; a tap hides it.
Object* build_tutorial(Engine& e, Object* panel, LightSaberUIManager& uim) {
  engine::Button* b = ui::button(e, "Tutorial", panel, sa::tutorial_card_sprite(e));
  ui::place(&b->object(), {0, 0}, {260, 1250}, {440, 300});
  const char* lines[] = {"HOLD TO IGNITE", "SHAKE TO SWING"};
  for (int i = 0; i < 2; ++i) {
    scene::HintSpec line;
    line.name = "Line";
    line.text = lines[i];
    line.size = 36;
    line.color = Color(1);
    line.anchor = Vec2(0.5f);
    line.at = Vec2(0, 10 - 56.0f * float(i));
    line.box = Vec2(420, 56);
    // The hand stands over the first line.
    if (i == 0) {
      line.hand_at = Vec2(0, 78);
      line.hand_size = 72;
      line.hand_color = Color(1);
    }
    engine::Text* t = scene::build_hint(e, &b->object(), line);
    t->use_outlined_look();
    t->outline_width = 2;
  }
  engine::Text* hint = ui::text(e, "Tap", &b->object(), "tap to hide", 28, engine::rgb(0xA9C4FF));
  hint->raycast_target = false;
  ui::place(&hint->object(), {0.5f, 0}, {0, 34}, {360, 40});
  engine::Handle<LightSaberUIManager> h(&uim);
  b->on_click.add_listener([h] {
    if (h) h->LightSaberTutorialPressed();
  });
  return &b->object();
}

}  // namespace

void build_light_saber(Engine& e) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  engine::Camera* camera = build_camera(e);
  build_sky(e, *camera);

  // The toy: its voice, the saber and the shake detector.
  // The blade's colour before the strip is first read: the strip's bottom pixel.
  const Color initial = sa::strip_sprite(e)->texture->get_pixel(0, 0);
  LightSaberAudioManager* audio = build_audio(e);
  Saber saber = build_saber(e, initial);
  auto* acc = e.create("Accelerometer")->add_component<AcclerometerLight>();
  acc->shakeDetectionThreshold = 2.0f;
  engine::Handle<LightSaberSelector> hs(saber.selector);
  acc->onShakeEvent.add_listener([hs] {
    if (hs) hs->ShakeAction();
  });
  auto* gm = e.create("LightSaberGameManager")->add_component<LightSaberGameManager>();
  auto* uim = e.create("LightSaberUIManager")->add_component<LightSaberUIManager>();

  // Its UI.
  Object* canvas = ui::canvas(e, "Light Saber Canvas", 0);
  Object* panel = ui::node(e, "LightSaberPanel", canvas);
  ui::stretch(panel);
  build_ignition(e, panel, *uim, *saber.selector, initial);
  const ColorPicker colors = build_color_picker(e, panel, *uim, initial);
  const std::vector<Object*> cards = build_design_cards(e, panel, *gm, *saber.selector);
  Object* tutorial = build_tutorial(e, panel, *uim);

  // The wiring.
  saber.selector->colorPicker = colors.picker;
  for (Object* d : saber.designs) d->get_component<BladeTip>()->colorPicker = colors.picker;
  uim->gameManager = gm;
  uim->lightSaberPanel = panel;
  uim->colorPickerPopup = colors.popup;
  uim->lightSaberTutorial = tutorial;
  gm->audioManager = audio;
  gm->uiManager = uim;
  gm->lightSaberAccelerometer = acc;
  gm->lightSaberSelector = saber.selector;
  for (Object* d : saber.designs) gm->lightSabers.emplace_back(d);
  for (Object* b : cards) gm->sabersBtn.emplace_back(b);
}

shell::CatalogueEntry light_saber_entry() {
  return {.scene = std::string(kLightSaberScene),
          .title = "Light Saber",
          .paint_thumbnail = saber_art::paint_thumbnail,
          .build_scene = build_light_saber};
}

}  // namespace toys
