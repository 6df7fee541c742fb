/*
 * Builds the shape designs once and paints the boards, domes, cards and menu picture from them.
 * Each design sets its outline, colours and dome radius and then goes through finish, which packs
 * in the domes and derives the board's colour bands from their rows. paint_board draws the body
 * and wells, and paint_board_picture blends that into another image and adds the domes. The sprite
 * functions pass such painting code on under a string key, with a shape's place in shape_designs
 * as its index.
 */
#include "toys/pop/pop_it_shapes_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/painted_sprites.h"
#include "art/palette.h"
#include "art/pop_domes.h"
#include "art/sprites.h"
#include "toys/common/scene_objects.h"

namespace toys::pop_shapes {

namespace {

using art::Candy;
using art::Shape;

Color candy(Candy c) {
  return art::tone(c).base;
}

// Rows of domes on a honeycomb, shifted to where the most of them fit inside
// the rim; each row takes the next colour from the top.
void fit_domes(ShapeDesign& d, float* row_top, float* row_pitch) {
  // Domes in a row stand 12 units apart. 0.866 is about half the root of 3, which puts neighbours
  // in the next row at the same distance: radius 44 gives a pitch of 100 and rows 86.6 apart.
  const float pitch = 2 * d.dome_radius + 12, row = pitch * 0.866f;
  // The outline function goes negative inside the shape, so a dome's centre must lie its radius
  // plus the rim deep: -66 for radius 44.
  const float keep = -(d.dome_radius + kRim);
  struct Spot {
    Vec2 at;
    int row;
  };
  auto grid = [&](Vec2 offset) {
    std::vector<Spot> out;
    // The grid reaches eight steps each way from the offset; a design much larger than that would
    // stay bare at its edges.
    for (int r = -8; r <= 8; ++r)
      for (int c = -8; c <= 8; ++c) {
        // Odd rows shift by half a pitch; r & 1 is also 1 for negative odd rows.
        const Vec2 at = offset + Vec2(pitch * (float(c) + ((r & 1) != 0 ? 0.5f : 0.0f)), row * float(r));
        if (d.outline(at) <= keep) out.push_back({at, r});
      }
    return out;
  };
  std::vector<Spot> best;
  Vec2 best_offset(0);
  for (float oy = 0; oy < 2 * row; oy += 6)
    for (float ox = 0; ox < pitch; ox += 6) {
      // The pattern repeats after one pitch across and two rows up, so offsets over that span, in
      // steps of 6, try every distinct placing to within a step.
      const Vec2 offset(ox - pitch * 0.5f, oy - row);
      std::vector<Spot> spots = grid(offset);
      // Strictly more domes are needed to win, so the first of several equal placings stays.
      if (spots.size() > best.size()) {
        best = std::move(spots);
        best_offset = offset;
      }
    }
  int top = 8;
  for (const Spot& s : best) top = std::min(top, -s.row);
  // Rows run from the top: the highest row (largest r) is row 0.
  int highest = -8;
  for (const Spot& s : best) highest = std::max(highest, s.row);
  // With six colours and a highest row of 3, row 3 takes colour 0 and row -3, six rows down, takes
  // colour 0 again.
  for (const Spot& s : best) d.domes.push_back({s.at, size_t(highest - s.row) % d.colours.size()});
  *row_top = best_offset.y + row * float(highest);
  *row_pitch = row;
  (void)top;
}

// Outline, dome radius and colours must be set before this call. An empty colour list would make
// the remainder below divide by zero.
ShapeDesign finish(ShapeDesign d) {
  float top = 0, pitch = 1;
  fit_domes(d, &top, &pitch);
  const std::vector<Color> rows = d.colours;
  // rows, top and pitch are captured by value, so the function stays valid when the design is
  // moved or copied.
  d.board = [rows, top, pitch](Vec2 p) {
    // Picks the nearest row: with top 200 and pitch 86.6, y = 100 gives 1.15 and so row 1. Points
    // above the top row are held at row 0.
    const int i = std::max(0, int(std::lround((top - p.y) / pitch)));
    return art::darken(rows[size_t(i) % rows.size()], 0.1f);
  };
  return d;
}

std::vector<Color> candies(std::initializer_list<Candy> list) {
  std::vector<Color> out;
  for (Candy c : list) out.push_back(art::lighten(candy(c), 0.05f));
  return out;
}

ShapeDesign rainbow_star() {
  ShapeDesign d;
  d.name = "Star";
  d.outline = art::star(Vec2(0, -20), 480, 250, 5, 90, 36);
  d.dome_radius = 35;
  d.colours = candies({Candy::pink, Candy::orange, Candy::yellow, Candy::green, Candy::blue, Candy::violet});
  return finish(std::move(d));
}

ShapeDesign sweet_heart() {
  ShapeDesign d;
  d.name = "Heart";
  d.outline = art::heart(Vec2(0, 10), 860);
  const Color pink = candy(Candy::pink);
  d.colours = {art::lighten(pink, 0.45f), art::lighten(pink, 0.25f), pink, art::mix(pink, Color(0.93f, 0.2f, 0.3f, 1), 0.5f)};
  return finish(std::move(d));
}

ShapeDesign orange_cat() {
  ShapeDesign d;
  d.name = "Cat";
  const Shape head = art::ellipse(Vec2(0, -70), Vec2(380, 320));
  const Shape ears = art::unite(art::regular_polygon(Vec2(-230, 220), 190, 3, 100, 40),
                                art::regular_polygon(Vec2(230, 220), 190, 3, 80, 40));
  d.outline = art::smooth_unite(head, ears, 40);
  d.colours = candies({Candy::orange, Candy::yellow, Candy::orange, Candy::pink});
  return finish(std::move(d));
}

ShapeDesign bunny() {
  ShapeDesign d;
  d.name = "Bunny";
  const Shape head = art::ellipse(Vec2(0, -170), Vec2(340, 290));
  const Shape ears = art::unite(art::capsule(Vec2(-140, 80), Vec2(-190, 400), 100),
                                art::capsule(Vec2(140, 80), Vec2(190, 400), 100));
  d.outline = art::smooth_unite(head, ears, 50);
  d.dome_radius = 40;
  d.colours = candies({Candy::violet, Candy::pink, Candy::blue, Candy::violet, Candy::pink});
  return finish(std::move(d));
}

ShapeDesign fish() {
  ShapeDesign d;
  d.name = "Fish";
  const Shape body = art::ellipse(Vec2(-70, 0), Vec2(330, 250));
  const Shape tail = art::polygon({{200, 0}, {440, 230}, {440, -230}});
  d.outline = art::smooth_unite(body, tail, 60);
  d.colours = candies({Candy::green, Candy::blue, Candy::blue, Candy::green, Candy::yellow});
  return finish(std::move(d));
}

}  // namespace

Color ShapeDesign::board_at(Vec2 p) const {
  return board ? board(p) : colours.front();
}

// Takes the outline's farthest reach from the origin on either axis: 440 gives 480, a square of
// side 960.
float ShapeDesign::extent() const {
  const Vec2 far = glm::max(glm::abs(outline.bounds.min), glm::abs(outline.bounds.max));
  return std::max(far.x, far.y) + 40;
}

// Built on first use and kept until the program ends, so references to its elements can be held by
// painting code.
const std::vector<ShapeDesign>& shape_designs() {
  static const std::vector<ShapeDesign> designs = {rainbow_star(), sweet_heart(), orange_cat(), bunny(), fish()};
  return designs;
}

engine::Image paint_board(const ShapeDesign& d, int size) {
  engine::Image img(size, size);
  const float scale = float(size) / (2 * d.extent());
  const Vec2 centre(float(size) * 0.5f);
  const Shape body = art::scaled(d.outline, centre, scale);
  // Goes back from pixels to design units, because board_at works in the latter.
  auto design = [=](Vec2 px) { return (px - centre) / scale; };
  const float span = body.bounds.size().y;
  art::soft_shadow(img, body, {{span * 0.012f, -span * 0.03f}, span * 0.035f, 0.3f, art::ink::shadow});
  art::fill(img, body, [&](Vec2 p) { return d.board_at(design(p)); });
  art::inner_rim(img, body, 16 * scale, art::with_alpha(art::ink::shadow, 0.22f));
  art::outline(img, body, 5 * scale, art::with_alpha(art::ink::white, 0.5f), -9 * scale);
  art::gloss(img, body, {0.2f, 0.05f, false});
  // Each dome stands in a shallow well a shade deeper than the board.
  for (const ShapeDome& dome : d.domes) {
    const Vec2 at = centre + dome.at * scale;
    // Wells are 5 units wider than their domes. Domes in a row are 12 apart, so 2 units of board
    // remain between wells.
    art::fill(img, art::circle(at, (d.dome_radius + 5) * scale),
              art::with_alpha(art::darken(d.board_at(dome.at), 0.22f), 0.55f));
  }
  return img;
}

void paint_board_picture(engine::Image& img, const ShapeDesign& d, Vec2 centre, float scale,
                         const std::function<bool(size_t)>& popped) {
  const int size = int(std::ceil(2 * d.extent() * scale));
  const engine::Image board = paint_board(d, size);
  const glm::ivec2 at = glm::ivec2(centre) - glm::ivec2(size / 2);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int tx = at.x + x, ty = at.y + y;
      // Board pixels outside the target are dropped, so the picture may hang over its edges.
      if (tx < 0 || ty < 0 || tx >= img.width || ty >= img.height) continue;
      img.blend(tx, ty, board.get(x, y));
    }
  // `popped` is tested before it is called, since calling an empty std::function throws; without
  // one, every dome is up.
  for (size_t i = 0; i < d.domes.size(); ++i)
    art::paint_pop_dome(img, centre + d.domes[i].at * scale, d.dome_radius * scale, d.colours[d.domes[i].colour],
                        popped && popped(i));
}

