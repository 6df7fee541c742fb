#pragma once
// The book toy's look and voice, from the art kit: four picture books, each
// with its own cover, paper and illustrated pages (a scene per page side,
// painted from shapes), the inside cover, the fold's shadows, the desk, the
// book cards, the page sound and the menu thumbnail. Sizes are pixels of the
// 1080 x 1920 reference, the UI's unit.
#include <string>
#include <vector>

#include "art/canvas.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"

namespace toys::book_art {

using engine::Color;
using engine::Image;

// The pictures a book's pages are drawn from.
enum class Theme { sea, night, candy, forest };

struct BookDesign {
  std::string title;  // on the cover and its card
  Theme theme = Theme::sea;
  Color cover;   // the board's colour
  Color accent;  // its frame, emblem and the page ornaments
  Color paper;   // the pages' tint
  Color ink;     // the lettering
};

// The four books, in button order.
[[nodiscard]] const std::vector<BookDesign>& designs();

// Leaves per book: leaf 0's front is the cover, its back the inside cover.
inline constexpr int kLeaves = 6;
// A page as shown (half of the open book).
inline constexpr int kPageWidth = 480, kPageHeight = 680;

// The words of a page side: side 2k is leaf k's front, 2k + 1 its back.
struct PageWords {
  std::string heading;
  std::string line;
};
[[nodiscard]] PageWords words(int book, int side);

// --- Painters ---
[[nodiscard]] Image cover_image(const BookDesign& d, int w, int h);
[[nodiscard]] Image inside_cover_image(const BookDesign& d, int w, int h);
// A page: its paper, shaded towards the spine (on its left for a right-hand page).
[[nodiscard]] Image paper_image(const BookDesign& d, int w, int h, bool right_hand);
// The picture of a page side.
[[nodiscard]] Image picture_image(int book, int side, int w, int h);
// The board under the right-hand pages.
[[nodiscard]] Image board_image(const BookDesign& d, int w, int h);
// A shadow strip, darkest at one end (x = 1 when `dark_right`).
[[nodiscard]] Image fold_shadow_image(bool dark_right, float strength);
[[nodiscard]] Image desk_image(int w, int h);
void paint_thumbnail(Image& img);

// --- As sprites ---
[[nodiscard]] engine::SpritePtr cover_sprite(engine::Engine& e, int book);
[[nodiscard]] engine::SpritePtr inside_cover_sprite(engine::Engine& e, int book);
[[nodiscard]] engine::SpritePtr paper_sprite(engine::Engine& e, int book, bool right_hand);
[[nodiscard]] engine::SpritePtr picture_sprite(engine::Engine& e, int book, int side);
[[nodiscard]] engine::SpritePtr board_sprite(engine::Engine& e, int book);
[[nodiscard]] engine::SpritePtr fold_shadow_sprite(engine::Engine& e, bool dark_right, float strength);
[[nodiscard]] engine::SpritePtr desk_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr card_sprite(engine::Engine& e);
[[nodiscard]] engine::SpritePtr mini_cover_sprite(engine::Engine& e, int book);
[[nodiscard]] engine::SpritePtr outline_sprite(engine::Engine& e);

// The rustle of a turning page.
[[nodiscard]] engine::ClipPtr flip_clip();

}  // namespace toys::book_art
