// The fidget spinners scene: a soft lilac backdrop with a glow, one spinner
// pinned in the middle (six designs, one shown at a time), a speed readout,
// and a row of item cards above the banner strip. The editor-set values of
// the spinners live here.
#include "toys/mechanical/fidget_spinners_scene.h"

#include <algorithm>
#include <cmath>

#include "art/canvas.h"
#include "art/painted_sprites.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "engine/audio/audio_source.h"
#include "engine/haptics/haptics.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "shell/shell_art.h"
#include "shell/switches.h"
#include "shell/ui_build.h"
#include "toys/mechanical/fidget_spinners.h"
#include "toys/mechanical/spinner_art.h"
#include "toys/mechanical/spinner_look.h"

namespace toys {

namespace {

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;

// --- Layout: world units, 100 reference pixels each; the view is 10.8 x 19.2 ---
constexpr float kViewHalfHeight = 9.6f;
constexpr Vec3 kSpinnerAt{0, 0.6f, 0};
constexpr float kSpinnerReach = 3.4f;  // centre to the tip of a lobe
constexpr float kPixelsPerUnit = spinner_art::kReach * float(spinner_art::kBodyPixels) / kSpinnerReach;

// --- Motion: a light rotor on a good bearing. A 5-unit flick (torque 50)
// reaches about 5 turns a second; the spin fades over some 15 seconds.
constexpr float kMass = 0.0055f;
constexpr float kAngularDrag = 0.32f;

// --- Item cards, reference pixels ---
constexpr Vec2 kCardSize{152, 172};
constexpr float kCardStep = 170;
constexpr float kCardRowY = 300;  // centre; the banner strip ends at 170

constexpr art::Backdrop kBackdrop = art::Backdrop::lilac;

Object* sprite_object(Engine& e, std::string name, Object* parent, engine::SpritePtr sprite, int order,
                      Color color = Color(1)) {
  Object* o = e.create(std::move(name), parent ? &parent->transform() : nullptr);
  auto* r = o->add_component<engine::SpriteRenderer>(std::move(sprite));
  r->sorting_order = order;
  r->color = color;
  return o;
}

void build_camera(Engine& e) {
  Object* cam = e.create("Main Camera");
  cam->set_tag("MainCamera");
  cam->transform().set_position({0, 0, -10});
  auto* c = cam->add_component<engine::Camera>();
  c->orthographic = true;
  c->orthographic_size = kViewHalfHeight;
  c->clear_color = art::backdrop(kBackdrop).bottom;
}

void build_backdrop(Engine& e) {
  auto& kit = e.service<art::PaintedSprites>();
  const art::Gradient g = art::backdrop(kBackdrop);
  auto wall = kit.get("spinner backdrop", [g] { return art::Painted{art::gradient_image(8, 256, g)}; });
  // Wide enough for any phone shape.
  Object* back = sprite_object(e, "Backdrop", nullptr, wall, -20);
  back->transform().set_position({0, 0, 5});
  back->transform().set_local_scale({16.0f / 0.08f, 20.0f / 2.56f, 1});
  auto glow = kit.get("spinner glow", [] {
    engine::Image img(256, 256);
    art::fill(img, art::circle(Vec2(128), 127), art::radial(Vec2(128), 127, art::with_alpha(art::ink::white, 0.8f),
                                                            art::with_alpha(art::ink::white, 0)));
    return art::Painted{std::move(img)};
  });
  Object* halo = sprite_object(e, "Glow", nullptr, glow, -19);
  halo->transform().set_position(kSpinnerAt + Vec3(0, 0.1f, 4));
  halo->transform().set_local_scale({3.9f, 3.9f, 1});
}

struct SceneSounds {
  engine::AudioSource* sfx = nullptr;
  std::vector<engine::ClipPtr> clicks, whooshes, taps;
  engine::ClipPtr whirr;
};

SceneSounds build_sounds(Engine& e) {
  SceneSounds s;
  Object* o = e.create("Spinner Sfx");
  s.sfx = o->add_component<engine::AudioSource>();
  s.sfx->set_play_on_awake(false);
  s.clicks = art::variations(art::click_sound, 4, {.seed = 20, .pitch = 0.8f, .volume = 0.7f, .name = "spinner_grab"});
  s.whooshes = art::variations(art::whoosh_sound, 3, {.seed = 30, .pitch = 1.3f, .volume = 0.6f, .name = "spinner_flick"});
  s.taps = art::variations(art::click_sound, 3, {.seed = 40, .pitch = 1.2f, .volume = 0.6f, .name = "spinner_item"});
  s.whirr = art::hum_loop(140, 1.0f, {.seed = 11, .volume = 0.55f, .name = "spinner_whirr"});
  return s;
}

// One spinner: a pinned light body with its whirr, drawn in layers.
Object* build_spinner(Engine& e, int design, const SceneSounds& sounds) {
  const spinner_art::Sprites art = spinner_art::sprites(e, design, kPixelsPerUnit);
  Object* root = e.create("Spinner" + std::to_string(design));
  root->transform().set_position(kSpinnerAt);

  auto* body = root->add_component<engine::Rigidbody2D>();
  body->set_gravity_scale(0);
  body->set_constraints(engine::freeze_position);
  body->set_mass(kMass);
  body->set_angular_drag(kAngularDrag);
  root->add_component<engine::CircleCollider2D>()->set_radius(kSpinnerReach);

  auto* loop = root->add_component<engine::AudioSource>();
  loop->set_clip(sounds.whirr);
  loop->set_loop(true);
  loop->set_volume(0);
  loop->set_play_on_awake(true);

  auto* spinner = root->add_component<MakeSpinner>();
  spinner->rb = body;
  root->add_component<RotateViaMouseXY>();

  Object* visual = e.create("Visual", &root->transform());
  Object* shadow = sprite_object(e, "Shadow", visual, art.shadow, -2);
  Object* face = sprite_object(e, "Body", visual, art.body, 0);
  auto* look = root->add_component<SpinnerLook>();
  for (int i = 0; i < 2; ++i) {
    Object* g = sprite_object(e, "Ghost", visual, art.body, 1);
    g->get_component<engine::SpriteRenderer>()->enabled = false;
    look->ghosts.emplace_back(g->get_component<engine::SpriteRenderer>());
  }
  Object* blur = sprite_object(e, "Blur", visual, art.blur, 2);
  blur->get_component<engine::SpriteRenderer>()->enabled = false;
  Object* cap = sprite_object(e, "Cap", visual, art.cap, 3);

  look->spinner = spinner;
  look->body = body;
  look->visual = visual;
  look->face = face->get_component<engine::SpriteRenderer>();
  look->blur = blur->get_component<engine::SpriteRenderer>();
  look->shadow = shadow->get_component<engine::SpriteRenderer>();
  look->cap = cap->get_component<engine::SpriteRenderer>();
  look->whirr = loop;
  look->sfx = sounds.sfx;
  look->grab_clicks = sounds.clicks;
  look->flick_whooshes = sounds.whooshes;
  root->set_active(design == 0);
  return root;
}

// Rings the card of the spinner on screen.
class SelectedCard : public engine::Behaviour {
 public:
  engine::Handle<SpinnerManager> manager;
  std::vector<engine::Handle<Object>> rings;

