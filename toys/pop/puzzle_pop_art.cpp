/*
 * Paints the toy's pictures from shapes and palette colours and hands them out as sprites or
 * textures. One table of stage looks and one dome grid feed the painters, so pieces, wells and
 * pressed bubbles line up, and the scene places its bubble colliders with the same functions. The
 * piece and alien painters take a centre and a scale in pixels, which lets the menu picture reuse
 * them at its own size.
 */
#include "toys/pop/puzzle_pop_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "art/canvas.h"
#include "art/palette.h"
#include "art/pop_domes.h"
#include "toys/common/scene_objects.h"

namespace toys::puzzle_pop {

namespace {

using art::Candy;
using art::Shape;
using engine::Color;
using engine::Image;
using Vec2 = glm::vec2;

// With 3.3 and 0.04 this is 3.26. Centres lie 1.65 from the middle, so a quarter stops 0.02 short
// of it and two neighbours stand 0.04 apart.
constexpr float kQuarter = kBoardHalf - kGap;  // a quarter's side
constexpr float kRim = 0.2f;                   // bare rim inside a quarter's edge
constexpr float kOuterCorner = 0.9f, kInnerCorner = 0.14f;

Color candy(Candy c) {
  return art::tone(c).base;
}

// Quarter q's outline in pixels, centred at `at`, `ppu` pixels a unit:
// round at the board's corner, nearly square where it meets the others.
Shape quarter_shape(int q, Vec2 at, float ppu) {
  const float half = kQuarter * 0.5f * ppu;
  const Shape body = art::rounded_rect(at, Vec2(half), kInnerCorner * ppu);
  // The signs must match quarter_centre, or the round corner turns away from the board's: quarter
  // 1 gives (1, 1), up and to the right.
  const Vec2 out(q % 2 == 0 ? -1.0f : 1.0f, q < 2 ? 1.0f : -1.0f);
  // The outer corner is cut round: what lies outside a big rounded square.
  const float r = kOuterCorner * ppu;
  const Vec2 corner = at + out * half;
  // This square shares the outer corner but is half as large again, so its other three corners
  // fall beyond the body and cut nothing: against a side of 3.26 it reaches 4.89 inward.
  const Shape keep = art::rounded_rect(corner - out * half * 1.5f, Vec2(half * 1.5f), r);
  return art::intersect(body, keep);
}

void paint_piece(Image& img, int stage, int q, Vec2 at, float ppu, bool with_shadow) {
  const StageLook& look = stage_look(stage);
  const Color c = look.piece[q];
  const Shape s = quarter_shape(q, at, ppu);
  if (with_shadow) art::soft_shadow(img, s, {{0, -0.06f * ppu}, 0.12f * ppu, 0.3f, art::ink::shadow});
  art::fill(img, s, art::linear(at + Vec2(0, kQuarter * 0.5f * ppu), art::lighten(c, 0.12f),
                                at - Vec2(0, kQuarter * 0.5f * ppu), art::darken(c, 0.08f)));
  art::inner_rim(img, s, 0.1f * ppu, art::with_alpha(art::ink::shadow, 0.18f));
  art::outline(img, s, 0.04f * ppu, art::with_alpha(art::ink::white, 0.55f), -0.07f * ppu);
  const float r = dome_radius(stage) * ppu;
  for (Vec2 d : quarter_domes(stage)) {
    // A darker disc a tenth wider than the dome shows as a ring around it, so it must be painted
    // first.
    art::fill(img, art::circle(at + d * ppu, r * 1.1f), art::with_alpha(art::darken(c, 0.25f), 0.5f));
    art::paint_pop_dome(img, at + d * ppu, r, c, false);
  }
  art::gloss(img, s, {0.22f, 0.06f, false});
}

Image square(int px) {
  return Image(px, px);
}

// Coordinates are in units around `at`, from -2.6 at the foot to 2.54 at the antenna tips.
// alien_sprite leaves 2.8 below and 2.6 above, so a taller figure needs a larger image there.
void paint_alien(Image& img, int stage, Vec2 at, float ppu) {
  const Color body = stage_look(stage).alien;
  const Color deep = art::darken(body, 0.2f);
  auto p = [&](float x, float y) { return at + Vec2(x, y) * ppu; };
  // Antennae with glowing tips.
  for (float side : {-1.0f, 1.0f}) {
    // The feet of the antennae lie inside the head, which is painted later and hides the joins.
    art::fill(img, art::capsule(p(side * 0.7f, 1.2f), p(side * 1.2f, 2.3f), 0.08f * ppu), deep);
    art::fill(img, art::circle(p(side * 1.2f, 2.3f), 0.24f * ppu),
              art::radial(p(side * 1.15f, 2.38f), 0.3f * ppu, art::lighten(candy(Candy::yellow), 0.4f),
                          candy(Candy::yellow)));
  }
  const Shape head = art::smooth_unite(art::ellipse(p(0, 0.3f), Vec2(1.9f, 1.55f) * ppu),
                                       art::ellipse(p(0, -1.3f), Vec2(2.5f, 1.3f) * ppu), 0.5f * ppu);
  art::soft_shadow(img, head, {{0, -0.08f * ppu}, 0.15f * ppu, 0.25f, art::ink::shadow});
  art::fill(img, head, art::radial(p(-0.6f, 0.9f), 3.2f * ppu, art::lighten(body, 0.2f), deep));
  art::outline(img, head, 0.06f * ppu, art::darken(body, 0.35f));
  art::gloss(img, head, {0.3f, 0.1f, false});
  // Two big eyes and a grin, cheeks a shade warmer.
  for (float side : {-1.0f, 1.0f}) {
    art::fill(img, art::ellipse(p(side * 0.7f, 0.45f), Vec2(0.5f, 0.58f) * ppu), art::ink::white);
    art::fill(img, art::circle(p(side * 0.62f, 0.38f), 0.3f * ppu), art::ink::plum);
    art::fill(img, art::circle(p(side * 0.52f, 0.5f), 0.1f * ppu), art::ink::white);
    art::fill(img, art::ellipse(p(side * 1.25f, -0.3f), Vec2(0.28f, 0.16f) * ppu),
              art::with_alpha(candy(Candy::pink), 0.55f));
  }
  // The cutting ellipse is wider and sits 0.2 higher, so a crescent is left, 0.2 thick in the
  // middle and thinning towards its ends.
  const Shape smile = art::subtract(art::ellipse(p(0, -0.25f), Vec2(0.55f, 0.42f) * ppu),
                                    art::ellipse(p(0, -0.05f), Vec2(0.65f, 0.42f) * ppu));
  art::fill(img, smile, art::ink::plum);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so the reference may be
// kept. No stage's pieces use its alien's colour, which tints the frame behind them. A stage
// outside the table is clamped: -1 gives the first look, 7 the last.
const StageLook& stage_look(int stage) {
  static const StageLook looks[4] = {
      {candy(Candy::green), {candy(Candy::pink), candy(Candy::orange), candy(Candy::blue), candy(Candy::yellow)}, 2},
      {candy(Candy::violet), {candy(Candy::yellow), candy(Candy::green), candy(Candy::pink), candy(Candy::blue)}, 3},
      {candy(Candy::blue), {candy(Candy::orange), candy(Candy::violet), candy(Candy::green), candy(Candy::pink)}, 2},
      {candy(Candy::orange), {candy(Candy::blue), candy(Candy::pink), candy(Candy::yellow), candy(Candy::violet)}, 3},
  };
  return looks[std::clamp(stage, 0, 3)];
}

glm::vec2 quarter_centre(int q) {
  const float d = kBoardHalf * 0.5f;
  return {q % 2 == 0 ? -d : d, q < 2 ? d : -d};
}

// The radius is 0.4 of a grid cell, leaving a fifth of the cell between neighbours. Two domes a
// side give (3.26 - 0.4) / 2 * 0.4 = 0.572, three give about 0.381. The bubble colliders use it
// too.
float dome_radius(int stage) {
  const int n = stage_look(stage).domes_per_side;
  return (kQuarter - 2 * kRim) / float(n) * 0.4f;
}

// Rows run from the top down, each from left to right, and the scene numbers its bubbles in this
// order. With two a side the first centre is (-0.715, 0.715).
std::vector<glm::vec2> quarter_domes(int stage) {
  const int n = stage_look(stage).domes_per_side;
  const float cell = (kQuarter - 2 * kRim) / float(n);
  std::vector<glm::vec2> out;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      out.emplace_back(-kQuarter * 0.5f + kRim + cell * (float(x) + 0.5f), kQuarter * 0.5f - kRim - cell * (float(y) + 0.5f));
  return out;
}

engine::SpritePtr piece_sprite(engine::Engine& e, int stage, int q) {
  return scene::painted(e, "puzzle pop piece " + std::to_string(stage) + " " + std::to_string(q), [=] {
    // The extra 0.4 leaves 0.2 on each side, room for the shadow that drops 0.06 and spreads 0.12.
    const int px = int(std::ceil((kQuarter + 0.4f) * kPixelsPerUnit));
    Image img = square(px);
    paint_piece(img, stage, q, Vec2(float(px) * 0.5f), kPixelsPerUnit, true);
    return img;
  }, kPixelsPerUnit);
}

// One picture serves all domes of a quarter, as they share radius and colour. The scene lays it
// over the raised dome painted into the piece.
engine::SpritePtr pressed_dome_sprite(engine::Engine& e, int stage, int q) {
  return scene::painted(e, "puzzle pop pressed " + std::to_string(stage) + " " + std::to_string(q), [=] {
    const float r = dome_radius(stage) * kPixelsPerUnit;
    const int px = int(std::ceil(r * 2.6f));
    Image img = square(px);
    art::paint_pop_dome(img, Vec2(float(px) * 0.5f), r, stage_look(stage).piece[q], true);
    return img;
  }, kPixelsPerUnit);
}

engine::SpritePtr frame_sprite(engine::Engine& e, int stage) {
  return scene::painted(e, "puzzle pop frame " + std::to_string(stage), [=] {
    constexpr float ppu = kPixelsPerUnit;
    const int px = int(std::ceil((2 * kBoardHalf + 0.8f) * ppu));
    Image img = square(px);
    const Vec2 c(float(px) * 0.5f);
    const Shape frame = art::rounded_rect(c, Vec2((kBoardHalf + 0.2f) * ppu), (kOuterCorner + 0.2f) * ppu);
    const Color base = art::lighten(stage_look(stage).alien, 0.55f);
    art::soft_shadow(img, frame, {{0, -0.1f * ppu}, 0.2f * ppu, 0.3f, art::ink::shadow});
    art::fill(img, frame, base);
    art::outline(img, frame, 0.05f * ppu, art::darken(base, 0.25f));
    // Each well a shade deeper with a dotted ghost of its domes.
    for (int q = 0; q < 4; ++q) {
      const Vec2 at = c + quarter_centre(q) * ppu;
      // The same outline and centre as the piece itself, so a placed piece covers its well exactly
      // and the rings below fall under its domes.
      const Shape well = quarter_shape(q, at, ppu);
      art::fill(img, well, art::darken(base, 0.16f));
      art::inner_rim(img, well, 0.14f * ppu, art::with_alpha(art::ink::shadow, 0.25f));
      for (Vec2 d : quarter_domes(stage))
        art::outline(img, art::circle(at + d * ppu, dome_radius(stage) * ppu), 0.035f * ppu,
                     art::with_alpha(art::ink::white, 0.45f));
    }
    return img;
  }, kPixelsPerUnit);
}

engine::SpritePtr shine_sprite(engine::Engine& e) {
  return scene::painted(e, "puzzle pop shine", [] {
    // Painted at 50 pixels a unit, and the same 50 goes to the sprite below: change one alone and
    // the glow no longer matches the board's size.
    constexpr float ppu = kPixelsPerUnit / 2;
    const int px = int(std::ceil((2 * kBoardHalf + 1.2f) * ppu));
    Image img = square(px);
    const Vec2 c(float(px) * 0.5f);
    const Shape rim = art::rounded_rect(c, Vec2((kBoardHalf + 0.12f) * ppu), (kOuterCorner + 0.1f) * ppu);
    art::outline(img, rim, 0.24f * ppu, art::with_alpha(art::lighten(candy(Candy::yellow), 0.5f), 0.45f), 0.12f * ppu);
    art::outline(img, rim, 0.1f * ppu, art::with_alpha(art::ink::white, 0.9f));
    return img;
  }, kPixelsPerUnit / 2);
}

engine::SpritePtr alien_sprite(engine::Engine& e, int stage) {
  return scene::painted(e, "puzzle pop alien " + std::to_string(stage), [=] {
    constexpr float ppu = kPixelsPerUnit;
    Image img(int(5.6f * ppu), int(5.4f * ppu));
    paint_alien(img, stage, Vec2(2.8f, 2.8f) * ppu, ppu);
    return img;
  }, kPixelsPerUnit);
}

engine::SpritePtr tray_sprite(engine::Engine& e) {
  return scene::painted(e, "puzzle pop tray", [] {
    constexpr float ppu = kPixelsPerUnit / 2;
    Image img(int(10.4f * ppu), int(2.6f * ppu));
    const Shape tray = art::rounded_rect(Vec2(5.2f, 1.35f) * ppu, Vec2(4.9f, 1.05f) * ppu, 0.5f * ppu);
    art::soft_shadow(img, tray, {{0, -0.06f * ppu}, 0.14f * ppu, 0.25f, art::ink::shadow});
    art::fill(img, tray, art::with_alpha(art::ink::paper, 0.92f));
    art::inner_rim(img, tray, 0.12f * ppu, art::with_alpha(art::ink::shadow, 0.12f));
    return img;
  }, kPixelsPerUnit / 2);
}

// Laid out in pixels. The closing pair anchors the picture at (0.42, 0.95) of 120 x 160, about
// (50, 152), just inside the fingertip that ends at 154. If the finger moves, the anchor must
// follow, or the hand points beside its bubble.
engine::SpritePtr hand_sprite(engine::Engine& e) {
  return scene::painted(e, "puzzle pop hand", [] {
    Image img(120, 160);
    const Color skin = engine::rgb(0xFFD9B8), line = art::ink::plum;
    const Shape palm = art::rounded_rect({62, 52}, {36, 34}, 18);
    const Shape finger = art::capsule({50, 80}, {50, 140}, 14);
    const Shape knuckles = art::unite(art::circle({74, 84}, 13), art::circle({92, 76}, 12));
    const Shape hand = art::smooth_unite(art::unite(palm, knuckles), finger, 6);
    art::soft_shadow(img, hand, {{3, -5}, 8, 0.3f, art::ink::shadow});
    art::fill(img, hand, skin);
    art::outline(img, hand, 5, line);
    return img;
  }, kPixelsPerUnit, {0.42f, 0.95f});
}

engine::SpritePtr backdrop_sprite(engine::Engine& e) {
  return scene::painted(e, "puzzle pop backdrop", [] {
    constexpr int w = 216, h = 384;
    Image img(w, h);
    art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::lilac));
    // A fixed seed repeats the scatter on each run. The multiplication wraps at 32 bits, and the
    // top 24 bits divided by 2^24 give a value from 0 up to but not including 1.
    uint32_t seed = 23;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / float(1 << 24);
    };
    // Little stars and planets drifting in the background.
    for (int i = 0; i < 26; ++i)
      art::fill(img, art::star(Vec2(next() * w, next() * h), 3 + next() * 3, 1.3f, 4, 45),
                art::with_alpha(art::ink::white, 0.35f + next() * 0.3f));
    for (int i = 0; i < 5; ++i) {
      const Candy c = Candy(i % int(Candy::count));
      art::fill(img, art::circle(Vec2(next() * w, next() * h), 5 + next() * 8), art::with_alpha(candy(c), 0.28f));
    }
    return img;
  }, 20);
}

