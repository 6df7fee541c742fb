/*
 * Draws the pop toys in code: signed-distance outlines become meshes, textures and flat pictures.
 * Each animal function fills in a ToyDesign and passes it to finish, which lays out the bubbles;
 * toy_designs keeps the results, and patterns picks indices into their bubble lists. toy_mesh and
 * toy_texture read the same design and extent, so that what is painted lands on the matching part
 * of the mesh. The card and the thumbnail both go through paint_toy_picture. Painted sprites are
 * requested by name from PaintedSprites, while the bubble mesh, ring and glow are function statics
 * built on first use.
 */
#include "toys/pop/pop_it_toys_art.h"

#include <algorithm>
#include <cmath>

#include "art/painted_sprites.h"
#include "art/palette.h"
#include "art/pop_domes.h"
#include "art/pop_meshes.h"
#include "art/sprites.h"
#include "toys/common/scene_objects.h"

namespace toys::pop_toys {

namespace {

using art::Candy;
using art::Shape;

Color candy(Candy c) {
  return art::tone(c).base;
}

// Bubbles on a honeycomb inside the plate, clear of the eyes, in rows from
// the far side and left to right in each.
ToyDesign finish(ToyDesign d) {
  // 0.866 is half the square root of 3: rows that far apart, with odd ones shifted by half a
  // pitch, put all six neighbours one pitch away and leave 10 units between bubble edges.
  const float pitch = 2 * kBubbleRadius + 10, row = pitch * 0.866f;
  // The outline is a signed distance, negative inside, so a centre has to lie at least a bubble
  // radius, the rim and 4 more units in from the edge.
  const float keep = -(kBubbleRadius + kRimWidth + 4);
  for (int r = 8; r >= -8; --r)
    for (int c = -8; c <= 8; ++c) {
      const Vec2 at(pitch * (float(c) + ((r & 1) != 0 ? 0.5f : 0.0f)), row * float(r) - 10);
      if (d.outline(at) > keep) continue;
      bool clear = true;
      // paint_eye draws a white of radius 22 at scale 1, so 26 leaves at least 4 units between it
      // and a bubble's edge.
      for (Vec2 eye : d.eyes) clear = clear && glm::distance(eye, at) > kBubbleRadius + 26;
      if (!clear) continue;
      // The order of these pushes is the numbering that patterns and the lit and pressed lists
      // use.
      d.bubbles.push_back(at);
      // Colour goes by row, not by bubble: with four colours, r = 8, 4 and 0 share the first. rows
      // must not be empty, as its size is the divisor.
      d.bubble_colours.push_back(d.rows[size_t(8 - r) % d.rows.size()]);
    }
  return d;
}

std::vector<Color> candies(std::initializer_list<Candy> list) {
  std::vector<Color> out;
  for (Candy c : list) out.push_back(art::lighten(candy(c), 0.08f));
  return out;
}

ToyDesign bear() {
  ToyDesign d;
  d.name = "Bear";
  const Shape head = art::ellipse(Vec2(0, -20), Vec2(230, 200));
  const Shape ears = art::unite(art::circle(Vec2(-165, 165), 75), art::circle(Vec2(165, 165), 75));
  d.outline = art::smooth_unite(head, ears, 30);
  d.eyes = {{-75, 95}, {75, 95}};
  d.body = art::mix(candy(Candy::orange), candy(Candy::yellow), 0.35f);
  d.plate = art::lighten(d.body, 0.35f);
  d.rows = candies({Candy::pink, Candy::orange, Candy::blue, Candy::violet});
  // finish reads the outline, eyes and rows, so it has to come after they are set.
  return finish(std::move(d));
}

ToyDesign bunny() {
  ToyDesign d;
  d.name = "Bunny";
  const Shape head = art::ellipse(Vec2(0, -60), Vec2(215, 185));
  const Shape ears = art::unite(art::capsule(Vec2(-85, 80), Vec2(-110, 250), 58),
                                art::capsule(Vec2(85, 80), Vec2(110, 250), 58));
  d.outline = art::smooth_unite(head, ears, 40);
  d.eyes = {{-70, 40}, {70, 40}};
  d.body = candy(Candy::pink);
  d.plate = art::lighten(d.body, 0.4f);
  d.rows = candies({Candy::violet, Candy::pink, Candy::blue, Candy::pink});
  return finish(std::move(d));
}

ToyDesign cat() {
  ToyDesign d;
  d.name = "Cat";
  const Shape head = art::ellipse(Vec2(0, -30), Vec2(235, 195));
  const Shape ears = art::unite(art::regular_polygon(Vec2(-150, 150), 105, 3, 100, 25),
                                art::regular_polygon(Vec2(150, 150), 105, 3, 80, 25));
  d.outline = art::smooth_unite(head, ears, 30);
  d.eyes = {{-80, 70}, {80, 70}};
  d.body = candy(Candy::violet);
  d.plate = art::lighten(d.body, 0.4f);
  d.rows = candies({Candy::blue, Candy::violet, Candy::pink, Candy::yellow});
  return finish(std::move(d));
}

ToyDesign frog() {
  ToyDesign d;
  d.name = "Frog";
  const Shape head = art::ellipse(Vec2(0, -40), Vec2(245, 180));
  const Shape eyes = art::unite(art::circle(Vec2(-120, 120), 80), art::circle(Vec2(120, 120), 80));
  d.outline = art::smooth_unite(head, eyes, 35);
  d.eyes = {{-120, 130}, {120, 130}};
  d.body = candy(Candy::green);
  d.plate = art::lighten(d.body, 0.35f);
  d.rows = candies({Candy::yellow, Candy::green, Candy::blue, Candy::green});
  return finish(std::move(d));
}

ToyDesign chick() {
  ToyDesign d;
  d.name = "Chick";
  const Shape body = art::ellipse(Vec2(0, -20), Vec2(220, 225));
  const Shape tuft = art::capsule(Vec2(0, 180), Vec2(20, 250), 40);
  d.outline = art::smooth_unite(body, tuft, 35);
  d.eyes = {{-70, 110}, {70, 110}};
  d.body = candy(Candy::yellow);
  d.plate = art::lighten(d.body, 0.3f);
  d.rows = candies({Candy::orange, Candy::yellow, Candy::green, Candy::pink});
  return finish(std::move(d));
}

void paint_eye(engine::Image& img, Vec2 at, float scale) {
  art::fill(img, art::circle(at, 22 * scale), art::ink::white);
  art::fill(img, art::circle(at + Vec2(0, -3) * scale, 14 * scale), art::ink::plum);
  art::fill(img, art::circle(at + Vec2(-5, 5) * scale, 5 * scale), art::ink::white);
}

}  // namespace

// Half the side of a square about the origin that holds the whole outline, plus a margin of 8.
// Bounds reaching -200 and 240 give 248, so a lopsided design keeps the origin at the middle of
// its picture.
float ToyDesign::extent() const {
  const Vec2 far = glm::max(glm::abs(outline.bounds.min), glm::abs(outline.bounds.max));
  return std::max(far.x, far.y) + 8;
}

const std::vector<ToyDesign>& toy_designs() {
  static const std::vector<ToyDesign> designs = {bear(), bunny(), cat(), frog(), chick()};
  return designs;
}

const std::vector<std::vector<int>>& patterns() {
  static const std::vector<std::vector<int>> list = [] {
    // All designs share one list, so indices stay below the smallest bubble count and are valid on
    // every model.
    size_t fewest = toy_designs().front().bubbles.size();
    for (const ToyDesign& d : toy_designs()) fewest = std::min(fewest, d.bubbles.size());
    const int n = int(fewest);
    // Spread picks: each pattern steps through the bubbles by a stride of its own.
    std::vector<std::vector<int>> out;
    // Pattern p starts at bubble 2p. If n were 20, pattern 1 with stride 5 would give 2, 7, 12, 17
    // and then only repeats, so the fill below would add 0.
    const int strides[] = {3, 5, 7, 4, 6, 9, 2, 11};
    for (int p = 0; p < 8; ++p) {
      std::vector<int> pick;
      // The 4 * n limit ends the loop when the stride's cycle is shorter than five. Repeats are
      // skipped because a turn is won by five right presses, which needs five different lit
      // bubbles.
      for (int k = 0; int(pick.size()) < 5 && k < 4 * n; ++k) {
        const int at = (p * 2 + k * strides[p]) % n;
        if (std::find(pick.begin(), pick.end(), at) == pick.end()) pick.push_back(at);
      }
      // A stride that shares a factor with n runs short: fill up in order.
      for (int at = 0; int(pick.size()) < 5 && at < n; ++at)
        if (std::find(pick.begin(), pick.end(), at) == pick.end()) pick.push_back(at);
      out.push_back(std::move(pick));
    }
    return out;
  }();
  return list;
}

std::shared_ptr<engine::MeshData> toy_mesh(const ToyDesign& d) {
  art::BoardShape shape;
  shape.outline = d.outline;
  shape.unit = kWorldScale;
  shape.rim_width = kRimWidth;
  shape.rim_height = kRimHeight;
  shape.plate_height = kPlateHeight;
  // This has to be the extent that toy_texture scales by, or the painted plate, eyes and rings
  // would not line up with the mesh.
  shape.texture_extent = d.extent();
  return art::board_mesh(shape);
}

engine::TexturePtr toy_texture(engine::Engine& e, size_t index) {
  auto sprite = e.service<art::PaintedSprites>().get("popit toys body " + std::to_string(index), [index] {
    const ToyDesign& d = toy_designs()[index];
    const int size = 384;
    engine::Image img(size, size);
    // Pixels per design unit: with an extent of 298 it is 384 / 596, about 0.64, so a square of
    // twice the extent fills the image.
    const float scale = float(size) / (2 * d.extent());
    const Vec2 centre(float(size) * 0.5f);
    // The body colour fills the whole image, 2 pixels past each edge, so parts of the mesh beyond
    // the plate find it as well.
    art::fill(img, art::rounded_rect(centre, centre + Vec2(2), 0), d.body);
    const Shape plate = art::scaled(art::grow(d.outline, -kRimWidth), centre, scale);
    art::fill(img, plate, d.plate);
    art::inner_rim(img, plate, 7 * scale, art::with_alpha(art::ink::shadow, 0.25f));
    for (Vec2 eye : d.eyes) paint_eye(img, centre + eye * scale, scale);
    for (Vec2 b : d.bubbles)
      art::outline(img, art::circle(centre + b * scale, kBubbleRadius * scale), 2.5f * scale,
                   art::with_alpha(art::darken(d.plate, 0.3f), 0.55f));
    return art::Painted{std::move(img)};
  });
  return sprite->texture;
}

std::shared_ptr<engine::MeshData> bubble_mesh() {
  static const auto mesh =
      art::dome_mesh(kBubbleRadius * kWorldScale, kBubbleRadius * kDomeRatio * kWorldScale, Color(1));
  return mesh;
}

engine::MaterialPtr silicone(Color c, engine::TexturePtr tex) {
  engine::MaterialPtr m = scene::lit(c, 0.3f, 14);
  m->texture = std::move(tex);
  return m;
}

engine::TexturePtr ring_texture() {
  static const engine::TexturePtr tex = [] {
    constexpr int size = 128;
    engine::Image img(size, size);
    const Vec2 c(size * 0.5f);
    // A soft halo, and a bright ring just outside the dome's foot.
    art::fill(img, art::circle(c, size * 0.5f), [c](Vec2 p) {
      // Alpha falls in a straight line from 0.7 at the centre to 0 at the image edge; halfway out
      // it is 0.35.
      const float t = glm::distance(p, c) / (size * 0.5f);
      return Color(1, 0.72f, 0.1f, 0.7f * std::clamp(1 - t, 0.0f, 1.0f));
    });
    art::fill(img, art::ring(c, size * 0.37f, size * 0.09f), Color(1, 0.62f, 0.05f, 1));
    art::fill(img, art::ring(c, size * 0.37f, size * 0.045f), Color(1, 1, 1, 1));
    return art::texture(std::move(img), "popit_toys_ring");
  }();
  return tex;
}

engine::TexturePtr glow_texture() {
  static const engine::TexturePtr tex = art::texture(
      art::radial_gradient_image(96, Color(1, 1, 0.88f, 0.95f), Color(1, 0.9f, 0.5f, 0)), "popit_toys_glow");
  return tex;
}

engine::TexturePtr table_texture(engine::Engine& e) {
  auto sprite = e.service<art::PaintedSprites>().get("popit toys table", [] {
    constexpr int w = 256, h = 384;
    engine::Image img(w, h);
    art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::mint));
    uint32_t seed = 17;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      // Dropping the low 8 bits leaves 24, so dividing by 2 to the 24th gives a value from 0 up to
      // but not including 1.
      return float(seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 40; ++i)
      art::fill(img, art::circle(Vec2(next() * w, next() * h), 4 + next() * 10),
                art::with_alpha(art::ink::white, 0.2f + next() * 0.2f));
    return art::Painted{std::move(img)};
  });
  return sprite->texture;
}