 protected:
  void late_update() override {
    const SpinnerManager* m = manager.get();
    if (!m) return;
    const Object* shown = m->shown();
    for (size_t i = 0; i < rings.size() && i < m->Spinners.size(); ++i)
      if (Object* r = rings[i].get()) {
        const bool on = shown && m->Spinners[i].get() == shown;
        if (r->active_self() != on) r->set_active(on);
      }
  }
};

// The spinner's speed in turns a minute, under it; it changes a few times a second.
class SpeedReadout : public engine::Behaviour {
 public:
  engine::Handle<SpinnerManager> manager;
  engine::Handle<engine::Text> label;
  std::vector<engine::Handle<engine::Rigidbody2D>> bodies;  // one per spinner

 protected:
  void late_update() override {
    engine::Text* t = label.get();
    const SpinnerManager* m = manager.get();
    if (!t || !m) return;
    since_ += engine().time().delta_time();
    if (since_ < 0.1f) return;
    since_ = 0;
    const engine::Rigidbody2D* body = nullptr;
    for (size_t i = 0; i < bodies.size() && i < m->Spinners.size(); ++i)
      if (const Object* o = m->Spinners[i].get(); o && o->active_self()) body = bodies[i].get();
    const int rpm = body ? int(std::round(std::abs(body->angular_velocity()) / 6.0f / 10.0f)) * 10 : 0;
    if (rpm == shown_rpm_) return;
    shown_rpm_ = rpm;
    t->text = std::to_string(rpm) + " RPM";
  }

