/*
 * Describes six boards as data and turns them into textures, meshes and item cards, beside the
 * table's own art. Each design holds an outline, negative inside, a list of bubble spots, and
 * functions giving the plate's and rim's colour at a point. The painters map pixels back to design
 * units to ask for those colours, so one design serves any picture size. The texture and the mesh
 * both take their scale from extent(), which keeps them aligned.
 */
#include "toys/pop/pop_it_art.h"

#include <algorithm>
#include <cmath>

#include "art/painted_sprites.h"
#include "art/palette.h"
#include "art/pop_domes.h"
#include "art/pop_meshes.h"
#include "art/sprites.h"
#include "toys/common/scene_objects.h"
#include "toys/pop/pop_it.h"

namespace toys::pop_it {

namespace {

using art::Candy;
using art::Shape;

Color candy(Candy c) {
  return art::tone(c).base;
}

Vec2 polar(float radius, float degrees, Vec2 around = Vec2(0.0f)) {
  const float a = glm::radians(degrees);
  return around + radius * Vec2(std::cos(a), std::sin(a));
}

// The shape as drawn at `scale` pixels per design unit around `centre`.
Shape to_pixels(const Shape& s, Vec2 centre, float scale) {
  return art::scaled(s, centre, scale);
}

// Five rows of five, each row a candy colour, on a rainbow-striped board.
BoardDesign rainbow_square() {
  BoardDesign d;
  d.name = "Rainbow";
  d.outline = art::rounded_rect(Vec2(0), Vec2(200), 50);
  d.bubble_radius = 30;
  // The colours are static because the plate and rim functions use them without capturing them,
  // after this function has returned.
  static const Color rows[5] = {candy(Candy::pink), candy(Candy::orange), candy(Candy::yellow), candy(Candy::green),
                                candy(Candy::blue)};
  constexpr float pitch = 72;
  // Turns y into a row, 0 at the far side: 144 gives floor(-0.5) + 1 = 0, and 0 gives floor(1.5) +
  // 1 = 2. The clamp serves points near the edge: -200 would give 5, past the array.
  auto band = [](float y) { return std::clamp(int(std::floor((pitch * 1.5f - y) / pitch)) + 1, 0, 4); };
  // Bubbles go in row by row from the far left; paint_thumbnail picks its pressed ones by this
  // order.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c)
      d.bubbles.push_back({{pitch * float(c - 2), pitch * float(2 - r)}, art::lighten(rows[r], 0.06f)});
  d.plate = [band](Vec2 p) { return rows[band(p.y)]; };
  static const Color rims[5] = {art::darken(rows[0], 0.06f), art::darken(rows[1], 0.06f), art::darken(rows[2], 0.06f),
                                art::darken(rows[3], 0.06f), art::darken(rows[4], 0.06f)};
  d.rim = [band](Vec2 p) { return rims[band(p.y)]; };
  return d;
}

// A round board in ocean blues: a bright middle and two rings around it.
BoardDesign ocean_round() {
  BoardDesign d;
  d.name = "Ocean";
  d.outline = art::circle(Vec2(0), 210);
  d.bubble_radius = 30;
  const Color blue = candy(Candy::blue), violet = candy(Candy::violet);
  d.bubbles.push_back({Vec2(0), art::lighten(blue, 0.55f)});
  for (int i = 0; i < 6; ++i) d.bubbles.push_back({polar(76, 90 + 60.0f * float(i)), art::lighten(blue, 0.22f)});
  for (int i = 0; i < 12; ++i)
    d.bubbles.push_back({polar(148, 90 + 30.0f * float(i)), i % 2 == 0 ? blue : art::mix(blue, violet, 0.55f)});
  // Colours are captured by value, since the design outlives this function. The plate ends 188
  // from the middle, where the mix is almost fully blue.
  d.plate = [blue](Vec2 p) { return art::mix(art::lighten(blue, 0.3f), blue, std::min(glm::length(p) / 190, 1.0f)); };
  d.rim = [blue, violet](Vec2) { return art::mix(blue, violet, 0.6f); };
  return d;
}

// A honeycomb of nineteen cells on a hexagon, in honey yellows.
BoardDesign honey_hexagon() {
  BoardDesign d;
  d.name = "Honeycomb";
  d.outline = art::regular_polygon(Vec2(0), 232, 6, 0, 26);
  d.bubble_radius = 31;
  const Color shades[3] = {candy(Candy::yellow), art::lighten(candy(Candy::yellow), 0.3f),
                           art::mix(candy(Candy::yellow), candy(Candy::orange), 0.45f)};
  constexpr float pitch = 78;
  for (int r = -2; r <= 2; ++r)
    for (int q = -2; q <= 2; ++q) {
      // q and r are slanted axes, so the full 5 by 5 block is a rhombus; dropping two opposite
      // corners, three cells each, leaves the hexagon of nineteen.
      if (std::abs(q + r) > 2) continue;
      // Adding 3 lifts the negative remainder C++ can give: q = -2, r = 2 makes -4 % 3 = -1, then
      // 2. A step to a neighbour changes q - r by 1 or 2, so adjacent cells never share a shade.
      const int shade = ((q - r) % 3 + 3) % 3;
      d.bubbles.push_back({{pitch * (float(q) + float(r) * 0.5f), pitch * float(r) * 0.866f}, shades[shade]});
    }
  const Color honey = art::mix(candy(Candy::orange), candy(Candy::yellow), 0.35f);
  d.plate = [honey](Vec2) { return honey; };
  d.rim = [](Vec2) { return candy(Candy::orange); };
  return d;
}

// A heart in pinks, light at the top and deep at the point: a honeycomb of
// bubbles, shifted to where the most of them fit.
BoardDesign pink_heart() {
  BoardDesign d;
  d.name = "Heart";
  d.outline = art::heart(Vec2(0, 8), 430);
  d.bubble_radius = 26;
  const Color pink = candy(Candy::pink);
  const float pitch = 2 * d.bubble_radius + 5, row = pitch * 0.866f;
  // A centre must lie this deep inside the outline: 26 + 22 + 2 = 50 units, which leaves the
  // bubble 2 units clear of the rim.
  const float keep = -(d.bubble_radius + kRimWidth + 2);
  auto grid = [&](Vec2 offset) {
    std::vector<Vec2> out;
    for (int r = -5; r <= 5; ++r)
      for (int c = -6; c <= 6; ++c) {
        const Vec2 at = offset + Vec2(pitch * (float(c) + ((r & 1) != 0 ? 0.5f : 0.0f)), row * float(r));
        if (d.outline(at) <= keep) out.push_back(at);
      }
    return out;
  };
  std::vector<Vec2> best;
  // The grid repeats after one pitch across and two rows up, so these offsets cover its placings
  // in steps of 3: 19 by 33, or 627 tries. A tie keeps the first one found.
  for (float oy = 0; oy < 2 * row; oy += 3)
    for (float ox = 0; ox < pitch; ox += 3) {
      std::vector<Vec2> spots = grid({ox - pitch * 0.5f, oy - row});
      if (spots.size() > best.size()) best = std::move(spots);
    }
  for (const Vec2& at : best) {
    const float t = std::clamp((at.y + 170) / 320, 0.0f, 1.0f);
    d.bubbles.push_back({at, art::mix(art::darken(pink, 0.04f), art::lighten(pink, 0.42f), t)});
  }
  d.plate = [pink](Vec2 p) { return art::mix(pink, art::lighten(pink, 0.2f), std::clamp((p.y + 180) / 360, 0.0f, 1.0f)); };
  d.rim = [pink](Vec2) { return art::darken(pink, 0.08f); };
  return d;
}

// A violet star whose five arms each hold a candy colour.
BoardDesign candy_star() {
  BoardDesign d;
  d.name = "Star";
  const Vec2 c(0, -8);
  d.outline = art::star(c, 248, 164, 5, 90, 24);
  d.bubble_radius = 26;
  const Candy arms[5] = {Candy::yellow, Candy::green, Candy::blue, Candy::pink, Candy::orange};
  d.bubbles.push_back({c, art::ink::paper});
  for (int i = 0; i < 5; ++i) {
    const float a = 90 + 72.0f * float(i);
    const Color arm = art::lighten(candy(arms[i]), 0.08f);
    d.bubbles.push_back({polar(74, a, c), arm});
    d.bubbles.push_back({polar(152, a, c), arm});
    // These sit between the arms, about 56.5 from the inner arm bubbles. That is only some 4.5
    // more than a bubble's width, so the radii 74 and 96 have little room to move closer.
    d.bubbles.push_back({polar(96, a + 36, c), art::lighten(candy(Candy::violet), 0.45f)});
  }
  const Color violet = candy(Candy::violet);
  d.plate = [violet](Vec2) { return violet; };
  d.rim = [violet](Vec2) { return art::darken(violet, 0.1f); };
  return d;
}

// A two-tone checker of four by four: mint green and cream.
BoardDesign mint_checker() {
  BoardDesign d;
  d.name = "Checker";
  d.outline = art::rounded_rect(Vec2(0), Vec2(195), 48);
  d.bubble_radius = 35;
  const Color green = candy(Candy::green), cream = art::ink::paper;
  constexpr float pitch = 86;
  // Maps a coordinate to its cell: -129, the first centre, gives floor(0.5) = 0. The plate reaches
  // 173 but four cells end at 172, so the clamp keeps the last strip in cell 3.
  auto cell = [](float v) { return std::clamp(int(std::floor(v / pitch + 2)), 0, 3); };
  auto colour_at = [=](Vec2 p) { return (cell(p.x) + cell(p.y)) % 2 == 0 ? green : cream; };
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) {
      const Vec2 at(pitch * (float(col) - 1.5f), pitch * (float(r) - 1.5f));
      d.bubbles.push_back({at, colour_at(at)});
    }
  d.plate = colour_at;
  d.rim = [green](Vec2) { return art::darken(green, 0.08f); };
  return d;
}

}  // namespace

