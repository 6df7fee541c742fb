// The book scene: four picture books on a warm desk, one open at a time, its
// leaves turned by dragging a bottom corner (or turning by themselves after
// a while), and a row of book cards along the bottom. The editor-set values
// of the toy live here.
#include "toys/book/book_scene.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/ui.h"
#include "shell/shell_art.h"
#include "shell/ui_build.h"
#include "toys/book/book.h"
#include "toys/book/book_art.h"
#include "toys/common/input_block.h"

namespace toys {

namespace {

using engine::Color;
using engine::Engine;
using engine::Object;
using engine::Vec2;
namespace ui = shell::ui;
namespace ba = book_art;

// --- Layout, in the 1080 x 1920 reference (origin at the bottom left). ---
constexpr Vec2 kPage{float(ba::kPageWidth), float(ba::kPageHeight)};
constexpr Vec2 kBookCentre{540, 1090};  // the open book's middle (its spine's)
constexpr float kPageTextY = 1530;      // the page number above the book
constexpr float kCornerArea = 0.5f;     // of a page's height, from its foot, takes a press
constexpr float kCardsY = 300, kCardStep = 200;
constexpr Vec2 kCard{170, 170};
constexpr float kCardFaceInset = 170.0f * 26 / (150 + 2 * 26);
constexpr float kPictureTop = 36;  // below a page's top edge
constexpr Vec2 kPicture{400, 340};
// The automatic turning: a first turn a while after the book opens.
constexpr float kAutoDelay = 4;

engine::UiImage* page_image(Engine& e, const std::string& name, Object* panel, engine::SpritePtr sprite) {
  engine::UiImage* img = ui::image(e, name, panel, std::move(sprite));
  engine::RectTransform& r = engine::RectTransform::of(img->object());
  r.set_anchors(Vec2(0.5f), Vec2(0.5f));
  r.set_pivot(Vec2(0));
  r.set_size_delta(kPage);
  img->raycast_target = false;
  img->object().add_component<engine::CanvasGroup>();
  // Each side clips what lies on it: its pictures, and the shadows of the fold.
  img->object().add_component<engine::Mask>();
  return img;
}

// What a page side shows over its paper: a picture, a heading, a line and its number.
void dress_page(Engine& e, Object* page, int book, int side) {
  const ba::BookDesign& d = ba::designs()[size_t(book)];
  const ba::PageWords w = ba::words(book, side);
  engine::UiImage* pic = ui::image(e, "Picture", page, ba::picture_sprite(e, book, side));
  ui::place(&pic->object(), {0.5f, 1}, {0.5f, 1}, {0, -kPictureTop}, kPicture);
  pic->raycast_target = false;
  const auto words = [&](const std::string& name, const std::string& s, float y, float size, Color c) {
    if (s.empty()) return;
    engine::Text* t = ui::text(e, name, page, s, size, c);
    ui::place(&t->object(), {0.5f, 0}, {0, y}, {kPage.x - 40, size * 1.4f});
    t->raycast_target = false;
  };
  words("Heading", w.heading, 230, 46, d.ink);
  words("Line", w.line, 160, 30, art::mix(d.ink, d.paper, 0.25f));
  words("Number", std::to_string(side - 1), 30, 24, art::mix(d.ink, d.paper, 0.4f));
}

void dress_cover(Engine& e, Object* cover, int book) {
  const ba::BookDesign& d = ba::designs()[size_t(book)];
  // Long titles set smaller, so every title fits inside the cover's frame.
  const float size = d.title.size() > 12 ? 48.0f : 58.0f;
  engine::Text* t = ui::text(e, "Title", cover, d.title, size, Color(1));
  ui::place(&t->object(), {0.5f, 1}, {12, -110}, {kPage.x - 90, 80});
  t->use_outlined_look();
  t->raycast_target = false;
  engine::Text* by = ui::text(e, "Subtitle", cover, "a picture book", 28, d.accent);
  ui::place(&by->object(), {0.5f, 0}, {12, 90}, {kPage.x - 90, 40});
  by->raycast_target = false;
}

engine::UiImage* decoration(Engine& e, const std::string& name, Object* panel, engine::SpritePtr sprite, Vec2 anchor) {
  engine::UiImage* img = ui::image(e, name, panel, std::move(sprite));
  engine::RectTransform& r = engine::RectTransform::of(img->object());
  r.set_anchors(anchor, anchor);
  img->raycast_target = false;
  img->object().set_active(false);
  return img;
}

// A press area over a page's lower part, wired to the book.
void corner_area(Engine& e, Object* book_object, kit::LeafTurner& turner, bool right) {
  engine::UiImage* area = ui::image(e, right ? "Right Corner" : "Left Corner", book_object, nullptr, Color(1, 1, 1, 0));
  ui::place(&area->object(), {0.5f, 0.5f}, {right ? 0.0f : 1.0f, 0}, {0, -kPage.y / 2},
            {kPage.x, kPage.y * kCornerArea});
  area->raycast_target = true;
  auto* trigger = area->object().add_component<engine::EventTrigger>();
  engine::Handle<kit::LeafTurner> h(&turner);
  trigger->add(engine::EventTriggerType::pointer_down, [h, right](engine::PointerEventData& ev) {
    if (h) PressBookCorner(*h, ev.pointer_id, right);
  });
  trigger->add(engine::EventTriggerType::pointer_up, [h](engine::PointerEventData& ev) {
    if (h) h->OnMouseRelease(ev.pointer_id);
  });
}

// One book: its board, its panel of leaves, the fold's mask and shadows, the
// page places, its page number and its corner areas.
Object* build_one_book(Engine& e, Object* root, int index, engine::AudioSource* voice) {
  const ba::BookDesign& d = ba::designs()[size_t(index)];
  Object* book = ui::node(e, "Book " + std::to_string(index), root);
  ui::place(book, {0, 0}, kBookCentre, {kPage.x * 2, kPage.y});
  auto* turner = book->add_component<kit::LeafTurner>();

  engine::UiImage* board = ui::image(e, "Board", book, ba::board_sprite(e, index));
  ui::place(&board->object(), {0.5f, 0.5f}, {kPage.x / 2 + 10, -6}, kPage + Vec2(60));
  board->raycast_target = false;

  Object* panel = ui::node(e, "BookPanel", book);
  ui::stretch(panel);
  turner->BookPanel = &engine::RectTransform::of(*panel);
  for (int k = 0; k < ba::kLeaves; ++k) {
    kit::Paper leaf;
    const int front_side = 2 * k, back_side = 2 * k + 1;
    engine::UiImage* front = page_image(e, "Front " + std::to_string(k), panel,
                                        k == 0 ? ba::cover_sprite(e, index) : ba::paper_sprite(e, index, true));
    engine::UiImage* back = page_image(e, "Back " + std::to_string(k), panel,
                                       k == 0 ? ba::inside_cover_sprite(e, index) : ba::paper_sprite(e, index, false));
    if (k == 0)
      dress_cover(e, &front->object(), index);
    else
      dress_page(e, &front->object(), index, front_side);
    if (k > 0) dress_page(e, &back->object(), index, back_side);
    leaf.Front = &front->object();
    leaf.Back = &back->object();
    turner->papers.push_back(leaf);
  }
  Object* left_place = ui::node(e, "LeftPageTransform", panel);
  ui::place(left_place, {0.5f, 0.5f}, {0, 0}, {-kPage.x, -kPage.y / 2}, Vec2(1));
  Object* right_place = ui::node(e, "RightPageTransform", panel);
  ui::place(right_place, {0.5f, 0.5f}, {0, 0}, {0, -kPage.y / 2}, Vec2(1));
  turner->LeftPageTransform = &engine::RectTransform::of(*left_place);
  turner->RightPageTransform = &engine::RectTransform::of(*right_place);

  // The fold's mask draws nothing itself; it only clips.
  engine::UiImage* clip = decoration(e, "ClippingPlane", panel, nullptr, Vec2(0.5f));
  clip->object().add_component<engine::Mask>()->show_mask_graphic = false;
  turner->ClippingPlane = clip;
  turner->Shadow = decoration(e, "Shadow", panel, ba::fold_shadow_sprite(e, true, 0.6f), Vec2(1, 0));
  turner->ShadowLTR = decoration(e, "ShadowLTR", panel, ba::fold_shadow_sprite(e, false, 0.5f), Vec2(0, 0));
  turner->LeftPageShadow = decoration(e, "LeftPageShadow", panel, ba::fold_shadow_sprite(e, true, 0.45f), Vec2(1, 0));
  turner->RightPageShadow =
      decoration(e, "RightPageShadow", panel, ba::fold_shadow_sprite(e, false, 0.45f), Vec2(0, 0));

  engine::Text* number = ui::text(e, "Page Text", book, "Page No: 0", 44, Color(1));
  ui::place(&number->object(), {0.5f, 0.5f}, {0, kPageTextY - kBookCentre.y}, {600, 70});
  number->use_outlined_look();
  number->raycast_target = false;
  turner->pagetxt = number;
  turner->StartFlippingPaper = 0;
  turner->EndFlippingPaper = ba::kLeaves - 1;
  turner->flip = ba::flip_clip();
  turner->audiosource = voice;
  // The first book tells the game the toy has started; the others are shown later.
  turner->initsGame = index == 0;

  corner_area(e, book, *turner, true);
  corner_area(e, book, *turner, false);
  engine::Handle<kit::LeafTurner> h(turner);
  scene::release_on_block(*book, [h] {
    if (h) h->LetGo();
  });

  auto* autoflip = book->add_component<AutoFlip>();
  autoflip->ControledBook = turner;
  autoflip->DelayBeforeStart = kAutoDelay;
  (void)d;
  book->set_active(false);
  return book;
}

// The book cards: child 0 the outline, child 1 the little cover, child 2 the lock badge.
std::vector<Object*> build_cards(Engine& e, Object* canvas, PageController& controller) {
  Object* row = ui::node(e, "Book Buttons", canvas);
  ui::place(row, {0.5f, 0}, {0, kCardsY}, {kCardStep * 4, kCard.y});
  std::vector<Object*> out;
  const engine::Handle<PageController> h(&controller);
  const int n = int(ba::designs().size());
  for (int i = 0; i < n; ++i) {
    engine::Button* b = ui::button(e, "Book Button " + std::to_string(i), row, ba::card_sprite(e));
    ui::place(&b->object(), Vec2(0.5f), {(float(i) - float(n - 1) * 0.5f) * kCardStep, 0}, kCard);
    engine::UiImage* outline = ui::image(e, "Outline", &b->object(), ba::outline_sprite(e));
    ui::place(&outline->object(), Vec2(0.5f), Vec2(0), kCard - Vec2(2 * kCardFaceInset) + Vec2(18));
    outline->raycast_target = false;
    outline->object().set_active(false);
    engine::UiImage* cover = ui::image(e, "Cover", &b->object(), ba::mini_cover_sprite(e, i));
    ui::place(&cover->object(), Vec2(0.5f), {0, 0}, {88, 125});
    cover->raycast_target = false;
    engine::UiImage* badge = ui::image(e, "Lock Badge", &b->object(), e.service<shell::artwork::ShellArt>().badge_ad());
    ui::place(&badge->object(), {1, 1}, Vec2(-(kCardFaceInset + 6)), Vec2(70));
    badge->raycast_target = false;
    b->on_click.add_listener([h, i] {
      if (h) h->SelectBook(i);
    });
    out.push_back(&b->object());
  }
  return out;
}

}  // namespace

void build_book(Engine& e) {
  e.service<engine::UiSystem>();
  e.service<engine::EventSystem>();
  Object* canvas = ui::canvas(e, "Book Canvas", 0);
  engine::UiImage* desk = ui::image(e, "Desk", canvas, ba::desk_sprite(e));
  ui::stretch(&desk->object());
  desk->raycast_target = false;

  // The toy: the books and their controller.
  auto* voice = e.create("Book Voice")->add_component<engine::AudioSource>();
  voice->set_play_on_awake(false);
  Object* shelf = ui::node(e, "Books", canvas);
  ui::stretch(shelf);
  Object* controller_object = e.create("PageController");
  auto* controller = controller_object->add_component<PageController>();
  for (int i = 0; i < int(ba::designs().size()); ++i)
    controller->books.emplace_back(build_one_book(e, shelf, i, voice));

  // Its UI.
  engine::Text* hint =
      ui::text(e, "Hint", canvas, "drag a corner to turn the page", 34, art::mix(Color(1), art::ink::plum, 0.7f));
  ui::place(&hint->object(), {0.5f, 0}, {0, 620}, {900, 50});
  hint->raycast_target = false;
  for (Object* b : build_cards(e, canvas, *controller)) controller->btns.emplace_back(b);
}

shell::CatalogueEntry book_entry() {
  return {.scene = std::string(kBookScene),
          .title = "Book",
          .paint_thumbnail = book_art::paint_thumbnail,
          .build_scene = build_book};
}

}  // namespace toys