engine::SpritePtr retry_sprite(engine::Engine& e) {
  return scene::painted(e, "puzzle pop retry", [] {
    Image img(220, 220);
    const Vec2 c(110, 110);
    const Shape disc = art::circle(c, 96);
    art::soft_shadow(img, disc, {{0, -6}, 10, 0.3f, art::ink::shadow});
    art::fill(img, disc, art::radial({90, 135}, 130, art::lighten(candy(Candy::green), 0.2f), art::darken(candy(Candy::green), 0.1f)));
    art::outline(img, disc, 6, art::ink::white, -4);
    // A round arrow: most of a ring and its head.
    const Shape arc = art::subtract(art::ring(c, 50, 18), art::polygon({{110, 110}, {180, 180}, {180, 110}}));
    // The wedge took the ring's first 45 degrees, from the right upward. The head starts at the
    // lower end of that gap and points up into it.
    art::fill(img, arc, art::ink::white);
    art::fill(img, art::polygon({{140, 120}, {185, 120}, {162, 155}}), art::ink::white);
    return img;
  }, kPixelsPerUnit);
}

engine::TexturePtr confetti_texture(engine::Engine& e) {
  return scene::painted(e, "puzzle pop confetti", [] {
    Image img(24, 16);
    // White, so the particles' start colour decides what is seen.
    art::fill(img, art::rounded_rect({12, 8}, {10, 6}, 2), Color(1));
    return img;
  })->texture;
}

