/*
 * Builds the overlay canvas that carries the long-lived manager, with the home, settings and next
 * buttons, the settings panel and the loading overlay under it. build_gamemanager creates the
 * canvas and the manager component first, then hangs each piece off that canvas and stores it in
 * the manager's fields. Most click listeners hold an engine handle and test it before the call, so
 * they do nothing once their target is gone. The buttons, the panel and the loading overlay are
 * all left inactive, and nothing here shows them afterwards.
 */
#include "shell/overlay_build.h"

#include "art/sounds.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_system.h"
#include "shell/catalogue_entry.h"
#include "shell/loading.h"
#include "shell/low_memory_handler.h"
#include "shell/main_menu_controller.h"
#include "shell/setting.h"
#include "shell/shell_art.h"
#include "shell/thumbnail_slot.h"
#include "shell/ui_build.h"

namespace shell {

namespace {

using ::art::Candy;
using engine::Color;
using engine::Object;
using engine::Vec2;
const Color ink = ::art::ink::plum;
Color candy(Candy c, float alpha = 1) {
  return ::art::with_alpha(::art::tone(c).base, alpha);
}

// Anchors are fractions of the parent with y growing upwards, so offsets down from a top edge are
// negative: the home button's Vec2(130, -150) lies 130 to the right of and 150 below the top-left
// corner.
const Vec2 top_left(0, 1), top_right(1, 1), centre(0.5f), bottom_centre(0.5f, 0);

// A rounded icon disc with a label to its right and a switch at the row's end.
Setting::SwitchImages switch_row(engine::Engine& e, artwork::ShellArt& kit, Object* panel, const char* label,
                                 artwork::Glyph g, Candy c, float y, std::function<void()> on_press) {
  Object* row = ui::node(e, std::string(label) + " Row", panel);
  ui::place(row, centre, Vec2(0, y), Vec2(760, 150));
  ui::place(&ui::image(e, "Icon", row, kit.round_button(c, g))->object(), Vec2(0, 0.5f), Vec2(70, 0), Vec2(130));
  engine::Text* t = ui::text(e, "Label", row, label, 58, ink, engine::HAlign::left);
  // The extra Vec2 is a pivot at the label's left middle, so the text starts at x = 165 whatever
  // its length and its box ends at 495. The switch takes the last 230 of the 760-wide row, from
  // 530 on.
  ui::place(&t->object(), Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(165, 0), Vec2(330, 100));
  engine::Button* b = ui::button(e, std::string(label) + " Switch", row, nullptr);
  b->object().get_component<engine::UiImage>()->color = Color(1, 1, 1, 0);  // the switch images show the state
  ui::place(&b->object(), Vec2(1, 0.5f), Vec2(-115, 0), Vec2(230, 124));
  b->on_click.add_listener(std::move(on_press));
  engine::UiImage* on = ui::image(e, "On", &b->object(), kit.switch_image(true));
  engine::UiImage* off = ui::image(e, "Off", &b->object(), kit.switch_image(false));
  ui::stretch(&on->object());
  ui::stretch(&off->object());
  // Shows "on" only until Setting::start() sets both images from the stored key.
  off->object().set_active(false);
  // The order is fixed: Setting::show() takes element 0 as the "on" image and element 1 as the
  // "off" image.
  return {engine::Handle<Object>(&on->object()), engine::Handle<Object>(&off->object())};
}

// Lays a dimmer over the whole canvas with a centred card above it. The Setting component sits on
// the outer node, the one that is switched on and off and returned, while the visible controls are
// children of the card.
Object* build_settings_panel(engine::Engine& e, artwork::ShellArt& kit, Object* root) {
  Object* panel_root = ui::node(e, "Setting Panel", root);
  ui::stretch(panel_root);
  engine::UiImage* dim = ui::image(e, "Dim", panel_root, nullptr, ::art::with_alpha(ink, 0.45f));
  ui::stretch(&dim->object());
  dim->raycast_target = true;  // the panel is modal
  engine::UiImage* card = ui::sliced(e, "Panel", panel_root, kit.panel());
  ui::place(&card->object(), centre, Vec2(0, 0), Vec2(900, 1140));
  card->raycast_target = true;
  Object* panel = &card->object();

  engine::Text* title = ui::text(e, "Title", panel, "Settings", 88, ink);
  ui::place(&title->object(), centre, Vec2(0, 430), Vec2(700, 120));

  auto* setting = panel_root->add_component<Setting>();
  engine::Handle<Setting> s(setting);
  // The rows are 150 high and placed 170 apart (230, 60, -110), which leaves a gap of 20 between
  // them. Each listener captures the handle, not the raw pointer, because it may outlive the
  // component.
  setting->music_img = switch_row(e, kit, panel, "Music", artwork::Glyph::music, Candy::violet, 230, [s] {
    if (s) s->MusicFx();
  });
  setting->sound_img = switch_row(e, kit, panel, "Sound", artwork::Glyph::sound, Candy::blue, 60, [s] {
    if (s) s->SoundFx();
  });
  setting->vibration_img = switch_row(e, kit, panel, "Vibration", artwork::Glyph::vibration, Candy::orange, -110, [s] {
    if (s) s->Vibration();
  });

  engine::Button* privacy = ui::button(e, "Privacy Button", panel, kit.pill(Candy::blue));
  // Sliced drawing keeps the pill's round ends in shape while its middle stretches to the button's
  // 600 width.
  privacy->object().get_component<engine::UiImage>()->type = engine::ImageType::sliced;
  ui::place(&privacy->object(), centre, Vec2(0, -320), Vec2(600, 130));
  privacy->on_click.add_listener([s] {
    if (s) s->pp();
  });
  ui::place(&ui::image(e, "Shield", &privacy->object(), kit.icon(artwork::Glyph::privacy, Color(1)))->object(),
            Vec2(0, 0.5f), Vec2(80, 4), Vec2(78));
  engine::Text* pp_label = ui::text(e, "Label", &privacy->object(), "Privacy Policy", 50, Color(1));
  pp_label->use_outlined_look();
  pp_label->outline_width = 2;
  ui::place(&pp_label->object(), centre, Vec2(40, 4), Vec2(440, 100));

  engine::Button* close = ui::button(e, "Close Button", panel, kit.round_button(Candy::pink, artwork::Glyph::close));
  ui::place(&close->object(), top_right, Vec2(-40, -40), Vec2(150));
  // Both singletons are looked up at click time, so the one panel serves the menu and the toys
  // alike. The menu controller is asked first because the manager can be live at the same time;
  // with neither live the click does nothing.
  close->on_click.add_listener([] {
    // The menu's panel pauses nothing; a toy's panel resumes what it paused.
    if (MainMenuController::instance)
      MainMenuController::instance->Setting();
    else if (Gamemanager::instance)
      Gamemanager::instance->Setting();
  });
  panel_root->set_active(false);
  return panel_root;
}

// Builds the full-screen loading overlay and gives its component the two parts it works on: the
// canvas group as fade and the filled bar as progress. The whole overlay is returned inactive.
loading* build_loading(engine::Engine& e, artwork::ShellArt& kit, Object* root) {
  Object* overlay = ui::node(e, "Loading", root);
  ui::stretch(overlay);
  auto* group = overlay->add_component<engine::CanvasGroup>();
  engine::UiImage* bg = ui::image(e, "Background", overlay, kit.background(0));
  ui::stretch(&bg->object());
  bg->raycast_target = true;  // nothing underneath takes a touch while a scene loads

  ui::place(&ui::image(e, "Logo", overlay, kit.logo())->object(), centre, Vec2(0, 230), Vec2(420));
  engine::UiImage* track = ui::image(e, "Spinner Track", overlay, kit.ring(), candy(Candy::violet, 0.18f));
  ui::place(&track->object(), centre, Vec2(0, -210), Vec2(170));
  // The spinner uses the same ring, place and size as the faint track before it, so it reads as a
  // bright arc running along that track.
  engine::UiImage* spinner = ui::image(e, "Spinner", overlay, kit.ring(), candy(Candy::violet));
  ui::place(&spinner->object(), centre, Vec2(0, -210), Vec2(170));
  spinner->type = engine::ImageType::filled;
  spinner->fill_method = engine::FillMethod::radial360;
  // A radial fill of 0.3 shows 0.3 * 360 = 108 degrees of the ring.
  spinner->set_fill_amount(0.3f);
  spinner->object().add_component<LoadingSpinner>();

  engine::Text* label = ui::text(e, "Label", overlay, "Loading...", 64, ink);
  ui::place(&label->object(), centre, Vec2(0, -380), Vec2(600, 100));
  engine::UiImage* bar_track = ui::sliced(e, "Progress Track", overlay, kit.bar(), ::art::with_alpha(ink, 0.12f));
  ui::place(&bar_track->object(), centre, Vec2(0, -480), Vec2(560, 36));
  // The bar is a child stretched over its track, so resizing the track resizes both. A horizontal
  // fill then uncovers part of it without changing its rectangle.
  engine::UiImage* bar = ui::image(e, "Progress", &bar_track->object(), kit.bar(), candy(Candy::violet));
  ui::stretch(&bar->object());
  bar->type = engine::ImageType::filled;
  bar->fill_method = engine::FillMethod::horizontal;

  auto* l = overlay->add_component<loading>();
  l->fade = group;
  l->progress = bar;
  overlay->set_active(false);
  return l;
}

// Besides returning the button's object, this writes the manager's nextlvl_img and adIcons, so the
// manager must exist before the call. The caller stores the returned object as nextlvl_btn.
Object* build_next_button(engine::Engine& e, artwork::ShellArt& kit, Object* root, Gamemanager& gm) {
  engine::Button* next = ui::button(e, "Next Button", root, kit.card());
  next->object().get_component<engine::UiImage>()->type = engine::ImageType::sliced;
  ui::place(&next->object(), top_right, top_right, Vec2(-30, -66), Vec2(280, 330));
  Object* btn = &next->object();
  engine::UiImage* thumb = ui::image(e, "Next Thumbnail", btn, nullptr);
  ui::place(&thumb->object(), centre, Vec2(0, 30), Vec2(float(thumbnail_size)));
  // The rectangle keeps the full thumbnail_size and only the scale shrinks it, so the picture
  // appears at 62 percent of that size inside the 280 by 330 card.
  thumb->object().transform().set_local_scale(engine::Vec3(0.62f, 0.62f, 1));
  thumb->object().add_component<ThumbnailSlot>();  // the next toy's picture, painted when first shown
  gm.nextlvl_img = thumb;
  engine::UiImage* label = ui::sliced(e, "Next Label", btn, kit.pill(Candy::green));
  ui::place(&label->object(), bottom_centre, Vec2(0, 56), Vec2(236, 88));
  engine::Text* t = ui::text(e, "Text", &label->object(), "NEXT", 36, Color(1));
  t->use_outlined_look();
  t->outline_width = 2;
  ui::place(&t->object(), centre, Vec2(-20, 4), Vec2(130, 60));
  ui::place(&ui::image(e, "Arrow", &label->object(), kit.icon(artwork::Glyph::next, Color(1)))->object(), Vec2(1, 0.5f),
            Vec2(-46, 3), Vec2(44));
  engine::UiImage* ad = ui::image(e, "Ad Icon", btn, kit.badge_ad());
  ui::place(&ad->object(), top_left, Vec2(34, -36), Vec2(116));
  // The badge starts hidden; the manager can reach it through adIcons, set just below.
  ad->object().set_active(false);
  gm.adIcons = &ad->object();
  engine::Handle<Gamemanager> h(&gm);
  next->on_click.add_listener([h] {
    if (h) h->sceneChange();
  });
  return btn;
}

}  // namespace

// The manager component is added before the buttons because their listeners capture a handle to it
// and build_next_button fills some of its fields. At the end lvlsp receives one sprite per active
// catalogue entry in catalogue order, so on a fresh manager a position in one matches the same
// position in the other.
Gamemanager* build_gamemanager(engine::Engine& e) {
  if (Gamemanager::instance) return Gamemanager::instance.get();
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  artwork::ShellArt& kit = e.service<artwork::ShellArt>();

  Object* root = ui::canvas(e, "Gamemanager", overlay_sorting_order);
  auto* click = root->add_component<engine::AudioSource>();
  // Being a function-local static, the clip is made on the first build and shared by later builds
  // in the same process.
  static const engine::ClipPtr click_clip = ::art::click_sound({.name = "click"});
  click->set_clip(click_clip);
  // Without this the click could sound as soon as the overlay appears.
  click->set_play_on_awake(false);
  root->add_component<LowMemoryHandler>();
  auto* gm = root->add_component<Gamemanager>();
  gm->click = click;
  engine::Handle<Gamemanager> h(gm);

  engine::Button* home = ui::button(e, "Home Button", root, kit.round_button(Candy::orange, artwork::Glyph::home));
  ui::place(&home->object(), top_left, Vec2(130, -150), Vec2(170));
  home->on_click.add_listener([h] {
    if (h) h->Home();
  });
  engine::Button* setting = ui::button(e, "Setting Button", root, kit.round_button(Candy::blue, artwork::Glyph::gear));
  ui::place(&setting->object(), top_left, Vec2(310, -150), Vec2(170));
  setting->on_click.add_listener([h] {
    if (h) h->Setting();
  });
  gm->home_btn = &home->object();
  gm->setting_btn = &setting->object();
  gm->nextlvl_btn = build_next_button(e, kit, root, *gm);
  for (const auto& o : {gm->home_btn, gm->setting_btn, gm->nextlvl_btn}) o->set_active(false);

  gm->settingPanel = build_settings_panel(e, kit, root);
  gm->_loading = build_loading(e, kit, root);

  // Sprites whose pictures come when the next-toy button first shows them.
  for (const CatalogueEntry& entry : active_catalogue()) gm->lvlsp.push_back(thumbnail_sprite(e, entry));
  return gm;
}

}  // namespace shell
