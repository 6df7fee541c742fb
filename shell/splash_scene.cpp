/*
 * Builds the splash in code as a tree of UI objects, from the background up to a hidden warning
 * panel. The bubbles, logo and dots are driven by tweens that start at once, while the shine is an
 * animator clip that SplashDestroy switches on later. A Splash component added at the end decides
 * between the menu and the warning panel. The thumbnails the menu will need first are prepared in
 * the meantime.
 */
#include "shell/splash_scene.h"

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "engine/ui/mask.h"
#include "engine/ui/ui_system.h"
#include "shell/catalogue_entry.h"
#include "shell/shell_art.h"
#include "shell/splash.h"
#include "shell/ui_build.h"

namespace shell {

namespace {

using ::art::Candy;
using engine::Color;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
const Color ink = ::art::ink::plum;
Color candy(Candy c, float alpha = 1) {
  return ::art::with_alpha(::art::tone(c).base, alpha);
}

// The anchor for everything placed here, so positions are offsets from the parent's middle: the
// logo at y 180 sits above it, the subtitle at y -370 below.
const Vec2 centre(0.5f);
// Two screens of the menu's grid.
constexpr size_t splash_prepared_thumbnails = 12;

// A shine that sweeps across the logo once, then goes.
engine::AnimatorControllerPtr shine_controller() {
  auto clip = std::make_shared<engine::AnimClip>("shine");
  // Starts at x -420, exactly where build_splash places the shine, so switching the animator on
  // causes no jump. It covers 840 units in 0.9 s.
  clip->position("", {{0.0f, Vec3(-420, 0, 0)}, {0.9f, Vec3(420, 0, 0)}});
  // Called by name on the shine's object, where SplashDestroy exposes it and destroys the object.
  clip->end_operation = "AnimationEnded";
  auto ctl = std::make_shared<engine::AnimatorController>();
  ctl->add_state("Sweep", clip);
  return ctl;
}

// Builds the whole panel but returns it inactive; Splash shows it by activating the returned root.
// The splash reference is needed only for the Exit button.
Object* build_warning_panel(engine::Engine& e, artwork::ShellArt& kit, Object* canvas, Splash& splash) {
  Object* panel_root = ui::node(e, "Warning Panel", canvas);
  ui::stretch(panel_root);
  engine::UiImage* dim = ui::image(e, "Dim", panel_root, nullptr, ::art::with_alpha(ink, 0.5f));
  ui::stretch(&dim->object());
  // ui::image turns raycasts off. The dim takes them back so that presses beside the card stop
  // here instead of reaching what lies beneath.
  dim->raycast_target = true;
  engine::UiImage* card = ui::sliced(e, "Panel", panel_root, kit.panel());
  ui::place(&card->object(), centre, Vec2(0), Vec2(880, 900));
  Object* panel = &card->object();
  ui::place(&ui::image(e, "Warning Icon", panel, kit.icon(artwork::Glyph::warning, candy(Candy::orange)))->object(),
            centre, Vec2(0, 240), Vec2(220));
  engine::Text* title = ui::text(e, "Title", panel, "Not enough memory", 60, ink);
  ui::place(&title->object(), centre, Vec2(0, 80), Vec2(780, 90));
  engine::Text* body = ui::text(e, "Message", panel, "This device does not have enough memory to run Fidget Box.", 44,
                                ::art::with_alpha(ink, 0.8f));
  // ui::text makes single-line texts; this message has to break to fit its 700-unit width.
  body->wrap = true;
  ui::place(&body->object(), centre, Vec2(0, -65), Vec2(700, 170));
  engine::Button* exit = ui::button(e, "Exit Button", panel, kit.pill(Candy::pink));
  // ui::button leaves the image type at its default; slicing keeps the pill's ends in shape at 420
  // x 130.
  exit->object().get_component<engine::UiImage>()->type = engine::ImageType::sliced;
  ui::place(&exit->object(), centre, Vec2(0, -260), Vec2(420, 130));
  engine::Text* label = ui::text(e, "Label", &exit->object(), "Exit", 56, Color(1));
  label->use_outlined_look();
  label->outline_width = 2;
  // The insets run left, bottom, right, top: 6 units at the bottom raise the label's middle by 3.
  ui::stretch(&label->object(), glm::vec4(0, 6, 0, 0));
  // The listener keeps a handle, not the reference, and tests it at each press, so a press after
  // the Splash is gone does nothing.
  engine::Handle<Splash> s(&splash);
  exit->on_click.add_listener([s] {
    if (s) s->ExitTheGame();
  });
  panel_root->set_active(false);
  return panel_root;
}

}  // namespace

void build_splash(engine::Engine& e) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  artwork::ShellArt& kit = e.service<artwork::ShellArt>();
  auto& tweens = e.service<engine::Tweens>();

