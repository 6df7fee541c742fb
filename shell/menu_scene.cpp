/*
 * Builds the menu scene in code: camera, canvas, background, scrolling grid, header, scroll hint
 * and one tile template per catalogue entry. build_main_menu() creates the MainMenuController and
 * passes it to the helpers, which store in it the objects they make. The grid is left with empty
 * cells; the controller's Init() later copies the templates into them. Init() finds rows, cells
 * and badges by child position, so the order in which children are created here is part of the
 * contract between the two.
 */
#include "shell/menu_scene.h"

#include <cmath>

#include "art/sounds.h"
#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/ui/mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "shell/each_scene.h"
#include "shell/main_menu_controller.h"
#include "shell/overlay_build.h"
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

constexpr float header_height = 330;
// A tile is 550 high, so this leaves 40 between rows.
constexpr float row_height = 590;
// Distance of a tile's centre from the row's centre. Two tiles 480 wide then have a gap of 2 * 262
// - 480 = 44, and their outer edges lie at 262 + 240 = 502, inside the row's half width of 540.
constexpr float cell_offset = 262;
constexpr Vec2 tile_size(480, 550);

const Vec2 centre(0.5f), top_left(0, 1), top_right(1, 1), top_centre(0.5f, 1);

Object* badge_text(engine::Engine& e, Object* parent, const char* s, float size) {
  engine::Text* t = ui::text(e, "Text", parent, s, size, Color(1));
  t->use_outlined_look();
  t->outline_width = 2.5f;
  ui::stretch(&t->object());
  return &t->object();
}

// A badge in the tile's left (cell 0) or right (cell 1) top corner.
Object* corner(engine::Engine& e, Object* tile, const std::string& name, engine::SpritePtr sprite, bool sliced,
               bool left, Vec2 inset, Vec2 size, float tilt) {
  engine::UiImage* img =
      sliced ? ui::sliced(e, name, tile, std::move(sprite)) : ui::image(e, name, tile, std::move(sprite));
  // The inset runs inward from the chosen corner, so x changes sign on the right and y is negative
  // on both sides. An inset of (90, 30) becomes (90, -30) on the left and (-90, -30) on the right;
  // the tilt is mirrored as well.
  ui::place(&img->object(), left ? top_left : top_right, Vec2(left ? inset.x : -inset.x, -inset.y), size);
  img->object().transform().set_local_euler_angles(engine::Vec3(0, 0, left ? tilt : -tilt));
  // Badges start hidden, and the menu's Init() switches on those that apply to the tile.
  img->object().set_active(false);
  return &img->object();
}

engine::AnimatorControllerPtr scroll_hint_controller() {
  auto clip = std::make_shared<engine::AnimClip>("scroll hint");
  std::vector<std::pair<float, engine::Vec3>> moves;
  for (int i = 0; i < 3; ++i) {
    // The strokes start at 0.3, 1.2 and 2.1 seconds and last 0.6 each, which leaves 0.3 seconds
    // between the top of one stroke and the start of the next. The last ends at 2.7.
    const float t0 = 0.3f + float(i) * 0.9f;
    moves.push_back({t0, engine::Vec3(0, -60, 0)});
    moves.push_back({t0 + 0.6f, engine::Vec3(0, 180, 0)});
  }
  clip->position("Hand", moves);
  // The hand goes away at 2.95, after the last stroke and before the event at 3.0 that stops the
  // animator. Stopping first would leave it on screen.
  clip->active("Hand", {{0.0f, true}, {2.95f, false}});
  clip->event(3.0f, "Inactive");  // after the hand is gone: the event ends the animation
  auto ctl = std::make_shared<engine::AnimatorController>();
  ctl->add_state("Hint", clip);
  return ctl;
}