float BoardDesign::extent() const {
  // Measures from the design's origin, not the outline's own middle, so an off-centre shape such
  // as the heart still fits. Bounds reaching 200 give 206.
  const Vec2 far = glm::max(glm::abs(outline.bounds.min), glm::abs(outline.bounds.max));
  return std::max(far.x, far.y) + 6;
}

const std::vector<BoardDesign>& board_designs() {
  // Built on the first call and kept, so references into it stay valid and the heart's search runs
  // once. Indexed callers must stay below six.
  static const std::vector<BoardDesign> designs = {rainbow_square(), ocean_round(), honey_hexagon(),
                                                   pink_heart(),     candy_star(),  mint_checker()};
  return designs;
}

engine::Image paint_board_texture(const BoardDesign& d, int size) {
  engine::Image img(size, size);
  const float e = d.extent();
  const float scale = float(size) / (2 * e);
  const Vec2 centre(float(size) * 0.5f);
  auto design = [=](Vec2 px) { return (px - centre) / scale; };
  // The rim's colour runs past the edge, so sampling at the edge never picks up a seam.
  art::fill(img, art::rounded_rect(centre, centre + Vec2(2), 0), [&](Vec2 p) { return d.rim(design(p)); });
  // Order matters: the plate covers the rim's colour, then come its shade and the bubbles' feet.
  // The domes are separate meshes, so none are painted here.
  const Shape plate = to_pixels(art::grow(d.outline, -kRimWidth), centre, scale);
  art::fill(img, plate, [&](Vec2 p) { return d.plate(design(p)); });
  // Where the plate meets the rim's wall it lies in a little shade.
  art::inner_rim(img, plate, 7 * scale, art::with_alpha(art::ink::shadow, 0.28f));
  for (const BubbleSpot& b : d.bubbles) {
    const Vec2 at = centre + b.at * scale;
    const float r = d.bubble_radius * scale;
    // The light stands to the far left: shade falls to the near right of each dome.
    art::soft_shadow(img, art::circle(at, r * 1.02f), {{r * 0.22f, -r * 0.3f}, r * 0.35f, 0.38f, art::ink::shadow});
    art::outline(img, art::circle(at, r), 2.5f * scale, art::with_alpha(art::darken(d.plate(b.at), 0.3f), 0.6f));
  }
  return img;
}