  Object* cam = e.create("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<engine::Camera>()->clear_color = artwork::theme(0).background.bottom;

  Object* canvas = ui::canvas(e, "Splash Canvas", 0);
  engine::UiImage* bg = ui::image(e, "Background", canvas, kit.background(0));
  ui::stretch(&bg->object());
  // Soft bubbles drifting behind the logo.
  const Vec2 spots[] = {{-380, 640}, {360, 520}, {-300, -560}, {420, -700}, {-60, 820}};
  const Candy tints[] = {Candy::pink, Candy::blue, Candy::yellow, Candy::green, Candy::violet};
  // The count must match both arrays above; a new bubble needs a spot, a tint and a higher limit.
  for (size_t i = 0; i < 5; ++i) {
    engine::UiImage* b = ui::image(e, "Bubble", canvas, kit.dot(), candy(tints[i], 0.35f));
    // The sizes repeat in threes: 120, 160, 200, then 120 and 160 again.
    ui::place(&b->object(), centre, spots[i], Vec2(120.0f + 40.0f * float(i % 3)));
    // Each bubble rises 40 units and returns without end. One way takes 2.0 s for the first and
    // 3.2 s for the last, so they drift out of step.
    tweens.local_move_y(&b->object(), spots[i].y + 40, 2.0f + 0.3f * float(i))
        .set_loops(-1, engine::LoopType::yoyo)
        .set_ease(engine::Ease::InOutSine);
  }

  engine::UiImage* logo = ui::image(e, "Logo", canvas, kit.logo());
  ui::place(&logo->object(), centre, Vec2(0, 180), Vec2(600));
  // The logo grows from a fifth of its size, and OutBack carries it slightly past full size before
  // it settles. The mask and shine are its children and scale along.
  logo->object().transform().set_local_scale(Vec3(0.2f));
  tweens.scale(&logo->object(), 1.0f, 0.6f).set_ease(engine::Ease::OutBack);
  // The shine is clipped to the logo's body (not its shadow).
  engine::UiImage* body = ui::image(e, "Logo Body", &logo->object(), kit.logo_mask());
  ui::stretch(&body->object());
  // The mask only clips its children; its own picture stays undrawn because the logo below already
  // shows that shape.
  body->object().add_component<engine::Mask>()->show_mask_graphic = false;

  engine::UiImage* shine = ui::image(e, "Shine", &body->object(), kit.shine());
  ui::place(&shine->object(), centre, Vec2(-420, 0), Vec2(160, 760));
  shine->object().transform().set_local_euler_angles(Vec3(0, 0, -24));
  auto* anim = shine->object().add_component<engine::Animator>(shine_controller());
  // Off until SplashDestroy enables it after its 0.7 s delay, by which time the logo's 0.6 s
  // entrance is over.
  anim->set_enabled(false);
  shine->object().add_component<SplashDestroy>()->animator = anim;

  engine::Text* title = ui::text(e, "Title", canvas, "Fidget Box", 130, Color(1));
  title->use_outlined_look();
  title->outline_color = Color(0.33f, 0.22f, 0.62f, 0.9f);
  title->outline_width = 7;
  title->shadow_offset = Vec2(0, -9);
  title->shadow_softness = 8;
  ui::place(&title->object(), centre, Vec2(0, -250), Vec2(1000, 180));
  engine::Text* sub =
      ui::text(e, "Subtitle", canvas, "squish  \xC2\xB7  pop  \xC2\xB7  relax", 52, Color(0.33f, 0.22f, 0.62f, 0.85f));
  ui::place(&sub->object(), centre, Vec2(0, -370), Vec2(900, 80));

  // Three dots that breathe while the menu is on its way.
  for (int i = 0; i < 3; ++i) {
    engine::UiImage* dot = ui::image(e, "Dot", canvas, kit.dot(), candy(Candy::violet));
    // The dots stand at x -60, 0 and 60.
    ui::place(&dot->object(), centre, Vec2(-60.0f + 60.0f * float(i), -620), Vec2(34));
    // The delays of 0, 0.15 and 0.3 s make the swelling travel from left to right.
    tweens.scale(&dot->object(), 1.5f, 0.45f)
        .set_delay(0.15f * float(i))
        .set_loops(-1, engine::LoopType::yoyo)
        .set_ease(engine::Ease::InOutSine);
  }

  // The menu's first screens of thumbnails are painted (or read back) on the
  // paint workers while the splash holds.
  prepare_thumbnails(e, splash_prepared_thumbnails);

  Object* holder = e.create("Splash");
  // The Splash has to exist before its panel, since the Exit listener points to it; warningPanel
  // is therefore filled in afterwards.
  auto* splash = holder->add_component<Splash>();
  splash->warningPanel = build_warning_panel(e, kit, canvas, *splash);
}

}  // namespace shell