void build_scroll_view(engine::Engine& e, Object* canvas, MainMenuController& menu, size_t tiles) {
  artwork::ShellArt& kit = e.service<artwork::ShellArt>();
  Object* view = ui::node(e, "Scroll View", canvas);
  // The inset is 330 - 40 = 290, a little less than the header's height, so the view reaches 40
  // units under the header.
  ui::stretch(view, glm::vec4(0, 0, 0, header_height - 40));
  view->add_component<engine::RectMask2D>();
  auto* hit = view->add_component<engine::UiImage>();  // catches drags between the tiles
  hit->color = Color(1, 1, 1, 0);
  auto* scroll = view->add_component<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->movement_type = engine::MovementType::elastic;

  // Rounds up, so 5 tiles need 3 rows and the last row has one empty cell.
  const size_t rows = (tiles + 1) / 2;
  Object* grid = ui::node(e, "Grid", view);
  auto& gr = engine::RectTransform::of(*grid);
  gr.set_anchors(Vec2(0, 1), Vec2(1, 1));
  gr.set_pivot(Vec2(0.5f, 1));
  // With the anchors spanning the width, 0 means as wide as the view. For 3 rows the height is 120
  // + 1770 + 160 = 2050. Rows begin 90 below the top and end at 1860, leaving 190 free at the
  // bottom.
  gr.set_size_delta(Vec2(0, 120 + float(rows) * row_height + 160));
  gr.set_anchored_position(Vec2(0));
  // Init() uses the child index as row and column number, so the grid must hold nothing but rows,
  // and each row nothing but its two cells, left one first.
  for (size_t r = 0; r < rows; ++r) {
    Object* row = ui::node(e, "Row " + std::to_string(r), grid);
    ui::place(row, top_centre, Vec2(0, -(90 + float(r) * row_height + row_height * 0.5f)), Vec2(1080, row_height));
    for (int c = 0; c < 2; ++c) {
      Object* cell = ui::node(e, "Cell " + std::to_string(c), row);
      ui::place(cell, centre, Vec2(c == 0 ? -cell_offset : cell_offset, 0), tile_size);
    }
  }
  scroll->content = &gr;

  // A child of the view and not of the grid, so it stays put while the content scrolls and does
  // not upset the row numbering.
  Object* bar_obj = ui::node(e, "Scrollbar", view);
  auto& br = engine::RectTransform::of(*bar_obj);
  br.set_anchors(Vec2(1, 0), Vec2(1, 1));
  br.set_pivot(Vec2(1, 0.5f));
  // The anchors span the view's height, so -120 makes the bar that much shorter, 60 at each end.
  br.set_size_delta(Vec2(16, -120));
  br.set_anchored_position(Vec2(-10, 0));
  auto* bar = bar_obj->add_component<engine::Scrollbar>();
  bar->direction = engine::ScrollbarDirection::bottom_to_top;
  engine::UiImage* handle = ui::sliced(e, "Handle", bar_obj, kit.bar(), ::art::with_alpha(ink, 0.22f));
  ui::stretch(&handle->object());
  bar->handle_rect = &engine::RectTransform::of(handle->object());
  bar->target_graphic = handle;
  scroll->vertical_scrollbar = bar;

  // Init() places tiles under this transform; while it is unset, no tile is created.
  menu.parent = &grid->transform();
  menu.s_bar = scroll;
}

void build_header(engine::Engine& e, Object* canvas, MainMenuController& menu) {
  artwork::ShellArt& kit = e.service<artwork::ShellArt>();
  // Theme 0 is the starting look; the controller may replace the sprite through headerbg when it
  // picks a theme.
  engine::UiImage* header = ui::sliced(e, "Header", canvas, kit.header(0));
  auto& hr = engine::RectTransform::of(header->object());
  hr.set_anchors(Vec2(0, 1), Vec2(1, 1));
  hr.set_pivot(Vec2(0.5f, 1));
  hr.set_size_delta(Vec2(0, header_height));
  hr.set_anchored_position(Vec2(0));
  header->raycast_target = true;
  menu.headerbg = header;
  Object* h = &header->object();
  // A few soft bubbles in the band.
  const Vec2 bubbles[] = {{90, -70}, {200, -210}, {880, -60}, {760, -200}, {1010, -170}};
  // Paired by index with the positions above; the loop's 5 must match both arrays. Sizes are
  // diameters, hence the doubling.
  const float radii[] = {70, 40, 54, 30, 44};
  for (size_t i = 0; i < 5; ++i)
    ui::place(&ui::image(e, "Bubble", h, kit.dot(), Color(1, 1, 1, 0.22f))->object(), top_left, bubbles[i],
              Vec2(radii[i] * 2));
  engine::Text* title = ui::text(e, "Title", h, "Fidget Box", 104, Color(1), engine::HAlign::left);
  title->use_outlined_look();
  title->outline_width = 4;
  title->shadow_offset = Vec2(0, -6);
  title->shadow_softness = 6;
  ui::place(&title->object(), top_left, Vec2(0, 0.5f), Vec2(64, -150), Vec2(700, 140));
  engine::Text* sub =
      ui::text(e, "Subtitle", h, "Pick a toy and relax", 44, Color(1, 1, 1, 0.9f), engine::HAlign::left);
  ui::place(&sub->object(), top_left, Vec2(0, 0.5f), Vec2(70, -232), Vec2(700, 60));

  engine::Button* setting =
      ui::button(e, "Menu Setting Button", h, kit.round_button(Candy::violet, artwork::Glyph::gear));
  ui::place(&setting->object(), top_right, Vec2(-120, -160), Vec2(170));
  // Goes through the static handle when pressed instead of capturing the menu, so a press without
  // a live menu does nothing.
  setting->on_click.add_listener([] {
    if (MainMenuController::instance) MainMenuController::instance->Setting();
  });
}