void paint_board_picture(engine::Image& img, const BoardDesign& d, Vec2 centre, float scale,
                         const std::function<bool(size_t)>& pressed) {
  auto design = [=](Vec2 px) { return (px - centre) / scale; };
  const Shape board = to_pixels(d.outline, centre, scale);
  const float span = board.bounds.size().y;
  art::soft_shadow(img, board, {{0, -span * 0.035f}, span * 0.05f, 0.32f, art::ink::shadow});
  art::fill(img, board, [&](Vec2 p) { return d.rim(design(p)); });
  art::inner_rim(img, board, kRimWidth * scale * 0.45f, art::with_alpha(art::ink::shadow, 0.22f));
  art::gloss(img, board, {0.22f, 0.04f, false});
  // Filling the plate after the gloss leaves the shine on the rim only; the domes come last, over
  // both.
  const Shape plate = to_pixels(art::grow(d.outline, -kRimWidth), centre, scale);
  art::fill(img, plate, [&](Vec2 p) { return d.plate(design(p)); });
  art::inner_rim(img, plate, kRimWidth * scale * 0.35f, art::with_alpha(art::ink::shadow, 0.3f));

  const float r = d.bubble_radius * scale;
  // Calling an empty std::function throws, so pressed is tested before it is called; without one,
  // no bubble is drawn sunk.
  for (size_t i = 0; i < d.bubbles.size(); ++i)
    art::paint_pop_dome(img, centre + d.bubbles[i].at * scale, r, d.bubbles[i].color, pressed && pressed(i));
}

// --- The scene's art ---

