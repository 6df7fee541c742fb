// The light saber scene: a saber held upright against a night sky, its blade
// a white core in a halo of the picked colour, six hilt designs on cards
// along the bottom, a round ignition button, and a colour strip in a popup.
// The editor-set values of the toy live here.
#include "toys/light_sound/light_saber_scene.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "art/painted_sprites.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "shell/shell_art.h"
#include "shell/ui_build.h"
#include "toys/light_sound/acclerometer_light.h"
#include "toys/light_sound/color_picker_light.h"
#include "toys/light_sound/light_saber_art.h"
#include "toys/light_sound/light_saber_audio.h"
#include "toys/light_sound/light_saber_game.h"
#include "toys/light_sound/light_saber_looks.h"
#include "toys/light_sound/light_saber_selector.h"
#include "toys/light_sound/light_saber_sounds.h"
#include "toys/light_sound/padded_rect_mask.h"

namespace toys {

namespace {

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::rgb;
using engine::Vec2;
using engine::Vec3;
namespace ui = shell::ui;
namespace sa = saber_art;

// --- Layout, in world units (one unit is one reference pixel; y up from the bottom edge). ---
constexpr Vec3 kPivot{540, 840, 0};        // the saber sways about its grip
constexpr float kEmitterAbovePivot = 160;  // the blade's base, world y 1000
constexpr int kBladeLength = 590;
constexpr int kHiltWidth = 120, kHiltHeight = 320;
constexpr int kGlowWidth = 240;                                 // the halo's full width
constexpr float kMaskBottom = -50;                              // the inner glow rounds off round the emitter
constexpr float kMaskHeight = kBladeLength + 60 - kMaskBottom;  // the inner glow round the tip included
constexpr int kCardSize = 150, kCardStep = 170;
constexpr float kCardRowY = 290;
constexpr float kIgnitionY = 520;
constexpr int kIgnitionSize = 250;
constexpr int kStripW = 54, kStripH = 660;

// The blade's growth: padding per frame at 60 fps, about 0.3 s out and 0.45 s back.
constexpr int kMinPadding = 0;
constexpr int kMaxPadding = int(kMaskHeight);
constexpr float kOnSpeed = 42, kOffSpeed = 30;

engine::SpritePtr painted(Engine& e, const std::string& key, const std::function<engine::Image()>& paint,
                          float ppu = 100, Vec2 pivot = Vec2(0.5f)) {
  engine::SpritePtr s = e.service<art::PaintedSprites>().get(key, [&] { return art::Painted{paint()}; });
  s->pixels_per_unit = ppu;
  s->pivot = pivot;
  return s;
}

engine::SpriteRenderer* sprite_object(Engine& e, std::string name, Object* parent, engine::SpritePtr s, Vec3 local,
                                      int order, engine::BlendMode blend = engine::BlendMode::alpha) {
  Object* o = e.create(std::move(name), parent ? &parent->transform() : nullptr);
  o->transform().set_local_position(local);
  auto* r = o->add_component<engine::SpriteRenderer>(std::move(s));
  r->sorting_order = order;
  r->blend = blend;
  return r;
}

// --- Camera and sky ---

void build_camera_and_sky(Engine& e) {
  Object* cam = e.create("Main Camera");
  cam->set_tag("MainCamera");
  cam->transform().set_position({540, 960, -10});
  auto* c = cam->add_component<engine::Camera>();
  c->orthographic = true;
  c->orthographic_size = 960;
  c->near_clip = 0.1f;
  c->far_clip = 100;
  c->clear_color = rgb(0x0B1436);
  // The sky is painted small and drawn large: it is all soft light.
  constexpr int sky_w = 300, sky_h = 534;
  auto sky = painted(
      e, "saber sky", [] { return sa::night_backdrop(sky_w, sky_h); }, float(sky_w) / 1320.0f);
  sprite_object(e, "Night Sky", nullptr, sky, {540, 960, 0}, -20);
}

// --- Sound ---

LightSaberAudioManager* build_audio(Engine& e) {
  Object* o = e.create("LightSaberAudioManager");
  auto* hum = e.create("Hum", &o->transform())->add_component<engine::AudioSource>();
  hum->set_play_on_awake(false);
  hum->set_volume(0.8f);
  auto* fx = e.create("Effects", &o->transform())->add_component<engine::AudioSource>();
  fx->set_play_on_awake(false);
  auto* audio = o->add_component<LightSaberAudioManager>();
  audio->audioSource = hum;
  audio->effectSource = fx;
  static const engine::ClipPtr start = saber_sounds::ignition(), stop = saber_sounds::power_down(),
                               idle = saber_sounds::hum(), swing1 = saber_sounds::swing(0),
                               swing2 = saber_sounds::swing(1);
  audio->sfx_lightSaberStart = start;
  audio->sfx_lightSaberStop = stop;
  audio->sfx_lightSaberIdle = idle;
  audio->sfx_lightSaberSwing1 = swing1;
  audio->sfx_lightSaberSwing2 = swing2;
  return audio;
}

// --- The saber ---

// One design: its hilt, and as its first child the masked blade.
Object* build_design(Engine& e, Object* selector, int index, Color initial) {
  const sa::HiltDesign& d = sa::designs()[size_t(index)];
  Object* design = e.create("Saber " + d.name, &selector->transform());
  design->transform().set_local_position({0, kEmitterAbovePivot, 0});

  Object* blade = e.create("Blade", &design->transform());
  blade->add_component<PaddedRectMask>(engine::Rect{-kGlowWidth * 0.5f, kMaskBottom, float(kGlowWidth), kMaskHeight},
                                       glm::vec4(0, 0, 0, float(kMaxPadding)));
  constexpr int base = 24, glow_base = 60;
  // The halo and the inner glow are painted at half size. The halo stands
  // outside the mask: nine-sliced, it stretches with the lit length.
  constexpr int glow_h = glow_base + kBladeLength / 2 + kGlowWidth / 4;
  auto halo = painted(e, "saber halo",
                      [] { return sa::blade_glow_image(kGlowWidth / 2, kBladeLength / 2, glow_base, 26, 0.85f); }, 0.5f,
                      {0.5f, 0.0f});
  constexpr float halo_top = float(glow_h - glow_base - kBladeLength / 2) + 8;  // the rounded end, half-size px
  halo->border = {0, float(glow_base), 0, halo_top};
  auto inner = painted(e, "saber inner glow",
                       [] { return sa::blade_glow_image(kGlowWidth / 2, kBladeLength / 2, glow_base, 9, 1.0f); }, 0.5f,
                       {0.5f, float(glow_base) / float(glow_h)});
  constexpr int core_w = 30;
  auto core = painted(e, "saber core", [] { return sa::blade_core_image(core_w, kBladeLength, base); }, 1,
                      {0.5f, float(base) / float(base + kBladeLength + core_w / 2)});
  auto* inner_glow = sprite_object(e, "Inner Glow", blade, inner, {0, 0, 0}, 2, engine::BlendMode::additive);
  inner_glow->color = initial;
  inner_glow->object().add_component<ColorEffecterLight>();
  sprite_object(e, "Core", blade, core, {0, 0, 0}, 3);

  auto hilt = painted(e, "saber hilt " + std::to_string(index),
                      [&d] { return sa::hilt_image(d, kHiltWidth, kHiltHeight); }, 1, {0.5f, 1.0f});
  sprite_object(e, "Hilt", design, hilt, {0, 8, 0}, 5);

  // The moving end, outside the mask so it is never cut.
  auto cap = painted(
      e, "saber cap", [] { return sa::blade_cap_image(core_w); }, 1);
  auto cap_glow = painted(
      e, "saber cap glow", [] { return sa::soft_glow(64, 0.9f); }, 64.0f / 120.0f);
  auto* tip = design->add_component<BladeTip>();
  tip->mask = blade->get_component<PaddedRectMask>();
  tip->halo = sprite_object(e, "Halo", design, halo, {0, -2.0f * glow_base, 0}, 1, engine::BlendMode::additive);
  tip->halo->draw_mode = engine::SpriteDrawMode::sliced;
  tip->halo->size = {float(kGlowWidth), 0};
  tip->halo->color = Color(initial.r, initial.g, initial.b, 0);
  tip->haloEnds = 2.0f * (float(glow_base) + halo_top);
  tip->glow = sprite_object(e, "Tip Glow", design, cap_glow, {0, 0, 0}, 2, engine::BlendMode::additive);
  tip->cap = sprite_object(e, "Tip", design, cap, {0, 0, 0}, 4);
  tip->tipY = float(kBladeLength) - core_w * 0.3f;
  tip->cap->color = Color(1, 1, 1, 0);
  tip->glow->color = Color(1, 1, 1, 0);
  return design;
}

engine::ParticleSystem* build_lightning(Engine& e, Object* parent) {
  Object* o = e.create("Lightening", &parent->transform());
  o->transform().set_local_position({0, kEmitterAbovePivot + kBladeLength * 0.5f, 0});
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
  ps->shape.radius = kBladeLength * 0.47f;
  ps->shape.rotation = {0, 0, 90};
  ps->shape.random_direction = 1;
  ps->simulation_space = engine::SimulationSpace::world;
  ps->blend = engine::BlendMode::additive;
  ps->sorting_order = 6;
  ps->max_particles = 200;
  ps->color_over_lifetime_enabled = true;
  ps->color_over_lifetime = engine::Gradient::between(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
  ps->texture = painted(e, "saber bolt", [] { return sa::bolt_image(3); })->texture;
  return ps;
}

engine::ParticleSystem* build_dots(Engine& e, Object* parent) {
  Object* o = e.create("Dots", &parent->transform());
  o->transform().set_local_position({0, kEmitterAbovePivot + kBladeLength * 0.5f, 0});
  auto* ps = o->add_component<engine::ParticleSystem>();
  ps->play_on_awake = false;
  ps->looping = true;
  ps->duration = 1;
  ps->rate_over_time = 45;
  ps->start_lifetime = {0.4f, 1.0f};
  ps->start_speed = {15, 70};
  ps->start_size = {6, 16};
  ps->shape.type = engine::ParticleShape::edge;
  ps->shape.radius = kBladeLength * 0.48f;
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
  SaberSway* sway;
};

Saber build_saber(Engine& e, Color initial) {
  // The halo on the sky, behind everything of the saber.
  auto glow = painted(
      e, "saber sky glow", [] { return sa::soft_glow(128, 0.8f); }, 128.0f / 900.0f);
  auto* halo = sprite_object(e, "Sky Glow", nullptr, glow, {540, 1260, 0}, -10, engine::BlendMode::additive);
  halo->transform().set_local_scale({1, 1.45f, 1});
  halo->color = Color(initial.r, initial.g, initial.b, 0);

  Object* pivot = e.create("Saber Pivot");
  pivot->transform().set_position(kPivot);
  Object* sel = e.create("LightSaberSelector", &pivot->transform());
  auto* selector = sel->add_component<LightSaberSelector>();
  selector->minPadding = kMinPadding;
  selector->maxPadding = kMaxPadding;
  selector->lightOnSpeed = kOnSpeed;
  selector->lightOffSpeed = kOffSpeed;
  selector->unfillRate = 0.1f;
  Saber saber{selector, {}, nullptr};
  for (int i = 0; i < int(sa::designs().size()); ++i) saber.designs.push_back(build_design(e, sel, i, initial));
  selector->lightening = build_lightning(e, pivot);
  selector->dots = build_dots(e, pivot);
  saber.sway = pivot->add_component<SaberSway>();
  saber.sway->selector = selector;
  auto* ambience = pivot->add_component<BladeAmbience>();
  ambience->selector = selector;
  ambience->halo = halo;
  return saber;
}

// --- The UI ---

struct Controls {
  Object* panel;
  Object* popup;
  Object* tutorial;
  std::vector<Object*> buttons;
};

void build_ignition(Engine& e, Object* panel, LightSaberUIManager& uim, LightSaberSelector& selector, Color initial) {
  Object* node = ui::node(e, "Ignition Button", panel);
  ui::place(node, {0.5f, 0}, {0, kIgnitionY}, Vec2(float(kIgnitionSize)));
  auto glow_sprite = painted(e, "saber button glow", [] { return sa::soft_glow(256, 0.9f); });
  engine::UiImage* glow = ui::image(e, "Ignition Glow", node, glow_sprite, initial);
  ui::place(&glow->object(), {0.5f, 0.5f}, {0, 0}, Vec2(kIgnitionSize * 1.75f));
  glow->raycast_target = false;
  glow->object().add_component<ColorEffecterLight>();
  auto up = painted(e, "saber ignition", [] { return sa::ignition_button(kIgnitionSize, false); });
  auto down = painted(e, "saber ignition down", [] { return sa::ignition_button(kIgnitionSize, true); });
  engine::UiImage* face = ui::image(e, "Ignition Face", node, up);
  face->raycast_target = true;
  ui::place(&face->object(), {0.5f, 0.5f}, {0, 0}, Vec2(float(kIgnitionSize)));
  // The power ring round the face: its fill is the blade's power.
  auto ring_sprite = painted(e, "saber power ring", [] { return sa::power_ring(200, 7); });
  engine::UiImage* ring = ui::image(e, "Power Ring", node, ring_sprite, initial);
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
  look->up = up;
  look->down = down;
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
}

ColorPickerLight* build_color_picker(Engine& e, Object* panel, LightSaberUIManager& uim, Controls& out, Color initial) {
  engine::Handle<LightSaberUIManager> h(&uim);
  auto wheel = painted(e, "saber colour button", [] { return sa::color_wheel_button(150); });
  engine::Button* open = ui::button(e, "Color Button", panel, wheel);
  ui::place(&open->object(), {0.5f, 0}, {340, kIgnitionY}, Vec2(150));
  open->on_click.add_listener([h] {
    if (h) h->OnColorPickerPressed();
  });

  Object* popup = ui::node(e, "Color Picker Popup", panel);
  ui::place(popup, {1, 0}, {-130, 1030}, {130, 760});
  auto bezel = painted(e, "saber strip bezel", [] { return sa::strip_bezel(130, 760); });
  engine::UiImage* frame = ui::image(e, "Strip Bezel", popup, bezel);
  ui::stretch(&frame->object());
  auto strip_sprite = painted(e, "saber strip", [] { return sa::rainbow_strip(8, 256); });
  strip_sprite->texture->filter = engine::FilterMode::bilinear;
  engine::UiImage* strip = ui::image(e, "Strip", popup, strip_sprite);
  strip->raycast_target = true;
  ui::place(&strip->object(), {0.5f, 0.5f}, {0, 0}, {float(kStripW), float(kStripH)});
  auto* slider = strip->object().add_component<engine::Slider>();
  slider->direction = engine::SliderDirection::bottom_to_top;
  Object* area = ui::node(e, "Handle Area", &strip->object());
  ui::stretch(area);
  auto knob = painted(e, "saber knob", [] { return sa::knob_ring(96); });
  engine::UiImage* handle = ui::image(e, "Handle", area, knob);
  handle->raycast_target = true;
  auto& hr = engine::RectTransform::of(handle->object());
  hr.set_size_delta({42, 96});
  handle->preserve_aspect = true;
  auto dot = e.service<shell::artwork::ShellArt>().dot();
  engine::UiImage* fill = ui::image(e, "Handle Fill", &handle->object(), dot, initial);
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
  out.popup = popup;
  return picker;
}

void build_design_buttons(Engine& e, Object* panel, LightSaberGameManager& gm, LightSaberSelector& selector,
                          Controls& out) {
  shell::artwork::ShellArt& kit = e.service<shell::artwork::ShellArt>();
  auto card = painted(e, "saber card", [] { return sa::design_card(kCardSize); });
  auto outline = painted(e, "saber card outline", [] { return sa::selected_outline(kCardSize); });
  Object* row = ui::node(e, "Saber Buttons", panel);
  ui::place(row, {0.5f, 0}, {0, kCardRowY}, {float(kCardStep * 6), float(kCardSize)});
  auto* look = row->add_component<DesignButtonsLook>();
  look->selector = &selector;
  engine::Handle<LightSaberGameManager> h(&gm);
  const int n = int(sa::designs().size());
  for (int i = 0; i < n; ++i) {
    engine::Button* b = ui::button(e, "Saber Button " + std::to_string(i), row, card);
    ui::place(&b->object(), {0.5f, 0.5f}, {(float(i) - float(n - 1) * 0.5f) * kCardStep, 0}, Vec2(float(kCardSize)));
    // The lock badge is the first child of every button.
    engine::UiImage* badge = ui::image(e, "Lock Badge", &b->object(), kit.badge_ad());
    ui::place(&badge->object(), {1, 1}, {-30, -30}, Vec2(70));
    badge->raycast_target = false;
    auto hilt =
        painted(e, "saber hilt " + std::to_string(i),
                [i] { return sa::hilt_image(sa::designs()[size_t(i)], kHiltWidth, kHiltHeight); }, 1, {0.5f, 1.0f});
    engine::UiImage* picture = ui::image(e, "Hilt Picture", &b->object(), hilt);
    ui::place(&picture->object(), {0.5f, 0.5f}, {-8, -2}, {44, 118});
    picture->preserve_aspect = true;
    picture->raycast_target = false;
    engine::UiImage* ring = ui::image(e, "Selected", &b->object(), outline);
    ui::stretch(&ring->object());
    ring->raycast_target = false;
    ring->object().set_active(false);
    b->on_click.add_listener([h, i] {
      if (h) h->selectLightSaber(i);
    });
    out.buttons.push_back(&b->object());
    look->buttons.emplace_back(&b->object());
    look->outlines.emplace_back(&ring->object());
  }
}

Object* build_tutorial(Engine& e, Object* panel, LightSaberUIManager& uim) {
  auto card = painted(e, "saber tutorial card", [] { return sa::design_card(440); });
  engine::Button* b = ui::button(e, "Tutorial", panel, card);
  ui::place(&b->object(), {0, 0}, {260, 1250}, {440, 300});
  shell::artwork::ShellArt& kit = e.service<shell::artwork::ShellArt>();
  engine::UiImage* hand = ui::image(e, "Hand", &b->object(), kit.icon(shell::artwork::Glyph::hand, Color(1)));
  ui::place(&hand->object(), {0.5f, 1}, {0, -62}, Vec2(72));
  hand->raycast_target = false;
  const char* lines[] = {"HOLD TO IGNITE", "SHAKE TO SWING"};
  for (int i = 0; i < 2; ++i) {
    engine::Text* t = ui::text(e, "Line", &b->object(), lines[i], 36, Color(1));
    t->use_outlined_look();
    t->outline_width = 2;
    t->raycast_target = false;
    ui::place(&t->object(), {0.5f, 0.5f}, {0, 10 - 56.0f * float(i)}, {420, 56});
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
  build_camera_and_sky(e);
  // The blade's colour before the strip is first read: the strip's bottom pixel.
  const Color initial = painted(e, "saber strip", [] { return sa::rainbow_strip(8, 256); })->texture->get_pixel(0, 0);

  LightSaberAudioManager* audio = build_audio(e);
  Saber saber = build_saber(e, initial);

  Object* acc_obj = e.create("Accelerometer");
  auto* acc = acc_obj->add_component<AcclerometerLight>();
  acc->shakeDetectionThreshold = 2.0f;
  engine::Handle<LightSaberSelector> hs(saber.selector);
  acc->onShakeEvent.add_listener([hs] {
    if (hs) hs->ShakeAction();
  });

  Object* gm_obj = e.create("LightSaberGameManager");
  auto* gm = gm_obj->add_component<LightSaberGameManager>();
  Object* uim_obj = e.create("LightSaberUIManager");
  auto* uim = uim_obj->add_component<LightSaberUIManager>();
  uim->gameManager = gm;

  Object* canvas = ui::canvas(e, "Light Saber Canvas", 0);
  Controls controls{};
  controls.panel = ui::node(e, "LightSaberPanel", canvas);
  ui::stretch(controls.panel);
  build_ignition(e, controls.panel, *uim, *saber.selector, initial);
  ColorPickerLight* picker = build_color_picker(e, controls.panel, *uim, controls, initial);
  saber.selector->colorPicker = picker;
  for (Object* d : saber.designs) d->get_component<BladeTip>()->colorPicker = picker;
  build_design_buttons(e, controls.panel, *gm, *saber.selector, controls);
  controls.tutorial = build_tutorial(e, controls.panel, *uim);

  uim->lightSaberPanel = controls.panel;
  uim->colorPickerPopup = controls.popup;
  uim->lightSaberTutorial = controls.tutorial;
  gm->audioManager = audio;
  gm->uiManager = uim;
  gm->lightSaberAccelerometer = acc;
  gm->lightSaberSelector = saber.selector;
  for (Object* d : saber.designs) gm->lightSabers.emplace_back(d);
  for (Object* b : controls.buttons) gm->sabersBtn.emplace_back(b);
}

void paint_light_saber_thumbnail(engine::Image& img) {
  saber_art::paint_thumbnail(img);
}

shell::CatalogueEntry light_saber_entry() {
  shell::CatalogueEntry entry;
  entry.scene = std::string(kLightSaberScene);
  entry.title = "Light Saber";
  entry.paint_thumbnail = paint_light_saber_thumbnail;
  entry.build_scene = build_light_saber;
  return entry;
}

}  // namespace toys