void build_scroll_hint(engine::Engine& e, Object* canvas, MainMenuController& menu) {
  artwork::ShellArt& kit = e.service<artwork::ShellArt>();
  Object* hint = ui::node(e, "Scroll Hint", canvas);
  ui::place(hint, Vec2(0.5f, 0), Vec2(0, 420), Vec2(200));
  // The clip addresses this child by the name "Hand", relative to the object with the animator, so
  // the two names must stay equal.
  Object* hand = ui::node(e, "Hand", hint);
  ui::stretch(hand);
  engine::UiImage* halo = ui::image(e, "Halo", hand, kit.dot(), ::art::with_alpha(ink, 0.3f));
  ui::place(&halo->object(), centre, Vec2(0), Vec2(220));
  ui::place(&ui::image(e, "Finger", hand, kit.icon(artwork::Glyph::hand, Color(1)))->object(), centre, Vec2(0),
            Vec2(170));
  // The clip's first key shows the hand. When the controller keeps the animator disabled on a
  // later visit, it therefore stays hidden.
  hand->set_active(false);
  auto* anim = hint->add_component<engine::Animator>(scroll_hint_controller());
  // Exposes "Inactive", the name of the clip's closing event, and switches off the animator stored
  // here.
  hint->add_component<Scroller>()->anim = anim;
  menu.scroll_anim = anim;
}

}  // namespace

Object* build_tile_template(engine::Engine& e, const CatalogueEntry& entry) {
  artwork::ShellArt& kit = e.service<artwork::ShellArt>();
  Object* tile = e.create_template("Tile " + entry.scene);
  engine::RectTransform::of(*tile).set_size_delta(tile_size);
  auto* tap = tile->add_component<engine::AudioSource>();
  // Static, so the tap sound is generated once and shared by the templates.
  static const engine::ClipPtr tap_clip = ::art::pop_sound({.name = "tap"});
  tap->set_clip(tap_clip);
  // Otherwise the tap sound would play as tiles appear, without a press.
  tap->set_play_on_awake(false);
  auto* each = tile->add_component<EachScene>();
  // Init() reads the scene name from the template and the flags from each copy, so both must be
  // set before the grid is built.
  each->scene = entry.scene;
  each->isTag = entry.isTag;
  each->isNew = entry.isNew;
  each->isWatchAd = entry.isWatchAd;

  // Has to be created first: the badge numbers used by Init() start at 1 because the button takes
  // 0.
  engine::Button* button = ui::button(e, "Button", tile, kit.card());  // child 0
  button->object().get_component<engine::UiImage>()->type = engine::ImageType::sliced;
  Object* card = &button->object();
  ui::stretch(card);
  engine::UiImage* thumb = ui::image(e, "Thumbnail", card, thumbnail_sprite(e, entry));
  ui::place(&thumb->object(), top_centre, Vec2(0, -222), Vec2(384));
  thumb->object().add_component<ThumbnailSlot>();  // painted when it comes near the view
  // An entry without a title shows its scene name.
  engine::Text* title = ui::text(e, "Title", card, entry.title.empty() ? entry.scene : entry.title, 44, ink);
  ui::place(&title->object(), Vec2(0.5f, 0), Vec2(0, 88), Vec2(420, 70));

  // The template cannot know which column it will land in, so it carries a version for each.
  // Column 0 uses the left corner and column 1 the right, which puts the badge on the outer side
  // of the grid.
  for (int cell = 0; cell < 2; ++cell) {  // children 1 and 2
    Object* tag = corner(e, tile, "Tag " + std::to_string(cell), kit.pill(Candy::pink), true, cell == 0, Vec2(90, 30),
                         Vec2(170, 86), 10);
    badge_text(e, tag, "HOT", 40);
  }
  for (int cell = 0; cell < 2; ++cell) {  // children 3 and 4
    Object* fresh =
        corner(e, tile, "New " + std::to_string(cell), kit.badge_new(), false, cell == 0, Vec2(50, 36), Vec2(156), 14);
    badge_text(e, fresh, "NEW", 38);
  }
  // The test is reversed here, so the lock sits on the inner side and can appear together with a
  // tag or new badge without covering it.
  for (int cell = 0; cell < 2; ++cell)  // children 5 and 6: the lock sits in the other top corner
    corner(e, tile, "Ad " + std::to_string(cell), kit.badge_ad(), false, cell != 0, Vec2(60, 44), Vec2(138), 0);
  return tile;
}

void build_main_menu(engine::Engine& e) {
  build_gamemanager(e);
  artwork::ShellArt& kit = e.service<artwork::ShellArt>();

  Object* cam = e.create("Main Camera");
  cam->set_tag("MainCamera");
  cam->add_component<engine::Camera>()->clear_color = artwork::theme(0).background.bottom;

  Object* canvas = ui::canvas(e, "Menu Canvas", 0);
  engine::UiImage* bg = ui::image(e, "Background", canvas, kit.background(0));
  ui::stretch(&bg->object());

  const CatalogueList& list = active_catalogue();
  Object* holder = e.create("MainMenuController");
  auto* menu = holder->add_component<MainMenuController>();
  menu->bg = bg;
  // Rows are sized from the same list that supplies the templates below, so each template has a
  // cell.
  build_scroll_view(e, canvas, *menu, list.size());
  build_header(e, canvas, *menu);
  build_scroll_hint(e, canvas, *menu);
  // Both lists grow together, so one theme number selects a matching background and header.
  for (int t = 0; t < artwork::theme_count; ++t) {
    menu->bgSprites.push_back(kit.background(t));
    menu->headerSprites.push_back(kit.header(t));
  }
  for (const CatalogueEntry& entry : list) menu->game_selectionPrefabs.push_back(build_tile_template(e, entry));
}

}  // namespace shell