engine::MaterialPtr silicone(Color c, engine::TexturePtr tex) {
  engine::MaterialPtr m = scene::lit(c, 0.28f, 14);
  m->texture = std::move(tex);
  return m;
}

std::shared_ptr<engine::MeshData> board_mesh(const BoardDesign& d) {
  art::BoardShape shape;
  shape.outline = d.outline;
  shape.unit = kWorldScale;
  shape.rim_width = kRimWidth;
  shape.rim_height = kRimHeight;
  shape.plate_height = kPlateHeight;
  // Must be the extent paint_board_texture uses, or the picture would not line up with the solid.
  shape.texture_extent = d.extent();
  return art::board_mesh(shape);
}

engine::TexturePtr board_texture(engine::Engine& e, size_t index) {
  const BoardDesign& d = board_designs()[index];
  // The design lives in the static list, so capturing it by reference stays valid whenever the
  // painter runs.
  return e.service<art::PaintedSprites>()
      .get("popit board " + std::to_string(index), [&d] { return art::Painted{paint_board_texture(d, 512)}; })
      ->texture;
}

float board_shadow_side(const BoardDesign& d) {
  // The 1.25 is repeated in board_shadow and the two must agree, or the shadow would not fit the
  // board. An extent of 206 gives a side of 5.15 world units.
  return 2 * d.extent() * 1.25f * kWorldScale;
}

engine::TexturePtr board_shadow(engine::Engine& e, size_t index) {
  const BoardDesign& d = board_designs()[index];
  auto sprite = e.service<art::PaintedSprites>().get("popit shadow " + std::to_string(index), [&d] {
    constexpr int size = 128;
    engine::Image img(size, size);
    const float scale = float(size) / (2 * d.extent() * 1.25f);
    const Shape outline = d.outline;
    // Samples the outline in design units, then scales the distance back to pixels. The extent
    // takes 51.2 of the 64 pixels from the middle, leaving 12.8 for the soft edge.
    const Shape px{[outline, scale](Vec2 p) { return outline((p - Vec2(size * 0.5f)) / scale) * scale; },
                   {Vec2(0), Vec2(size)}};
    art::soft_shadow(img, px, {{0, 0}, 9, 0.42f, art::ink::shadow});
    return art::Painted{std::move(img)};
  });
  return sprite->texture;
}

float bubble_radius(const BoardDesign& d) {
  return d.bubble_radius * kWorldScale;
}

float bubble_height(const BoardDesign& d) {
  return bubble_radius(d) * kDomeRatio;
}

std::shared_ptr<engine::MeshData> bubble_dome(const BoardDesign& d) {
  return art::dome_mesh(bubble_radius(d), bubble_height(d), Color(1));
}

engine::TexturePtr table_texture(engine::Engine& e) {
  auto sprite = e.service<art::PaintedSprites>().get("popit table", [] {
    constexpr int w = 384, h = 512;
    engine::Image img(w, h);
    art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::lilac));
    uint32_t seed = 7;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and below
      // 1. The fixed seed repeats the same sequence at each painting.
      return float(seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 46; ++i) {
      const Vec2 at(next() * w, next() * h);
      const float r = 6 + next() * 14;
      art::fill(img, art::circle(at, r), art::with_alpha(art::ink::white, 0.22f + next() * 0.2f));
    }
    return art::Painted{std::move(img)};
  });
  return sprite->texture;
}

engine::TexturePtr table_glow() {
  return art::texture(art::radial_gradient_image(128, art::with_alpha(art::ink::white, 0.55f),
                                                 art::with_alpha(art::ink::white, 0.0f)),
                      "popit_glow");
}

engine::SpritePtr card_sprite(engine::Engine& e, size_t index) {
  return e.service<art::PaintedSprites>().get("popit card " + std::to_string(index), [index] {
    constexpr int size = 150;
    engine::Image img = art::card_image(size, size, 30, art::ink::paper);
    const BoardDesign& d = board_designs()[index];
    const float scale = float(size) * 0.36f / d.extent();
    paint_board_picture(img, d, Vec2(float(size) * 0.5f, float(size) * 0.52f), scale);
    return art::Painted{std::move(img)};
  });
}

void paint_thumbnail(engine::Image& img) {
  art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::lilac));
  const float size = float(std::min(img.width, img.height));
  const BoardDesign& d = board_designs()[0];
  // A finger's path across the board: these bubbles are already down.
  const auto pressed = [](size_t i) { return i == 5 || i == 6 || i == 11 || i == 12 || i == 13 || i == 17; };
  paint_board_picture(img, d, Vec2(float(img.width) * 0.5f, float(img.height) * 0.5f), size * 0.42f / d.extent(),
                      pressed);
}

}  // namespace toys::pop_it