engine::SpritePtr wrong_mark(engine::Engine& e) {
  return e.service<art::PaintedSprites>().get("popit toys wrong", [] {
    constexpr int size = 200;
    engine::Image img(size, size);
    const Vec2 c(size * 0.5f);
    art::fill(img, art::circle(c, 92), Color(0.95f, 0.22f, 0.3f, 0.92f));
    art::outline(img, art::circle(c, 92), 8, art::ink::white, -4);
    const Shape cross = art::unite(art::capsule(c + Vec2(-45, -45), c + Vec2(45, 45), 16),
                                   art::capsule(c + Vec2(-45, 45), c + Vec2(45, -45), 16));
    art::fill(img, cross, art::ink::white);
    return art::Painted{std::move(img)};
  });
}

void paint_toy_picture(engine::Image& img, const ToyDesign& d, Vec2 centre, float scale, const std::vector<int>& lit,
                       const std::vector<int>& pressed) {
  const Shape body = art::scaled(d.outline, centre, scale);
  const float span = body.bounds.size().y;
  art::soft_shadow(img, body, {{0, -span * 0.035f}, span * 0.05f, 0.3f, art::ink::shadow});
  art::fill(img, body, d.body);
  art::gloss(img, body, {0.22f, 0.04f, false});
  const Shape plate = art::scaled(art::grow(d.outline, -kRimWidth), centre, scale);
  art::fill(img, plate, d.plate);
  art::inner_rim(img, plate, kRimWidth * scale * 0.35f, art::with_alpha(art::ink::shadow, 0.25f));
  for (Vec2 eye : d.eyes) paint_eye(img, centre + eye * scale, scale);
  const auto has = [](const std::vector<int>& v, int i) { return std::find(v.begin(), v.end(), i) != v.end(); };
  for (size_t i = 0; i < d.bubbles.size(); ++i) {
    const Vec2 at = centre + d.bubbles[i] * scale;
    // The glow goes under its dome, so only the part from 1 to 1.5 radii shows; at the dome's edge
    // t is 0.67 and alpha 0.3.
    if (has(lit, int(i)))
      art::fill(img, art::circle(at, kBubbleRadius * scale * 1.5f), [&](Vec2 p) {
        const float t = std::clamp(glm::distance(p, at) / (kBubbleRadius * scale * 1.5f), 0.0f, 1.0f);
        return Color(1, 0.95f, 0.5f, 0.9f * (1 - t));
      });
    art::paint_pop_dome(img, at, kBubbleRadius * scale, d.bubble_colours[i], has(pressed, int(i)));
  }
}

engine::SpritePtr card_sprite(engine::Engine& e, size_t index) {
  return e.service<art::PaintedSprites>().get("popit toys card " + std::to_string(index), [index] {
    constexpr int size = 150;
    engine::Image img = art::card_image(size, size, 30, art::ink::paper);
    const ToyDesign& d = toy_designs()[index];
    // The extent maps to 0.4 * 150 = 60 pixels, so the toy fits in 120 of the card's 150, centred
    // 3 pixels off the middle.
    paint_toy_picture(img, d, Vec2(float(size) * 0.5f, float(size) * 0.52f), float(size) * 0.4f / d.extent());
    return art::Painted{std::move(img)};
  });
}

void paint_thumbnail(engine::Image& img) {
  art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::mint));
  const float size = float(std::min(img.width, img.height));
  const ToyDesign& d = toy_designs()[0];
  // Pattern 1 is lit and its first two bubbles are sunk, like a turn in progress; 0.45 of the
  // shorter side makes the toy fill at most nine tenths of it.
  paint_toy_picture(img, d, Vec2(float(img.width), float(img.height)) * 0.5f, size * 0.45f / d.extent(),
                    patterns()[1], {patterns()[1][0], patterns()[1][1]});
}

}  // namespace toys::pop_toys
