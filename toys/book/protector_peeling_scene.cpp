// The protector peeling scene: a warm table top, and on it one product box at
// a time: a printed lid over an open carton, the device lying in its cradle
// with a glossy film on its screen and a pull tab at the film's corner. The
// lid lifts off as the box slides in; once the film is peeled the lid comes
// back down and the box slides away for the next. Each box is a UI tree of
// its own (a canvas at the origin), so its lid, device and film draw in the
// order they lie. The editor-set values of the toy live here.
#include "toys/book/protector_peeling_scene.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/ui/text_prebake.h"
#include "engine/ui/ui.h"
#include "shell/shell_art.h"
#include "shell/ui_build.h"
#include "toys/book/protector_peeling.h"
#include "toys/book/protector_peeling_art.h"
#include "toys/book/protector_peeling_looks.h"
#include "toys/common/backdrop.h"
#include "toys/common/scene_objects.h"

namespace toys {

namespace {

using engine::AnimClip;
using engine::AnimClipPtr;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
namespace ui = shell::ui;
namespace pa = peel_art;

// --- Layout, in reference pixels from the canvas' centre ---
constexpr Vec2 kCartonAt{0, 10};
constexpr float kOffRight = 1250;      // where a box comes in from
constexpr float kOffLeft = -1350;      // where it leaves to
constexpr Vec3 kLidOff{470, 1850, 0};  // the lid set aside, above the view
constexpr float kLidTilt = -14;
constexpr float kBrandSize = 86;
// The hint sits on the film's pulling corner, this far in.
constexpr Vec2 kHintInset{70, 80};
constexpr float kTabReach = 300;  // the square round the film's corner that takes a press
constexpr float kGlintWidth = 220;

// --- The motions, in seconds ---
constexpr float kArrive = 0.55f;    // the box slides in and settles
constexpr float kLidLift = 0.7f;    // the lid starts to rise (its sound)
constexpr float kLidAway = 1.3f;    // and is out of the way
constexpr float kPackWait = 0.35f;  // a moment to see the bare screen
constexpr float kLidDown = 0.85f;   // the lid is back on (its sound)
constexpr float kLeaveFrom = 1.15f, kLeaveBy = 1.6f;

constexpr const char* kOpenState = "Open";

AnimClipPtr open_clip() {
  auto clip = std::make_shared<AnimClip>("Open");
  const Vec3 at(kCartonAt, 0);
  clip->position("Carton", {{0, at + Vec3(kOffRight, 0, 0)}, {kArrive * 0.75f, at + Vec3(-26, 0, 0)}, {kArrive, at}},
                 engine::Interpolation::cubic);
  clip->rotation("Carton", {{0, Vec3(0, 0, -7)}, {kArrive * 0.75f, Vec3(0, 0, 1.5f)}, {kArrive, Vec3(0)}});
  clip->position("Carton/Lid",
                 {{0, Vec3(0)}, {kLidLift, Vec3(0)}, {kLidLift + 0.18f, Vec3(0, 40, 0)}, {kLidAway, kLidOff}});
  clip->scale("Carton/Lid",
              {{0, Vec3(1)}, {kLidLift, Vec3(1)}, {kLidLift + 0.18f, Vec3(1.05f)}, {kLidAway, Vec3(1.1f)}});
  clip->rotation("Carton/Lid", {{0, Vec3(0)}, {kLidLift + 0.18f, Vec3(0)}, {kLidAway, Vec3(0, 0, kLidTilt)}});
  clip->active("Carton/Indicator", {{0, false}, {kLidAway, true}});
  clip->event(kLidLift, "BoxOpenSfx");
  clip->set_length(kLidAway + 0.1f);  // the last keys are written before the box holds open
  return clip;
}

AnimClipPtr back_clip() {
  auto clip = std::make_shared<AnimClip>("Back");
  const Vec3 at(kCartonAt, 0);
  clip->active("Carton/Indicator", {{0, false}});
  clip->position("Carton/Lid",
                 {{0, kLidOff}, {kPackWait, kLidOff}, {kLidDown - 0.1f, Vec3(0, 30, 0)}, {kLidDown, Vec3(0)}});
  clip->scale("Carton/Lid",
              {{0, Vec3(1.1f)}, {kPackWait, Vec3(1.1f)}, {kLidDown - 0.1f, Vec3(1.04f)}, {kLidDown, Vec3(1)}});
  clip->rotation("Carton/Lid",
                 {{0, Vec3(0, 0, kLidTilt)}, {kPackWait, Vec3(0, 0, kLidTilt)}, {kLidDown - 0.1f, Vec3(0)}});
  clip->scale(
      "Carton",
      {{0, Vec3(1)}, {kLidDown, Vec3(1)}, {kLidDown + 0.07f, Vec3(1.03f, 0.97f, 1)}, {kLidDown + 0.2f, Vec3(1)}});
  clip->position(
      "Carton",
      {{0, at}, {kLeaveFrom, at}, {kLeaveFrom + 0.1f, at + Vec3(30, 0, 0)}, {kLeaveBy, at + Vec3(kOffLeft, 0, 0)}});
  clip->rotation("Carton", {{0, Vec3(0)}, {kLeaveFrom + 0.1f, Vec3(0)}, {kLeaveBy, Vec3(0, 0, 9)}});
  clip->event(kLidDown, "BoxCloseSfx");
  clip->event(kLeaveBy, "DestroyTheOwn");
  clip->set_length(kLeaveBy + 0.05f);
  return clip;
}

// Arrives and opens; holds open until "Back"; packs and leaves.
engine::AnimatorControllerPtr box_controller() {
  auto ctl = std::make_shared<engine::AnimatorController>();
  ctl->add_trigger("Back");
  ctl->add_state(kOpenState, open_clip());
  ctl->add_state("Opened", nullptr);
  ctl->add_state("Back", back_clip());
  ctl->add_transition(kOpenState, "Opened").with_exit_time(1);
  ctl->add_transition("Opened", "Back").when("Back", engine::AnimCondition::Mode::if_true);
  return ctl;
}

// The hint on the film's corner: a hand and a curved arrow that nudge the way to pull.
AnimClipPtr hint_clip() {
  auto clip = std::make_shared<AnimClip>("Nudge");
  clip->loop = true;
  clip->position("Hand", {{0, Vec3(0)}, {0.5f, Vec3(-46, 40, 0)}, {0.8f, Vec3(-46, 40, 0)}, {1.2f, Vec3(0)}},
                 engine::Interpolation::cubic);
  clip->scale("Arrow", {{0, Vec3(0.92f)}, {0.5f, Vec3(1.06f)}, {1.2f, Vec3(0.92f)}}, engine::Interpolation::cubic);
  return clip;
}

Object* build_indicator(Engine& e, Object* carton, Vec2 corner) {
  Object* hint = ui::node(e, "Indicator", carton);
  ui::place(hint, Vec2(0.5f), corner, Vec2(10));
  engine::UiImage* arrow = ui::image(e, "Arrow", hint, pa::hint_arrow_sprite(e));
  ui::place(&arrow->object(), Vec2(0.5f), Vec2(1, 0), Vec2(-20, -10), Vec2(190));
  auto& shell_art = e.service<shell::artwork::ShellArt>();
  engine::UiImage* hand = ui::image(e, "Hand", hint, shell_art.icon(shell::artwork::Glyph::hand, art::ink::white));
  ui::place(&hand->object(), Vec2(0.5f), Vec2(0.3f, 0.9f), Vec2(20, -40), Vec2(150));
  auto ctl = std::make_shared<engine::AnimatorController>();
  ctl->add_state("Nudge", hint_clip());
  hint->add_component<engine::Animator>(ctl);
  return hint;
}

// An image under `parent` with a rect of `size`, its pivot standing at `at` (from the parent's centre).
engine::UiImage* film_image(Engine& e, std::string name, Object* parent, engine::SpritePtr sprite, Vec2 pivot, Vec2 at,
                            Vec2 size) {
  engine::UiImage* img = ui::image(e, std::move(name), parent, std::move(sprite));
  ui::place(&img->object(), Vec2(0.5f), pivot, at, size);
  return img;
}

engine::UiImage* film_mask(Engine& e, std::string name, Object* panel) {
  engine::UiImage* m = film_image(e, std::move(name), panel, nullptr, Vec2(0.5f), Vec2(0), Vec2(10));
  m->object().add_component<engine::Mask>()->show_mask_graphic = false;
  return m;
}

struct FilmParts {
  ProtectorFilm* book = nullptr;
  engine::UiImage* flying = nullptr;  // the film on its way off, once peeled
};

// The film over the device's screen, peeled like a page from its bottom-right
// corner: a book whose panel is two films wide with its spine on the film's
// left edge. Its pages are the film's face and its underside; under them is nothing.
FilmParts build_film(Engine& e, Object* device, const pa::BoxDesign& d, const pa::BoxSprites& art) {
  const Vec2 page = pa::film_size(d);
  const Vec2 bottom(0, -page.y * 0.5f);  // the spine's foot
  Object* panel = ui::node(e, "Film", device);
  ui::place(panel, Vec2(0.5f), Vec2(-page.x * 0.5f, d.screen_y), Vec2(2 * page.x, page.y));
  // Nothing of the curl (its shadow least of all) shows past the book's two pages.
  panel->add_component<engine::UiImage>()->raycast_target = false;
  panel->add_component<engine::Mask>()->show_mask_graphic = false;

  auto* book = panel->add_component<ProtectorFilm>();
  book->BookPanel = &engine::RectTransform::of(*panel);
  book->background = pa::clear_sprite(e);
  book->parent = book->background;
  book->bookPages = {art.film, art.film_back};
  book->NextPageClip = film_mask(e, "NextPageClip", panel);
  book->RightNext = film_image(e, "RightNext", panel, art.film, Vec2(0), bottom, page);
  book->ClippingPlane = film_mask(e, "ClippingPlane", panel);
  book->Left = film_image(e, "Left", panel, art.film, Vec2(0), bottom, page);
  book->Right = film_image(e, "Right", panel, art.film_back, Vec2(0), bottom, page);
  book->Shadow = film_image(e, "Shadow", panel, pa::fold_shadow_sprite(e), Vec2(1, 0.5f), Vec2(0), Vec2(10));
  book->Shadow->object().set_active(false);

  // The crackle of the adhesive, looping silently until a corner is held.
  auto* loop = e.create("Peel Loop", &panel->transform())->add_component<engine::AudioSource>();
  loop->set_clip(pa::clips().peeling);
  loop->set_loop(true);
  loop->set_volume(0);
  loop->set_play_on_awake(true);
  book->audiosouyrce = loop;
  book->peel = pa::clips().peel;

  // Outside the book's mask, so that it can fly off.
  FilmParts parts{book, film_image(e, "Flying Film", device, art.film_back, Vec2(0), Vec2(0), page)};
  parts.flying->object().set_active(false);
  return parts;
}

// A glint that runs across the bare screen once the film is off, kept to the screen.
engine::UiImage* build_glint(Engine& e, Object* device, const pa::BoxDesign& d) {
  Object* screen = ui::node(e, "Screen Glint", device);
  ui::place(screen, Vec2(0.5f), Vec2(0, d.screen_y), d.screen_size);
  screen->add_component<engine::RectMask2D>();
  engine::UiImage* glint =
      film_image(e, "Glint", screen, pa::glint_sprite(e), Vec2(0.5f), Vec2(-d.screen_size.x * 0.5f - kGlintWidth, 0),
                 Vec2(kGlintWidth, d.screen_size.y * 1.5f));
  glint->transform().set_local_euler_angles({0, 0, -18});
  glint->object().set_active(false);
  return glint;
}

Object* build_box(Engine& e, int index, const engine::AnimatorControllerPtr& motions) {
  const pa::BoxDesign& d = pa::designs()[size_t(index)];
  const pa::BoxSprites art = pa::box_sprites(e, index);
  Object* root = e.create_template("Box " + d.name);
  // A canvas of its own: the box draws in front of the table and behind the overlay.
  auto* canvas = root->add_component<engine::Canvas>();
  canvas->render_mode = engine::CanvasRenderMode::screen_overlay;
  auto* scaler = root->add_component<engine::CanvasScaler>();
  scaler->reference_resolution = Vec2(1080, 1920);
  scaler->set_match_width_or_height(0);
  root->add_component<engine::TextPrebake>();

  Object* carton = ui::node(e, "Carton", root);
  ui::place(carton, Vec2(0.5f), kCartonAt, d.carton_size);
  engine::UiImage* open = ui::image(e, "Open Carton", carton, art.carton);
  ui::place(&open->object(), Vec2(0.5f), Vec2(0), d.carton_size + Vec2(2 * pa::kCartonPad));
  engine::UiImage* device = ui::image(e, "Device", carton, art.device);
  ui::place(&device->object(), Vec2(0.5f), Vec2(0), d.device_size);
  engine::UiImage* glint = build_glint(e, &device->object(), d);
  const FilmParts film = build_film(e, &device->object(), d, art);
  // The pull tab takes the press, a little past the film's corner too.
  const Vec2 film_half = pa::film_size(d) * 0.5f;
  const Vec2 corner(film_half.x, d.screen_y - film_half.y);
  engine::UiImage* tab = ui::image(e, "Pull Tab", &device->object(), nullptr, engine::Color(1, 1, 1, 0));
  ui::place(&tab->object(), Vec2(0.5f), corner + Vec2(-kTabReach * 0.3f, kTabReach * 0.3f), Vec2(kTabReach));
  tab->raycast_target = true;
  tab->object().add_component<FilmTab>()->film = film.book;
  film.book->indicator = build_indicator(e, carton, corner + Vec2(-kHintInset.x, kHintInset.y));

  // The lid over all of it: it takes the touches until it is lifted away.
  engine::UiImage* lid = ui::image(e, "Lid", carton, art.lid);
  ui::place(&lid->object(), Vec2(0.5f), Vec2(0), d.carton_size + Vec2(2 * pa::kLidPad));
  lid->raycast_target = true;
  engine::Text* brand = ui::text(e, "Brand", &lid->object(), d.brand, kBrandSize, art::ink::white);
  ui::place(&brand->object(), Vec2(0.5f, 0), Vec2(0, pa::kLidPad + d.carton_size.y * 0.13f),
            Vec2(d.carton_size.x, 120));
  brand->bold = true;
  brand->use_outlined_look();
  brand->raycast_target = false;

  auto* audio = root->add_component<engine::AudioSource>();
  audio->set_play_on_awake(false);
  auto* box = root->add_component<Box>();
  box->audiosource = audio;
  box->boxOpenClip = pa::clips().open;
  box->boxCloseClip = pa::clips().close;
  box->film = film.book;
  auto* flight = root->add_component<FilmFlight>();
  flight->film = film.book;
  flight->flyingFilm = film.flying;
  flight->glint = glint;
  flight->glintTravel = d.screen_size.x + 2 * kGlintWidth;
  root->add_component<engine::Animator>(motions);
  return root;
}

// The lids' lettering, made ready with the scene so that no box waits for its glyphs.
void prepare_lettering(Engine& e) {
  Object* canvas = ui::canvas(e, "Lettering", -1);
  for (const pa::BoxDesign& d : pa::designs()) {
    engine::Text* t = ui::text(e, "Brand " + d.name, canvas, d.brand, kBrandSize, art::ink::white);
    t->bold = true;
    t->use_outlined_look();
    t->object().set_active(false);
  }
}

}  // namespace

void build_protector_peeling(Engine& e) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  engine::Camera* camera = scene::orthographic_camera(e, 960, engine::rgb(0xFFE2C8), {540, 960, -10});
  scene::screen_backdrop(e, *camera, pa::backdrop_sprite(e), 0, -20, /*keep_aspect*/ false);
  prepare_lettering(e);

  auto* controller = e.create("PeelTheProtector")->add_component<PeelTheProtector>();
  const engine::AnimatorControllerPtr motions = box_controller();
  for (int i = 0; i < int(pa::designs().size()); ++i) controller->Box.emplace_back(build_box(e, i, motions));
}

shell::CatalogueEntry protector_peeling_entry() {
  return {.scene = std::string(kProtectorPeelingScene),
          .title = "Protector Peeling",
          .paint_thumbnail = pa::paint_thumbnail,
          .build_scene = build_protector_peeling};
}

}  // namespace toys
