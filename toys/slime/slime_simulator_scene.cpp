// The slime simulator scene: a sheet of glossy slime filling the screen, a
// strip of slime cards along the bottom, a main screen of four choices, the
// four-step creator with its round preview window, the picture mode and the
// ambient sounds. The editor-set values of the toy live here.
#include "toys/slime/slime_simulator_scene.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui.h"
#include "kit/loop_voice.h"
#include "shell/shell_art.h"
#include "shell/ui_build.h"
#include "toys/common/scene_objects.h"
#include "toys/slime/slime_simulator.h"
#include "toys/slime/slime_simulator_art.h"
#include "toys/slime/vector_grid.h"

namespace toys {

namespace {

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
using engine::Vec3;
namespace ui = shell::ui;
namespace sa = slime_sim_art;
using shell::artwork::Glyph;

// --- The sheet: 16 rows of points one unit apart, seen whole by the camera. ---
constexpr int kGridHeight = 16;
constexpr float kGridScale = 1.0f;
// At this distance a 41 degree angle spans 2 * 18 * tan(20.5 degrees), about 13.5 units, so
// changing either constant changes how much of the sheet is in view.
constexpr float kCameraDistance = 18.0f;
constexpr float kFieldOfView = 41.0f;
// A finger reaches points within sqrt(radius) units; the force is the simulator's.
constexpr float kForceRadius = 1.3f;
// With kForceRadius at 1.3 the reach is about 1.14 units, a little over one grid spacing, so this
// force lands on just the few points around the finger.
constexpr float kImplosiveForce = 0.35f;

// --- The UI, in the 1080 x 1920 reference, origin at the bottom left. ---
constexpr float kStripY = 250;            // the card strip's centre
// The tray's height is worked out from this too, so the strip grows with its cards.
constexpr float kCardScale = 1.55f;       // the strip's 100-unit cards, shown larger
// The round hole itself belongs to window_sprite's picture, which is not given this value. Moving
// one without the other would part the drawn window from the centre the simulator is told about.
constexpr Vec2 kWindowCentre{540, 1230};  // the creator's preview window
constexpr float kMenuButton = 330;
const Color kInk = engine::rgb(0x5B3F7A);
const Color kPink = engine::rgb(0xFF5A9A);

// --- Small builders ---

engine::Button* pill(Engine& e, const std::string& name, Object* parent, const std::string& label, Color c, Vec2 anchor,
                     Vec2 at, Vec2 size, std::function<void()> click) {
  engine::Button* b = ui::button(e, name, parent, sa::pill_sprite(e, c));
  // Slicing stretches the middle of the picture only, so the ends keep their shape at every size
  // the callers ask for.
  b->object().get_component<engine::UiImage>()->type = engine::ImageType::sliced;
  ui::place(&b->object(), anchor, at, size);
  // The font follows the height: a pill 130 tall gets text of 46.8. A long label needs a wider
  // pill, as the width plays no part.
  engine::Text* t = ui::text(e, "Label", &b->object(), label, size.y * 0.36f, Color(1));
  // The label covers nearly the whole pill, so it stays out of hit testing and the press lands on
  // the button's own image.
  t->raycast_target = false;
  t->use_outlined_look();
  ui::stretch(&t->object(), glm::vec4(10, 8, 10, 0));
  b->on_click.add_listener(std::move(click));
  return b;
}

// Makes a square button from the shell's shared art; the one size serves as both width and height.
engine::Button* round(Engine& e, const std::string& name, Object* parent, art::Candy c, Glyph g, Vec2 anchor, Vec2 at,
                      float size, std::function<void()> click) {
  engine::Button* b = ui::button(e, name, parent, e.service<shell::artwork::ShellArt>().round_button(c, g));
  ui::place(&b->object(), anchor, at, Vec2(size));
  b->on_click.add_listener(std::move(click));
  return b;
}

engine::Text* label(Engine& e, const std::string& name, Object* parent, const std::string& s, float size, Color c,
                    Vec2 anchor, Vec2 at, Vec2 box) {
  engine::Text* t = ui::text(e, name, parent, s, size, c);
  t->raycast_target = false;
  ui::place(&t->object(), anchor, at, box);
  return t;
}

// A full-screen panel under the canvas, hidden until its state shows it.
Object* screen_panel(Engine& e, const std::string& name, Object* canvas) {
  Object* p = ui::node(e, name, canvas);
  ui::stretch(p);
  p->set_active(false);
  return p;
}

// A centred dialog card with a message and its buttons, over a dim veil that catches touches.
Object* dialog(Engine& e, const std::string& name, Object* parent, const std::string& message, float height = 520) {
  Object* d = ui::node(e, name, parent);
  ui::stretch(d);
  auto* veil = d->add_component<engine::UiImage>();
  veil->color = Color(0.2f, 0.1f, 0.3f, 0.45f);
  veil->raycast_target = true;
  // The veil is a component of the dialog itself, which makes this card the dialog's child 0, and
  // the message below is the card's child 0. The creator and picture builders find them by those
  // positions, so anything added here must come after them.
  engine::UiImage* card = ui::sliced(e, "Card", d, sa::panel_sprite(e));
  ui::place(&card->object(), Vec2(0.5f), Vec2(0, 0), Vec2(820, height));
  label(e, "Message", &card->object(), message, 56, kInk, Vec2(0.5f, 1), Vec2(0, -120), Vec2(720, 100));
  d->set_active(false);
  return d;
}

// --- The sheet and its camera ---

VectorGrid* build_sheet(Engine& e) {
  engine::Camera* cam = scene::perspective_camera(e, {.field_of_view = kFieldOfView, .near_clip = 1, .far_clip = 60},
                                                  engine::rgb(0xF3E6FF));
  // The sheet lies at z = 0, 18 units away and well inside the clip range of 1 to 60. The camera
  // stands on the -z side, the side the decoration quads face.
  cam->transform().set_position(Vec3(0, 0, -kCameraDistance));

  Object* o = e.create("VectorGrid");
  // Points stand from -W/2 to W/2 - 1 spacings: half a spacing over centres the sheet.
  o->transform().set_position(Vec3(kGridScale * 0.5f, kGridScale * 0.5f, 0));
  o->add_component<engine::MeshFilter>();
  // The sheet gets its own copy of the material, so changes made to it while playing do not reach
  // the one in the registry. The lookup is dereferenced at once, so provide_assets must have run
  // before.
  auto* r = o->add_component<engine::MeshRenderer>(std::make_shared<engine::Material>(*ResMgr::GetMaterial("food")));
  auto* grid = o->add_component<VectorGrid>();
  grid->m_GridHeight = kGridHeight;
  grid->m_GridScale = kGridScale;
  grid->m_RenderMode = 1;
  grid->m_CalculateNormals = true;
  grid->m_Subdivide = 3;
  grid->m_VelocityDamping = 0.05f;
  grid->m_ThickLineSpawnColor = grid->m_ThinLineSpawnColor = Color(1);
  grid->m_DepthShade = 0.4f;
  // The quads are made at 0.6 against a point spacing of 1.
  grid->m_EffectMesh = std::make_shared<engine::MeshData>(sa::decoration_quad(0.6f));
  grid->m_meshRenderer = r;
  return grid;
}

// --- The main screen: four choices ---

void build_main_panel(Engine& e, Object* panel, UIMain& m) {
  auto* veil = panel->add_component<engine::UiImage>();
  veil->color = Color(1, 0.96f, 1, 0.55f);
  // Touches that miss the four buttons land on this veil and not on what lies behind it on the
  // canvas.
  veil->raycast_target = true;
  engine::Text* title =
      label(e, "Title", panel, "SLIME SIMULATOR", 92, Color(1), Vec2(0.5f, 1), Vec2(0, -500), Vec2(1000, 130));
  title->use_outlined_look();
  title->outline_width = 4;
  // The listeners hold this handle and test it before each call, so a press does nothing once the
  // handle is empty.
  const engine::Handle<UIMain> h(&m);
  // The names, the handlers and the picture numbers of menu_icon share one index, so a reordering
  // must be made in all three. "Picture" leads to onClickASMR.
  const char* names[] = {"Simulator", "Create", "Picture", "Sounds"};
  void (UIMain::*const clicks[])() = {&UIMain::onClickSimulator, &UIMain::onClickCreator, &UIMain::onClickASMR,
                                      &UIMain::onClickSound};
  for (int i = 0; i < 4; ++i) {
    // Fills two rows of two: index 0 stands at (-210, 200) and index 3 at (210, -220). Centres are
    // 420 apart both ways, which leaves 90 between buttons of 330, enough for the label's 80 below
    // each.
    const Vec2 at(i % 2 == 0 ? -210.0f : 210.0f, i < 2 ? 200.0f : -220.0f);
    engine::Button* b = ui::button(e, std::string(names[i]) + " Button", panel, sa::menu_icon(e, i));
    ui::place(&b->object(), Vec2(0.5f), at, Vec2(kMenuButton));
    engine::Text* t =
        label(e, "Label", &b->object(), names[i], 58, Color(1), Vec2(0.5f, 0), Vec2(0, -40), Vec2(400, 80));
    t->use_outlined_look();
    t->outline_width = 3;
    // The member pointer is copied into the listener because the clicks array is gone when this
    // function returns.
    b->on_click.add_listener([h, op = clicks[i]] {
      if (h) (h.get()->*op)();
    });
  }
}

// --- The simulator: the card strip ---

// The card template "Cell": a face, and on the face the slime's picture, its
// decoration icon and the lock badge (the face's child 2).
Object* build_cell_template(Engine& e) {
  Object* cell = e.create_template("Cell");
  auto& rt = engine::RectTransform::of(*cell);
  rt.set_size_delta(Vec2(100, 100));
  cell->add_component<engine::Button>();  // pressed through its face
  Object* face = ui::node(e, "Face", cell);
  // A face of 92 in a cell of 100 leaves a margin of 4 on each side, so cards set edge to edge
  // still show a gap.
  ui::place(face, Vec2(0.5f), Vec2(0), Vec2(92));
  engine::UiImage* slot = face->add_component<engine::UiImage>();
  slot->sprite = sa::slot_sprite(e);
  slot->raycast_target = true;
  // The thumb and the decoration icon start without a sprite, since the template stands for no
  // particular slime.
  engine::UiImage* thumb = ui::image(e, "Thumb", face, nullptr);
  ui::place(&thumb->object(), Vec2(0.5f), Vec2(0, 2), Vec2(74));
  thumb->raycast_target = false;
  engine::UiImage* fx = ui::image(e, "Effect Icon", face, nullptr);
  ui::place(&fx->object(), Vec2(1, 0), Vec2(-18, 18), Vec2(30));
  fx->raycast_target = false;
  // Made third so that it becomes child 2 of the face. A new part of the card has to be added
  // after it, or the lock's index shifts.
  engine::UiImage* lock = ui::image(e, "Lock", face, sa::lock_sprite(e));
  ui::place(&lock->object(), Vec2(1, 1), Vec2(-16, -16), Vec2(38));
  lock->raycast_target = false;
  cell->add_component<Cell>();
  return cell;
}

// Builds the strip's frame but no cards: UISimulator is handed the cell template and the content
// node that cards go into.
UISimulator* build_simulator_panel(Engine& e, Object* panel, UIMain& m) {
  auto* sim = panel->add_component<UISimulator>();
  sim->m_main = &m;
  sim->m_cellTemplate = build_cell_template(e);

  engine::UiImage* tray = ui::sliced(e, "Strip", panel, sa::strip_sprite(e));
  // The height is 100 * 1.55 + 60 = 215. The view inside is inset by 30 above and below, which
  // leaves 155, exactly one enlarged card.
  ui::place(&tray->object(), Vec2(0.5f, 0), Vec2(0, kStripY), Vec2(1040, 100 * kCardScale + 60));
  tray->raycast_target = true;
  Object* view = ui::node(e, "Strip View", &tray->object());
  ui::stretch(view, glm::vec4(24, 30, 24, 30));
  // Clips the cards to the tray as the content slides past its ends.
  view->add_component<engine::RectMask2D>();
  auto* hit = view->add_component<engine::UiImage>();
  // Fully transparent, so it shows nothing, yet a drag that starts between two cards still has a
  // graphic under it.
  hit->color = Color(1, 1, 1, 0);
  auto* scroll = view->add_component<engine::ScrollRect>();
  scroll->vertical = false;
  scroll->movement_type = engine::MovementType::elastic;
  Object* content = ui::node(e, "Content", view);
  auto& cr = engine::RectTransform::of(*content);
  // Anchor and pivot both sit at the left middle, so the content starts at the view's left edge
  // and extends to the right, and the scaling below also works outward from that edge.
  cr.set_anchors(Vec2(0, 0.5f), Vec2(0, 0.5f));
  cr.set_pivot(Vec2(0, 0.5f));
  cr.set_anchored_position(Vec2(0, 0));
  // Scaling the content and not the cells lets cards be laid out in their plain 100-unit size
  // while showing at 155. Offsets inside the content are therefore in unscaled units.
  content->transform().set_local_scale(Vec3(kCardScale, kCardScale, 1));
  scroll->content = &cr;
  sim->m_transContent = &cr;

  const engine::Handle<UISimulator> h(sim);
  // At kStripY + 180 = 430 with a size of 110, the button's lower edge is at 375, clear of the
  // tray's top at 357.5.
  round(e, "Back", panel, art::Candy::violet, Glyph::home, Vec2(0, 0), Vec2(90, kStripY + 180), 110, [h] {
    if (h) h->onClickBack();
  });
  // The mute toggle: its mark shows while the squelch is muted.
  engine::Button* mute =
      round(e, "Mute", panel, art::Candy::blue, Glyph::sound, Vec2(1, 0), Vec2(-90, kStripY + 180), 110, [] {});
  // The round button's own click is empty; this toggle on the same object does the work. The cross
  // is its graphic, so "on" means muted.
  auto* tog = mute->object().add_component<engine::Toggle>();
  engine::UiImage* cross =
      ui::image(e, "Muted", &mute->object(), e.service<shell::artwork::ShellArt>().icon(Glyph::close, kPink));
  ui::place(&cross->object(), Vec2(0.5f), Vec2(30, -30), Vec2(50));
  cross->raycast_target = false;
  tog->graphic = cross;
  // The starting state is set without a notification and before the listener is added, so building
  // the panel does not run onSwitchSound.
  tog->set_is_on_without_notify(false);
  sim->m_togSound = tog;
  // The new value is not passed on; the handler has the toggle itself through m_togSound.
  tog->on_value_changed.add_listener([h](bool) {
    if (h) h->onSwitchSound();
  });
  return sim;
}

// --- The creator ---

UICreate* build_creator_panel(Engine& e, Object* panel, UIMain& m) {
  auto* c = panel->add_component<UICreate>();
  c->m_main = &m;
  const engine::Handle<UICreate> h(c);
  engine::UiImage* veil = ui::image(e, "Window", panel, sa::window_sprite(e));
  ui::stretch(&veil->object());
  // Unlike the veils of the main and sound panels, this one lets touches through, so the slime in
  // the preview window can still be pressed.
  veil->raycast_target = false;

  c->m_txtTitle = label(e, "Title", panel, "Condition", 70, kInk, Vec2(0.5f, 0), Vec2(0, 745), Vec2(900, 90));
  c->m_txtContent =
      label(e, "Content", panel, "", 38, engine::rgb(0x8A6FA8), Vec2(0.5f, 0), Vec2(0, 682), Vec2(980, 60));
  round(e, "Close", panel, art::Candy::pink, Glyph::close, Vec2(1, 1), Vec2(-90, -470), 110, [h] {
    if (h) h->onClickClose();
  });

  // The four step tabs.
  const char* tabs[] = {"Condition", "Color", "Decoration", "Sound"};
  const Color tab_colours[] = {engine::rgb(0x4CD97B), engine::rgb(0xFF5A7A), engine::rgb(0xFFB340),
                               engine::rgb(0x38B6FF)};
  // Pointers to the controller's own handles let the loop fill four separate members. The order
  // matches the tab names, and the index is what onClickTab receives: 0 condition, 1 color, 2
  // decoration, 3 sound.
  engine::Handle<engine::Button>* tab_buttons[] = {&c->m_btnMaterial, &c->m_btnColor, &c->m_btnEffect, &c->m_btnSound};
  for (int i = 0; i < 4; ++i)
    *tab_buttons[i] = pill(e, std::string(tabs[i]) + " Tab", panel, tabs[i], tab_colours[i], Vec2(0.5f, 0),
                           Vec2(-390.0f + 260.0f * float(i), 600), Vec2(250, 96), [h, i] {
                             if (h) h->onClickTab(i);
                           });

  // The step panels, each a row of choices on a card.
  auto step_panel = [&](const std::string& name) {
    // All four step cards are placed on the same spot and none is hidden here. The m_scroll
    // members give UICreate each card, so that it can show the one for the current step.
    engine::UiImage* card = ui::sliced(e, name, panel, sa::panel_sprite(e));
    ui::place(&card->object(), Vec2(0.5f, 0), Vec2(0, 405), Vec2(1040, 270));
    card->raycast_target = true;
    return &card->object();
  };
  // Centres n choices in a row. With n = 8 the step is 940 / 8 = 117.5, the centres run from
  // -411.25 to 411.25 and each button is about 96 wide; with n = 6 the step is about 157. The cap
  // of 180 keeps short rows from spreading out. The tint colours the sprite, and white leaves it
  // as painted.
  auto choice = [&](Object* parent, const std::string& name, engine::SpritePtr sprite, Color tint, int i, int n,
                    std::function<void()> click) {
    engine::Button* b = ui::button(e, name, parent, std::move(sprite));
    b->object().get_component<engine::UiImage>()->color = tint;
    const float step = std::min(180.0f, 940.0f / float(n));
    ui::place(&b->object(), Vec2(0.5f), Vec2((float(i) - float(n - 1) * 0.5f) * step, 0), Vec2(step * 0.82f));
    b->on_click.add_listener(std::move(click));
    return engine::Handle<Object>(&b->object());
  };
  Object* mat = step_panel("Condition Step");
  for (int i = 0; i < 3; ++i)
    c->m_thumbMaterial.push_back(
        choice(mat, "Condition " + std::to_string(i), sa::condition_sprite(e, i), Color(1), i, 3, [h, i] {
          if (h) h->onClickMat(i);
        }));
  const char* conditions[] = {"Loose", "Thick", "Putty"};
  for (int i = 0; i < 3; ++i)
    label(e, "Condition Name", mat, conditions[i], 34, kInk, Vec2(0.5f, 0), Vec2(-313.0f + 313.0f * float(i), 44),
          Vec2(260, 44));
  Object* col = step_panel("Color Step");
  // "No Color" takes position 0 and sends -1, so an entry's position in m_thumbColor is one more
  // than the colour number it sends: colour 0 is at position 1. The decorations follow the same
  // rule.
  c->m_thumbColor.push_back(choice(col, "No Color", sa::none_sprite(e), Color(1), 0, 8, [h] {
    if (h) h->onClickColor(-1);
  }));
  // Seven colours plus "No Color" make the row of 8. The loop reads m_color directly, so the 7
  // must not exceed that table's length, and both numbers change together.
  for (int i = 0; i < 7; ++i)
    c->m_thumbColor.push_back(choice(col, "Color " + std::to_string(i), sa::swatch_sprite(e),
                                     Global::color_of(UICreate::m_color[size_t(i)], Color(1)), i + 1, 8, [h, i] {
                                       if (h) h->onClickColor(i);
                                     }));
  Object* fx = step_panel("Decoration Step");
  c->m_thumbEffect.push_back(choice(fx, "No Decoration", sa::none_sprite(e), Color(1), 0, 6, [h] {
    if (h) h->onClickEffect(-1);
  }));
  // The row length 6 is kEffectCount plus the "none" entry, written out by hand, so a new
  // decoration needs both changed. The icons come from the registry under the names provide_assets
  // gave them.
  for (int i = 0; i < sa::kEffectCount; ++i)
    c->m_thumbEffect.push_back(choice(fx, "Decoration " + std::to_string(i),
                                      ResMgr::GetSprite("img_eff" + std::to_string(i)), Color(1), i + 1, 6, [h, i] {
                                        if (h) h->onClickEffect(i);
                                      }));
  Object* snd = step_panel("Sound Step");
  // Uses the same arrow as "Next Sound"; the scale of -1 in x at the end of the chain mirrors it
  // to point left.
  round(e, "Previous Sound", snd, art::Candy::violet, Glyph::next, Vec2(0, 0.5f), Vec2(90, 0), 110,
        [h] {
          if (h) h->onClickPre();
        })
      ->object()
      .transform()
      .set_local_scale(Vec3(-1, 1, 1));
  round(e, "Next Sound", snd, art::Candy::violet, Glyph::next, Vec2(1, 0.5f), Vec2(-90, 0), 110, [h] {
    if (h) h->onClickNext();
  });
  c->m_curText = label(e, "Current Sound", snd, "", 60, kInk, Vec2(0.5f), Vec2(0, 20), Vec2(520, 80));
  c->m_preText =
      label(e, "Previous Name", snd, "", 32, engine::rgb(0xA08CC0), Vec2(0.5f), Vec2(-230, -70), Vec2(300, 50));
  c->m_nextText = label(e, "Next Name", snd, "", 32, engine::rgb(0xA08CC0), Vec2(0.5f), Vec2(230, -70), Vec2(300, 50));
  c->m_scrollMaterial = mat;
  c->m_scrollColor = col;
  c->m_scrollEffect = fx;
  c->m_scrollSound = snd;
  // The button marked "Back" is wired to onClickRefresh.
  pill(e, "Back Step", panel, "Back", engine::rgb(0xB9A6D9), Vec2(0.5f, 0), Vec2(-250, 220), Vec2(380, 116), [h] {
    if (h) h->onClickRefresh();
  });
  pill(e, "Continue", panel, "Next", kPink, Vec2(0.5f, 0), Vec2(250, 220), Vec2(380, 116), [h] {
    if (h) h->onClickContinue();
  });

  Object* quit = dialog(e, "Quit Dialog", panel, "Leave the creator?");
  // The buttons are parented to the card and not to the full-screen dialog, so their bottom anchor
  // means the card's lower edge.
  Object* quit_card = quit->transform().child(0) ? &quit->transform().child(0)->object() : quit;
  pill(e, "Quit", quit_card, "Leave", engine::rgb(0xB9A6D9), Vec2(0.5f, 0), Vec2(-190, 120), Vec2(330, 130), [h] {
    if (h) h->onClickDlgQuit();
  });
  pill(e, "Cancel", quit_card, "Stay", kPink, Vec2(0.5f, 0), Vec2(190, 120), Vec2(330, 130), [h] {
    if (h) h->onClickDlgCancel();
  });
  Object* done = dialog(e, "Complete Dialog", panel, "Your slime is ready!");
  Object* done_card = &done->transform().child(0)->object();
  // The message's box ends 170 below the card's top and this one, 60 tall and centred at 210,
  // begins at 180, so the two lines stay apart.
  label(e, "Hint", done_card, "It goes first in the strip.", 38, engine::rgb(0x8A6FA8), Vec2(0.5f, 1), Vec2(0, -210),
        Vec2(720, 60));
  pill(e, "Save Slime", done_card, "Save", engine::rgb(0x4CD97B), Vec2(0.5f, 0), Vec2(0, 120), Vec2(420, 130), [h] {
    if (h) h->onClickComplete();
  });
  c->m_dlgQuit = quit;
  c->m_dlgComplete = done;
  return c;
}

// --- Picture mode ---

UIASMR* build_picture_panel(Engine& e, Object* panel, UIMain& m) {
  auto* a = panel->add_component<UIASMR>();
  a->m_main = &m;
  const engine::Handle<UIASMR> h(a);
  // The controls hang under one node so they can be hidden together. The dialog is made under the
  // panel instead, so hiding m_objRoot does not hide it.
  Object* root = ui::node(e, "Picture Controls", panel);
  ui::stretch(root);
  a->m_objRoot = root;
  engine::Text* hint =
      label(e, "Hint", root, "Rub to reveal the picture", 48, Color(1), Vec2(0.5f, 1), Vec2(0, -420), Vec2(1000, 80));
  hint->use_outlined_look();
  engine::UiImage* tray = ui::sliced(e, "Pictures", root, sa::strip_sprite(e));
  // Set 120 left of centre to make room for the snap button: on the 1080 reference the tray covers
  // 70 to 770 and the button 845 to 1015.
  ui::place(&tray->object(), Vec2(0.5f, 0), Vec2(-120, kStripY), Vec2(700, 220));
  tray->raycast_target = true;
  for (int i = 0; i < sa::kPictureCount; ++i) {
    engine::Button* b = ui::button(e, "Picture " + std::to_string(i), &tray->object(), sa::picture_sprite(e, i));
    ui::place(&b->object(), Vec2(0.5f), Vec2(-210.0f + 210.0f * float(i), 0), Vec2(100, 160));
    b->on_click.add_listener([h, i] {
      if (h) h->onClickImage(i);
    });
    // The ring is a child of its thumbnail and reaches 20 past it at the sides and 18 at top and
    // bottom. Rings are stored in picture order, so m_thumbSel[i] belongs to the button that sends
    // i.
    engine::UiImage* sel = ui::image(e, "Selected", &b->object(), sa::ring_sprite(e));
    ui::place(&sel->object(), Vec2(0.5f), Vec2(0), Vec2(140, 196));
    sel->raycast_target = false;
    a->m_thumbSel.emplace_back(&sel->object());
  }
  round(e, "Save Picture", root, art::Candy::green, Glyph::play, Vec2(1, 0), Vec2(-150, kStripY), 170, [h] {
    if (h) h->onClickSave();
  });
  label(e, "Save Label", root, "Snap", 40, kInk, Vec2(1, 0), Vec2(-150, kStripY - 120), Vec2(200, 60));
  round(e, "Close", root, art::Candy::pink, Glyph::close, Vec2(1, 1), Vec2(-90, -470), 110, [h] {
    if (h) h->onClickClose();
  });

  Object* done = dialog(e, "Picture Dialog", panel, "", 900);
  Object* card = &done->transform().child(0)->object();
  // The dialog is built with an empty message; its text is picked out here, as the card's first
  // child, so UIASMR can fill it in later.
  a->m_txtComplete = card->transform().child(0)->object().get_component<engine::Text>();
  engine::UiImage* shot = ui::image(e, "Picture", card, nullptr);
  // A quarter of the 1080 x 1920 reference, so a full-screen picture keeps its proportions. In the
  // card of 900 it runs from 200 below the centre to 280 above, ending just where the message's
  // box begins.
  ui::place(&shot->object(), Vec2(0.5f), Vec2(0, 40), Vec2(270, 480));
  shot->raycast_target = false;
  a->m_image = shot;
  pill(e, "OK", card, "OK", engine::rgb(0x4CD97B), Vec2(0.5f, 0), Vec2(0, 110), Vec2(360, 120), [h] {
    if (h) h->onClickComplete();
  });
  a->m_dlgComplete = done;
  return a;
}

// --- Ambient sounds ---

UISound* build_sound_panel(Engine& e, Object* panel, UIMain& m) {
  auto* s = panel->add_component<UISound>();
  s->m_main = &m;
  auto* src = panel->add_component<engine::AudioSource>();
  // Opening the panel stays silent; a loop has to be chosen first.
  src->set_play_on_awake(false);
  src->set_volume(0.7f);
  kit::LoopVoice::guard(*src);
  s->m_audioSource = src;
  // The registry calls the third loop "waves" while the member is m_audioWave. All four names must
  // match what provide_assets registered.
  s->m_audioRain = ResMgr::GetAudio("rain");
  s->m_audioForest = ResMgr::GetAudio("forest");
  s->m_audioWave = ResMgr::GetAudio("waves");
  s->m_audioFire = ResMgr::GetAudio("fire");
  auto* veil = panel->add_component<engine::UiImage>();
  veil->color = Color(0.95f, 0.93f, 1, 0.6f);
  veil->raycast_target = true;
  const engine::Handle<UISound> h(s);
  engine::Text* title =
      label(e, "Title", panel, "RELAXING SOUNDS", 76, Color(1), Vec2(0.5f, 1), Vec2(0, -610), Vec2(1000, 120));
  title->use_outlined_look();
  // Names, colours and handlers are matched by position, so the three arrays must keep the same
  // order.
  const char* names[] = {"Rain", "Forest", "Waves", "Fire"};
  const Color colours[] = {engine::rgb(0x38B6FF), engine::rgb(0x4CD97B), engine::rgb(0x5EC8E0), engine::rgb(0xFFB340)};
  void (UISound::*const clicks[])() = {&UISound::onPlayRain, &UISound::onPlayForest, &UISound::onPlayWave,
                                       &UISound::onPlayFire};
  // Centres run 180, -20, -220 and -420; pills 160 tall leave 40 between them.
  for (int i = 0; i < 4; ++i)
    pill(e, std::string(names[i]) + " Sound", panel, names[i], colours[i], Vec2(0.5f),
         Vec2(0, 180.0f - 200.0f * float(i)), Vec2(620, 160), [h, op = clicks[i]] {
           if (h) (h.get()->*op)();
         });
  round(e, "Close", panel, art::Candy::pink, Glyph::close, Vec2(1, 1), Vec2(-90, -470), 110, [h] {
    if (h) h->onClickClose();
  });
  return s;
}

}  // namespace

// Builds in order of need: assets, UI services, the sheet, the controller that drives it, then the
// panels, whose builders take that controller. The panels are handed to UIMain only after all are
// built, and each starts hidden.
void build_slime_simulator(Engine& e) {
  // Must come first, since everything below looks up materials, sprites and sounds by name.
  sa::provide_assets();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  VectorGrid* grid = build_sheet(e);

  // The simulator's controller and its squelch.
  Object* main_obj = e.create("UIMain");
  auto* squelch = main_obj->add_component<engine::AudioSource>();
  squelch->set_play_on_awake(false);
  // The squelch is one continuous loop that does not start by itself; UIMain holds the source to
  // control it.
  squelch->set_loop(true);
  squelch->set_volume(0.8f);
  kit::LoopVoice::guard(*squelch);
  // A second source on a child object keeps other sounds apart from the squelch's loop and volume.
  auto* fx = e.create("Effects", &main_obj->transform())->add_component<engine::AudioSource>();
  fx->set_play_on_awake(false);
  auto* m = main_obj->add_component<UIMain>();
  m->m_VectorGrid = grid;
  m->m_audio = squelch;
  m->m_fx = fx;
  m->m_pickClip = ResMgr::GetAudio("squish");
  m->m_ForceRadius = kForceRadius;
  m->m_ImplosiveForce = kImplosiveForce;
  // Converts the window's height from the 1920-unit reference to a 1329-unit scale: 1230 * 1329 /
  // 1920 is about 851.4.
  m->m_localCenterY = kWindowCentre.y * 1329.0f / 1920.0f;
  // Grid and controller now point at each other, so neither can be replaced without updating the
  // other.
  grid->uimain = m;

  Object* canvas = ui::canvas(e, "Slime Canvas", 0);
  Object* main_panel = screen_panel(e, "Main Panel", canvas);
  build_main_panel(e, main_panel, *m);
  Object* sim_panel = screen_panel(e, "Simulator Panel", canvas);
  build_simulator_panel(e, sim_panel, *m);
  Object* create_panel = screen_panel(e, "Create Panel", canvas);
  build_creator_panel(e, create_panel, *m);
  Object* picture_panel = screen_panel(e, "Picture Panel", canvas);
  build_picture_panel(e, picture_panel, *m);
  Object* sound_panel = screen_panel(e, "Sound Panel", canvas);
  build_sound_panel(e, sound_panel, *m);
  Object* rate = screen_panel(e, "Rate Panel", canvas);
  m->m_uiMain = main_panel;
  m->m_uiSimulator = sim_panel;
  m->m_uiCreate = create_panel;
  m->m_uiASMR = picture_panel;
  m->m_uiSound = sound_panel;
  m->m_uiRate = rate;

  // Every surface painted now, so no card's first press waits for its picture.
  for (int i = 0; i < sa::kSlimeCount; ++i) (void)ResMgr::GetTexture(std::to_string(i));
  for (int i = 0; i < sa::kEffectCount; ++i) (void)ResMgr::GetTexture("effect" + std::to_string(i));
  // The results are dropped here as with the textures; asking once is enough to have the creator's
  // sounds ready before a step plays one.
  for (const char* clip : UICreate::m_audios) (void)ResMgr::GetAudio(clip);

  // Created last, when the controller has its sheet, sounds and panels.
  e.create("UISplash")->add_component<UISplash>();
}

shell::CatalogueEntry slime_simulator_entry() {
  // The thumbnail painter and the scene builder are stored as functions, so making this entry
  // neither paints nor builds anything.
  return {.scene = std::string(kSlimeSimulatorScene),
          .title = "Slime Simulator",
          .paint_thumbnail = slime_sim_art::paint_thumbnail,
          .build_scene = build_slime_simulator};
}

}  // namespace toys