engine::TexturePtr fleck_texture(engine::Engine& e) {
  return scene::painted(e, "puzzle pop fleck", [] {
    Image img(24, 24);
    art::fill(img, art::circle({12, 12}, 10), art::radial({12, 12}, 11, Color(1), art::with_alpha(Color(1), 0.2f)));
    return img;
  })->texture;
}

void paint_thumbnail(Image& img) {
  art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::lilac));
  const float size = float(std::min(img.width, img.height));
  // The shorter side spans 9.5 units: 380 pixels give 40 a unit. The antenna tips then reach 4.63
  // above the centre and the frame 4.5 below, both within 4.75.
  const float ppu = size / 9.5f;
  const Vec2 c = Vec2(float(img.width), float(img.height)) * 0.5f;
  paint_alien(img, 0, c + Vec2(0, 2.6f) * ppu, ppu * 0.8f);
  const Vec2 board = c - Vec2(0, 1.0f) * ppu;
  art::fill(img, art::rounded_rect(board, Vec2(kBoardHalf + 0.2f) * ppu, (kOuterCorner + 0.2f) * ppu),
            art::lighten(stage_look(0).alien, 0.55f));
  // Three pieces lie in place without a shadow. The fourth slot shows its bare well, and its piece
  // comes last, shifted and at three quarters of its size, so it lies over the board.
  for (int q = 0; q < 3; ++q) paint_piece(img, 0, q, board + quarter_centre(q) * ppu, ppu, false);
  art::fill(img, quarter_shape(3, board + quarter_centre(3) * ppu, ppu), art::darken(art::lighten(stage_look(0).alien, 0.55f), 0.16f));
  paint_piece(img, 0, 3, board + quarter_centre(3) * ppu + Vec2(0.9f, -0.9f) * ppu, ppu * 0.75f, true);
}

}  // namespace toys::puzzle_pop