engine::SpritePtr board_sprite(engine::Engine& e, size_t index) {
  const ShapeDesign& d = shape_designs()[index];
  // One pixel is painted per design unit, so kDesignPerUnit also serves as pixels per world unit.
  return scene::painted(
      e, "popit shapes board " + std::to_string(index),
      [&d] { return paint_board(d, int(std::ceil(2 * d.extent()))); }, kDesignPerUnit);
}

engine::SpritePtr dome_sprite(engine::Engine& e, Color colour, float radius, bool popped) {
  char key[96];
  // Colour, radius and state all go into the key; domes whose values print alike get the same key.
  std::snprintf(key, sizeof key, "popit shapes dome %.3f %.3f %.3f %.0f %d", colour.r, colour.g, colour.b, radius,
                popped ? 1 : 0);
  return scene::painted(
      e, key,
      [=] {
        // The side of 2.7 radii leaves room around the dome: radius 44 gives 119 pixels, 15.5 to
        // spare on each side.
        const int size = int(std::ceil(radius * 2.7f));
        engine::Image img(size, size);
        art::paint_pop_dome(img, Vec2(float(size) * 0.5f), radius, colour, popped);
        return img;
      },
      kDesignPerUnit);
}

engine::SpritePtr backdrop_sprite(engine::Engine& e) {
  return scene::painted(e, "popit shapes backdrop", [] {
    // At 20 pixels per unit this is 10.7 x 19 world units, the size ScaleBackground divides by, so
    // the two must change together.
    constexpr int w = 214, h = 380;
    engine::Image img(w, h);
    art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::sky));
    uint32_t seed = 11;
    // Unsigned overflow wraps by definition, and the top 24 bits over 2^24 give a value from 0 up
    // to but not including 1.
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 40; ++i)
      art::fill(img, art::circle(Vec2(next() * w, next() * h), 2.5f + next() * 5),
                art::with_alpha(art::ink::white, 0.2f + next() * 0.2f));
    return img;
  }, 20);
}