 private:
  int shown_rpm_ = 0;
  float since_ = 0;
};

// The hint fades away once the player has grabbed a spinner.
class HintFade : public engine::Behaviour {
 public:
  engine::Handle<engine::Text> hint;
  std::vector<engine::Handle<MakeSpinner>> spinners;

 protected:
  void late_update() override {
    engine::Text* t = hint.get();
    if (!t) return;
    for (const auto& s : spinners) fading_ = fading_ || (s && s->isDragging);
    if (!fading_) return;
    t->color.a = std::max(0.0f, t->color.a - engine().time().delta_time() / 0.6f);
    if (t->color.a <= 0) t->object().set_active(false);
  }

 private:
  bool fading_ = false;
};

engine::SpritePtr ring_sprite(Engine& e) {
  return e.service<art::PaintedSprites>().get("spinner card ring", [] {
    const int w = int(kCardSize.x) + 16, h = int(kCardSize.y) + 16;
    engine::Image img(w, h);
    const auto box = art::rounded_rect(Vec2(float(w), float(h)) * 0.5f, Vec2(float(w), float(h)) * 0.5f - 5.0f, 30);
    art::outline(img, box, 7, art::tone(art::Candy::violet).base, -3);
    art::outline(img, box, 2, art::with_alpha(art::ink::white, 0.8f), -7.5f);
    return art::Painted{std::move(img)};
  });
}

void build_ui(Engine& e, SpinnerManager& manager, const SceneSounds& sounds) {
  namespace ui = shell::ui;
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  Object* canvas = ui::canvas(e, "Spinner Canvas", 0);
  auto& shell_art = e.service<shell::artwork::ShellArt>();
  auto& kit = e.service<art::PaintedSprites>();
  const Vec2 bottom(0.5f, 0), top(0.5f, 1);

  engine::Text* hint = ui::text(e, "Hint", canvas, "grab it, flick it!", 52, art::ink::slate);
  ui::place(&hint->object(), top, Vec2(0, -470), Vec2(640, 80));
  auto* fade = canvas->add_component<HintFade>();
  fade->hint = hint;
  for (const auto& sp : manager.Spinners)
    fade->spinners.emplace_back(sp ? sp->get_component<MakeSpinner>() : nullptr);

  engine::Text* rpm = ui::text(e, "Speed", canvas, "0 RPM", 64, Color(1));
  rpm->use_outlined_look();
  rpm->outline_width = 3;
  ui::place(&rpm->object(), bottom, Vec2(0, 510), Vec2(520, 96));
  rpm->prepared_glyphs = "0123456789";
  auto* readout = canvas->add_component<SpeedReadout>();
  readout->manager = &manager;
  readout->label = rpm;
  for (const auto& sp : manager.Spinners)
    readout->bodies.emplace_back(sp ? sp->get_component<engine::Rigidbody2D>() : nullptr);

  auto card = kit.get("spinner card", [] { return art::Painted{art::card_image(int(kCardSize.x), int(kCardSize.y), 30)}; });
  auto ring = ring_sprite(e);
  auto* selected = canvas->add_component<SelectedCard>();
  selected->manager = &manager;
  Object* row = ui::node(e, "Item Row", canvas);
  ui::place(row, bottom, Vec2(0, kCardRowY), Vec2(kCardStep * float(spinner_art::kDesignCount), kCardSize.y));
  engine::Handle<SpinnerManager> h_manager(&manager);
  engine::Handle<engine::AudioSource> h_sfx(sounds.sfx);
  for (int i = 0; i < spinner_art::kDesignCount; ++i) {
    engine::Button* b = ui::button(e, "Item" + std::to_string(i), row, card);
    const float x = (float(i) - float(spinner_art::kDesignCount - 1) * 0.5f) * kCardStep;
    ui::place(&b->object(), Vec2(0.5f), Vec2(x, 0), kCardSize);
    // Child 0: the spinner's picture; child 1: the lock badge; child 2: the selection ring.
    engine::UiImage* pic =
        ui::image(e, "Picture", &b->object(), spinner_art::sprites(e, i, kPixelsPerUnit).card_picture);
    ui::place(&pic->object(), Vec2(0.5f), Vec2(0, 4), Vec2(138));
    engine::UiImage* lock = ui::image(e, "Lock", &b->object(), shell_art.badge_ad());
    ui::place(&lock->object(), Vec2(1, 1), Vec2(-22, -24), Vec2(72));
    engine::UiImage* halo = ui::image(e, "Selected", &b->object(), ring);
    ui::place(&halo->object(), Vec2(0.5f), Vec2(0), kCardSize + Vec2(16));
    halo->object().set_active(false);
    selected->rings.emplace_back(&halo->object());
    manager.btns.emplace_back(&b->object());

    std::vector<engine::ClipPtr> taps = sounds.taps;
    b->on_click.add_listener([h_manager, h_sfx, taps, i] {
      SpinnerManager* m = h_manager.get();
      if (!m) return;
      engine::Engine& en = m->engine();
      if (engine::AudioSource* s = h_sfx.get(); s && !taps.empty() && shell::sound_on(en))
        s->play_one_shot(taps[size_t(i) % taps.size()]);
      if (shell::vibration_on(en)) en.service<engine::Haptics>().haptic(engine::HapticKind::selection);
      m->changeSpinners(i);
    });
  }
}

// Two soft arcs round a spinner: the menu picture's sense of motion.
void motion_arcs(engine::Image& img, Vec2 c, float r, float width) {
  for (float start : {20.0f, 200.0f}) {
    const float a0 = start * 3.14159265f / 180.0f, a1 = (start + 70.0f) * 3.14159265f / 180.0f;
    std::vector<Vec2> wedge{c};
    for (int k = 0; k <= 8; ++k) {
      const float a = a0 + (a1 - a0) * float(k) / 8.0f;
      wedge.push_back(c + 2.0f * r * Vec2(std::cos(a), std::sin(a)));
    }
    art::fill(img, art::intersect(art::ring(c, r, width), art::polygon(wedge)), art::with_alpha(art::ink::white, 0.85f));
  }
}

}  // namespace

void build_fidget_spinners(Engine& e) {
  e.service<engine::Physics2D>();
  build_camera(e);
  build_backdrop(e);
  const SceneSounds sounds = build_sounds(e);
  Object* manager_object = e.create("SpinnerManager");
  auto* manager = manager_object->add_component<SpinnerManager>();
  for (int i = 0; i < spinner_art::kDesignCount; ++i) manager->Spinners.emplace_back(build_spinner(e, i, sounds));
  build_ui(e, *manager, sounds);
}

void paint_fidget_spinners_thumbnail(engine::Image& img) {
  const float w = float(img.width), h = float(img.height);
  art::fill_vertical_gradient(img, art::backdrop(kBackdrop));
  art::fill(img, art::circle(Vec2(w * 0.5f, h * 0.52f), w * 0.46f),
            art::radial(Vec2(w * 0.5f, h * 0.52f), w * 0.46f, art::with_alpha(art::ink::white, 0.7f),
                        art::with_alpha(art::ink::white, 0)));
  const Vec2 c(w * 0.5f, h * 0.5f);
  motion_arcs(img, c, w * 0.45f, w * 0.025f);
  spinner_art::paint_whole(img, 0, c.x, c.y, w * 0.84f, true);
}

shell::CatalogueEntry fidget_spinners_entry() {
  shell::CatalogueEntry entry;
  entry.scene = std::string(kFidgetSpinnersScene);
  entry.title = "Fidget Spinners";
  entry.paint_thumbnail = paint_fidget_spinners_thumbnail;
  entry.build_scene = build_fidget_spinners;
  return entry;
}

}  // namespace toys
