// The fidget spinners scene: a soft lilac backdrop with a glow, one spinner
// pinned in the middle (six designs, one shown at a time), a speed readout,
// a hint, and a row of item cards above the banner strip. The editor-set
// values of the spinners live here.
#include "toys/mechanical/fidget_spinners_scene.h"

#include <algorithm>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/haptics/haptics.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/ui.h"
#include "kit/loop_voice.h"
#include "shell/switches.h"
#include "shell/ui_build.h"
#include "toys/common/backdrop.h"
#include "toys/common/counter_text.h"
#include "toys/common/hint.h"
#include "toys/common/item_row.h"
#include "toys/common/scene_objects.h"
#include "toys/mechanical/fidget_spinners.h"
#include "toys/mechanical/fidget_spinners_art.h"
#include "toys/mechanical/fidget_spinners_looks.h"

namespace toys {

namespace {

namespace ui = shell::ui;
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

// --- UI, reference pixels: the cards sit above the banner strip, which ends at 170 ---
constexpr scene::ItemRowLayout kCards{
    .y = 300, .card = {152, 172}, .step = 170, .face_inset = scene::card_image_inset(152, 152)};

engine::Camera& build_camera(Engine& e) {
  return *scene::orthographic_camera(e, kViewHalfHeight, art::backdrop(spinner_art::kBackdrop).bottom);
}

void build_room(Engine& e, engine::Camera& camera) {
  scene::screen_backdrop(e, camera, spinner_art::backdrop(e), 5, -20, /*keep_aspect=*/false);
  engine::SpriteRenderer* glow =
      scene::sprite_object(e, "Glow", nullptr, spinner_art::glow(e), kSpinnerAt + Vec3(0, 0.1f, 4), {.order = -19});
  glow->transform().set_local_scale({3.9f, 3.9f, 1});
}

// One spinner: a pinned light body with its whirr, drawn in layers.
Object* build_spinner(Engine& e, int design, const spinner_art::Sounds& sounds, engine::AudioSource* sfx) {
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
  kit::LoopVoice::guard(*loop);

  auto* spinner = root->add_component<MakeSpinner>();
  spinner->rb = body;
  root->add_component<RotateViaMouseXY>();

  // Back to front: shadow, body, its ghosts, the blur disc, the cap.
  Object* visual = e.create("Visual", &root->transform());
  auto layer = [&](const char* name, engine::SpritePtr sprite, int order) {
    return scene::sprite_object(e, name, visual, std::move(sprite), Vec3(0), {.order = order});
  };
  auto* look = root->add_component<SpinnerLook>();
  look->shadow = layer("Shadow", art.shadow, -2);
  look->face = layer("Body", art.body, 0);
  for (int i = 0; i < 2; ++i) {
    engine::SpriteRenderer* ghost = layer("Ghost", art.body, 1);
    ghost->enabled = false;
    look->ghosts.emplace_back(ghost);
  }
  look->blur = layer("Blur", art.blur, 2);
  look->blur->enabled = false;
  look->cap = layer("Cap", art.cap, 3);

  look->spinner = spinner;
  look->body = body;
  look->visual = visual;
  look->whirr = loop;
  look->sfx = sfx;
  look->grab_clicks = sounds.grab_clicks;
  look->flick_whooshes = sounds.flick_whooshes;
  root->set_active(design == 0);
  return root;
}

void build_ui(Engine& e, SpinnerManager& manager, const spinner_art::Sounds& sounds, engine::AudioSource* sfx) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  Object* canvas = ui::canvas(e, "Spinner Canvas", 0);

  scene::HintSpec hint;
  hint.text = "grab it, flick it!";
  hint.size = 52;
  hint.anchor = {0.5f, 1};
  hint.at = {0, -470};
  hint.box = {640, 80};
  std::vector<engine::Handle<MakeSpinner>> spinners;
  for (const auto& s : manager.Spinners) spinners.emplace_back(s ? s->get_component<MakeSpinner>() : nullptr);
  scene::build_fading_hint(e, canvas, hint, [spinners] {
    return std::ranges::any_of(spinners, [](const auto& s) { return s && s->isDragging; });
  });

  // The readout stands on the cards.
  engine::Text* rpm = scene::counter_text(e, canvas, "Speed", "0 RPM", Vec2(0.5f, 0), Vec2(0, 510), Vec2(520, 96),
                                          {.size = 64, .outline_width = 3});
  auto* readout = canvas->add_component<SpeedReadout>();
  readout->manager = &manager;
  readout->label = rpm;
  for (const auto& s : manager.Spinners)
    readout->bodies.emplace_back(s ? s->get_component<engine::Rigidbody2D>() : nullptr);

  const engine::SpritePtr face = spinner_art::card_face(e, kCards.card);
  const engine::Handle<SpinnerManager> h_manager(&manager);
  const engine::Handle<engine::AudioSource> h_sfx(sfx);
  scene::ItemRowSpec cards;
  cards.prefix = "Fidgets";
  cards.count = int(manager.Spinners.size());
  cards.layout = kCards;
  cards.card = [&](int i) -> scene::ItemCard {
    return {.face = face,
            .picture = spinner_art::sprites(e, i, kPixelsPerUnit).card_picture,
            .picture_size = Vec2(138),
            .picture_offset = {0, 4}};
  };
  cards.on_pick = [h_manager, h_sfx, taps = sounds.card_taps](int i) {
    SpinnerManager* m = h_manager.get();
    if (!m) return;
    Engine& en = m->engine();
    if (engine::AudioSource* s = h_sfx.get(); s && !taps.empty() && shell::sound_on(en))
      s->play_one_shot(taps[size_t(i) % taps.size()]);
    if (shell::vibration_on(en)) en.service<engine::Haptics>().haptic(engine::HapticKind::selection);
    m->changeSpinners(i);
  };
  cards.current = [h_manager] { return h_manager ? h_manager->shown_index() : -1; };
  for (Object* b : scene::build_item_row(e, canvas, cards).buttons) manager.btns.emplace_back(b);
}

}  // namespace

void build_fidget_spinners(Engine& e) {
  e.service<engine::Physics2D>();
  engine::Camera& camera = build_camera(e);
  build_room(e, camera);

  const spinner_art::Sounds sounds = spinner_art::sounds();
  auto* sfx = e.create("Spinner Sfx")->add_component<engine::AudioSource>();
  sfx->set_play_on_awake(false);

  auto* manager = e.create("SpinnerManager")->add_component<SpinnerManager>();
  for (int i = 0; i < spinner_art::kDesignCount; ++i) manager->Spinners.emplace_back(build_spinner(e, i, sounds, sfx));
  build_ui(e, *manager, sounds, sfx);
}

shell::CatalogueEntry fidget_spinners_entry() {
  return {.scene = std::string(kFidgetSpinnersScene),
          .title = "Fidget Spinners",
          .paint_thumbnail = spinner_art::paint_thumbnail,
          .build_scene = build_fidget_spinners};
}

}  // namespace toys