engine::SpritePtr card_face(engine::Engine& e) {
  return e.service<art::PaintedSprites>().get("popit shapes card", [] {
    return art::Painted{art::card_image(150, 150, 30, art::ink::paper)};
  });
}

engine::SpritePtr card_picture(engine::Engine& e, size_t index) {
  return scene::painted(e, "popit shapes card picture " + std::to_string(index), [index] {
    constexpr int size = 128;
    engine::Image img(size, size);
    const ShapeDesign& d = shape_designs()[index];
    // The design's extent maps to half the side, 64 pixels, so the whole board fits the card.
    paint_board_picture(img, d, Vec2(float(size) * 0.5f), float(size) * 0.5f / d.extent());
    return img;
  });
}

void paint_thumbnail(engine::Image& img) {
  art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::sky));
  const float size = float(std::min(img.width, img.height));
  const ShapeDesign& d = shape_designs()[0];
  const size_t n = d.domes.size();
  // The domes are stored row by row from the bottom, so a run of indices reads as a swipe: with 30
  // domes, 11 to 15 are popped.
  const auto popped = [n](size_t i) { return i > n / 3 && i < n / 3 + 6; };
  // 0.47 of the shorter side leaves a small margin: 6 pixels on each side at 200.
  paint_board_picture(img, d, Vec2(float(img.width), float(img.height)) * 0.5f, size * 0.47f / d.extent(), popped);
}

}  // namespace toys::pop_shapes
