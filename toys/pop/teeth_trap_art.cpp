/*
 * Draws the open and shut mouths, the teeth, the blast, the backdrop and the menu picture, and
 * supplies the three sounds. Shapes are laid out in design units around the mouth's centre, with y
 * upward, then scaled and moved into place by each painter. The same painters therefore serve the
 * full-size sprites, drawn at scale 1, and the smaller thumbnail. tooth_spots holds the layout of
 * both jaws, and a tooth lands in its gum when it is painted with the same centre and scale as the
 * mouth.
 */
#include "toys/pop/teeth_trap_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "art/canvas.h"
#include "art/palette.h"
#include "art/pop_domes.h"
#include "art/sounds.h"
#include "toys/common/scene_objects.h"

namespace toys::teeth {

namespace {

using art::Shape;
using engine::Color;

constexpr Vec2 kLips{450, 330};      // the open lips' radii
constexpr Vec2 kThroat{380, 262};    // the open mouth inside them
constexpr Vec2 kGumEdge{390, 175};   // where the gums end and the teeth hang
constexpr Vec2 kShutLips{450, 215};  // the lips pressed shut
constexpr Vec2 kShutGap{372, 104};   // the clenched teeth between them
constexpr float kBlastRadius = 340;

const Color kLipRed = engine::rgb(0xE8435A);
const Color kLipLight = engine::rgb(0xFF7A86);
const Color kThroatDeep = engine::rgb(0x4A0F22);
const Color kThroatLit = engine::rgb(0x82203C);
const Color kGum = engine::rgb(0xFF9AAE);
const Color kTongue = engine::rgb(0xF2708A);
const Color kIvory = engine::rgb(0xFFFDF6);
const Color kIvoryShade = engine::rgb(0xE6DDCF);
const Color kToothLine = engine::rgb(0xC9BBA8);

float gum_edge(float x) {
  // Clamping keeps the square root's argument from going negative: the edge is 175 high at x = 0
  // and 0 from x = 390 outward.
  const float t = std::clamp(x / kGumEdge.x, -1.0f, 1.0f);
  return kGumEdge.y * std::sqrt(1 - t * t);
}

Shape tooth_shape(Vec2 at, float size) {
  const Vec2 half = kToothHalf * size;
  return art::rounded_rect(at, half, half.x * 0.62f);
}

// Takes a shape already scaled and placed, so px has to carry the same scale for the line widths
// to match it. The upper flag turns the shading over, because the gum is above an upper tooth and
// below a lower one.
void paint_tooth_body(engine::Image& img, const Shape& body, bool upper, float px) {
  const float y0 = body.bounds.min.y, y1 = body.bounds.max.y;
  // Shaded toward the gum, bright at the biting edge.
  art::fill(img, body, upper ? art::vertical(y0, kIvory, y1, kIvoryShade) : art::vertical(y0, kIvoryShade, y1, kIvory));
  art::inner_rim(img, body, 7 * px, art::with_alpha(kToothLine, 0.55f));
  art::outline(img, body, 2.5f * px, art::with_alpha(kToothLine, 0.9f));
  art::gloss(img, body, {0.75f, 0.12f, true});
}

// Paints at scale 1 in the middle of an image of twice `half`, rounded up to whole pixels: the
// open mouth's half of 490 by 390 gives 980 by 780.
engine::SpritePtr painted_at(engine::Engine& e, const std::string& key, Vec2 half,
                             void (*paint)(engine::Image&, Vec2, float)) {
  return scene::painted(
      e, key,
      [half, paint] {
        engine::Image img(int(std::ceil(2 * half.x)), int(std::ceil(2 * half.y)));
        paint(img, Vec2(float(img.width), float(img.height)) * 0.5f, 1);
        return img;
      },
      kDesignPerUnit);
}

}  // namespace

const std::vector<ToothSpot>& tooth_spots() {
  // Built once, upper jaw first: 0 to 5 are the upper teeth from left to right and 6 to 11 the
  // lower ones. The thumbnail picks teeth by these indices, so the order matters.
  static const std::vector<ToothSpot> spots = [] {
    std::vector<ToothSpot> out;
    for (bool upper : {true, false})
      for (int i = 0; i < 6; ++i) {
        // Six teeth 110 apart, centred on zero: -275, -165, -55, 55, 165 and 275.
        const float x = 110 * (float(i) - 2.5f);
        const float back = std::abs(x) / 275;  // 0.2 at the front, 1 at the back
        // Squaring keeps the front teeth close in size and shrinks the back ones faster: about
        // 1.03, 0.95 and 0.78 from front to back.
        const float size = 1.04f - 0.26f * back * back;
        // Tucked a little into the gum the tooth hangs from.
        const float y = gum_edge(x) + 14 - kToothHalf.y * size;
        // The lower jaw mirrors the upper one by negating y.
        out.push_back({Vec2(x, upper ? y : -y), size, upper});
      }
    return out;
  }();
  return spots;
}

void paint_mouth_open(engine::Image& img, Vec2 centre, float scale) {
  // Scales about the origin before shifting; the other order would scale the centre as well and
  // move the mouth.
  const auto at = [&](Shape s) { return art::shifted(art::scaled(std::move(s), Vec2(0), scale), centre); };
  const Shape lips = at(art::ellipse(Vec2(0), kLips));
  const Shape throat = at(art::ellipse(Vec2(0), kThroat));
  // Drawn before the lips, which then cover all but the part that spreads past them.
  art::soft_shadow(img, lips, {{0, -18 * scale}, 36 * scale, 0.3f, art::ink::shadow});
  art::fill(img, lips, art::vertical(lips.bounds.min.y, art::darken(kLipRed, 0.12f), lips.bounds.max.y, kLipLight));
  art::inner_rim(img, lips, 26 * scale, art::with_alpha(art::darken(kLipRed, 0.4f), 0.35f));
  art::gloss(img, lips, {0.45f, 0.04f, true});
  art::fill(img, throat, art::radial(centre, kThroat.x * scale, kThroatLit, kThroatDeep));
  // The tongue lies at the back of the lower jaw.
  const Shape tongue = art::intersect(at(art::ellipse(Vec2(0, -70), Vec2(210, 88))), throat);
  art::fill(img, tongue, art::vertical(tongue.bounds.min.y, art::darken(kTongue, 0.15f), tongue.bounds.max.y, kTongue));
  art::fill(img, at(art::capsule(Vec2(0, -20), Vec2(0, -110), 7)), art::with_alpha(art::darken(kTongue, 0.3f), 0.6f));
  art::gloss(img, tongue, {0.3f, 0.2f, false});
  // The gums: the throat outside the opening the teeth hang into.
  const Shape gums = art::subtract(throat, at(art::ellipse(Vec2(0), kGumEdge)));
  // The opening is slightly wider than the throat, 390 against 380, so what remains is an upper
  // and a lower band that don't join at the corners.
  art::fill(img, gums, kGum);
  art::inner_rim(img, gums, 18 * scale, art::with_alpha(art::darken(kGum, 0.35f), 0.5f));
  // Comes after the gums so that the shade at the throat's edge falls on them too.
  art::inner_rim(img, throat, 22 * scale, art::with_alpha(art::ink::shadow, 0.45f));
}

void paint_tooth(engine::Image& img, Vec2 centre, float scale, const ToothSpot& spot) {
  const Shape body = art::shifted(art::scaled(tooth_shape(spot.at, spot.size), Vec2(0), scale), centre);
  paint_tooth_body(img, body, spot.upper, scale);
}

void paint_mouth_shut(engine::Image& img, Vec2 centre, float scale) {
  const auto at = [&](Shape s) { return art::shifted(art::scaled(std::move(s), Vec2(0), scale), centre); };
  const Shape lips = at(art::ellipse(Vec2(0), kShutLips));
  const Shape gap = at(art::ellipse(Vec2(0), kShutGap));
  art::soft_shadow(img, lips, {{0, -18 * scale}, 36 * scale, 0.3f, art::ink::shadow});
  art::fill(img, lips, art::vertical(lips.bounds.min.y, art::darken(kLipRed, 0.12f), lips.bounds.max.y, kLipLight));
  art::inner_rim(img, lips, 24 * scale, art::with_alpha(art::darken(kLipRed, 0.4f), 0.35f));
  art::gloss(img, lips, {0.45f, 0.04f, true});
  art::fill(img, gap, kThroatDeep);
  // Both rows clenched edge to edge, cut by the lips.
  for (bool upper : {true, false})
    for (int i = 0; i < 6; ++i) {
      const float x = 110 * (float(i) - 2.5f);
      const Vec2 mid(x, upper ? 52 : -52);
      // Each tooth reaches from the middle line to 104, the gap's full half-height, so the rows
      // touch. The gap is an ellipse, about 51 high where the outermost teeth end, and the
      // intersection trims their corners to it.
      const Shape tooth = art::intersect(at(art::rounded_rect(mid, Vec2(50, 52), 22)), gap);
      paint_tooth_body(img, tooth, upper, scale);
    }
  art::inner_rim(img, gap, 16 * scale, art::with_alpha(art::ink::shadow, 0.35f));
}

void paint_blast(engine::Image& img, Vec2 centre, float scale) {
  const auto at = [&](Shape s) { return art::shifted(art::scaled(std::move(s), Vec2(0), scale), centre); };
  const float r = kBlastRadius;
  // Painted from the largest to the smallest, each layer covering the middle of the last: radii of
  // 340, about 252, 163 and 68.
  art::fill(img, at(art::star(Vec2(0), r, r * 0.62f, 14, 90, 12)), engine::rgb(0xFF6A2B));
  art::fill(img, at(art::star(Vec2(0), r * 0.74f, r * 0.46f, 11, 74, 10)), engine::rgb(0xFFB020));
  art::fill(img, at(art::star(Vec2(0), r * 0.48f, r * 0.3f, 9, 50, 8)), engine::rgb(0xFFE45C));
  art::fill(img, at(art::circle(Vec2(0), r * 0.2f)), engine::rgb(0xFFF8D8));
}

engine::SpritePtr mouth_open_sprite(engine::Engine& e) {
  // The extra 40 by 60 gives the shadow room, with more in height because it drops 18 below the
  // lips.
  return painted_at(e, "teeth trap mouth open", kLips + Vec2(40, 60), paint_mouth_open);
}

engine::SpritePtr mouth_shut_sprite(engine::Engine& e) {
  return painted_at(e, "teeth trap mouth shut", kShutLips + Vec2(40, 60), paint_mouth_shut);
}

engine::SpritePtr blast_sprite(engine::Engine& e) {
  return painted_at(e, "teeth trap blast", Vec2(kBlastRadius + 8), paint_blast);
}

engine::SpritePtr tooth_sprite(engine::Engine& e, const ToothSpot& spot) {
  char key[64];
  // The name holds size and jaw but not x, so a left tooth and its mirror on the right share one:
  // twelve spots need six names. Anything else that changes the picture has to go into the name as
  // well.
  std::snprintf(key, sizeof key, "teeth trap tooth %.3f %d", spot.size, spot.upper ? 1 : 0);
  return scene::painted(
      e, key,
      [spot] {
        // The margin keeps the outline from being cut at the border.
        const Vec2 half = kToothHalf * spot.size + Vec2(6);
        engine::Image img(int(std::ceil(2 * half.x)), int(std::ceil(2 * half.y)));
        ToothSpot centred = spot;
        // The picture is centred on the tooth itself; its place in the mouth is left to whoever
        // positions the sprite.
        centred.at = Vec2(0);
        paint_tooth(img, Vec2(float(img.width), float(img.height)) * 0.5f, 1, centred);
        return img;
      },
      kDesignPerUnit);
}

engine::SpritePtr backdrop_sprite(engine::Engine& e) {
  return scene::painted(e, "teeth trap backdrop", [] {
    constexpr int w = 216, h = 384;
    engine::Image img(w, h);
    art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::mint));
    uint32_t seed = 29;
    auto next = [&seed] {
      // Unsigned overflow wraps, and the top 24 bits give a value from 0 up to but not including
      // 1.
      seed = seed * 1664525u + 1013904223u;
      return float(seed >> 8) / float(1 << 24);
    };
    // Candy confetti scattered about.
    for (int i = 0; i < 36; ++i) {
      // The remainder cycles through the candy colours, so the number of dots may exceed the
      // number of colours.
      const Color c = art::tone(art::Candy(i % int(art::Candy::count))).base;
      art::fill(img, art::circle(Vec2(next() * w, next() * h), 1.5f + next() * 3), art::with_alpha(c, 0.35f));
    }
    return img;
  }, 20);
}

const engine::ClipPtr& tooth_pop_clip() {
  // Uses the third of the pop dome clips, so that list must hold at least three.
  return art::pop_dome_clips()[2];
}

const engine::ClipPtr& snap_clip() {
  // Static, so the returned reference stays valid after the call.
  static const engine::ClipPtr clip = art::crack_sound({.seed = 9, .pitch = 1.25f, .volume = 0.8f, .name = "teeth_snap"});
  return clip;
}

const engine::ClipPtr& blast_clip() {
  static const engine::ClipPtr clip = art::thud_sound({.seed = 3, .pitch = 0.7f, .volume = 0.9f, .name = "teeth_blast"});
  return clip;
}

void paint_thumbnail(engine::Image& img) {
  art::fill_vertical_gradient(img, art::backdrop(art::Backdrop::mint));
  const float size = float(std::min(img.width, img.height));
  // Makes the lips 92% of the shorter side: at 500 pixels they reach 230 from the centre and leave
  // 20 on each side.
  const float scale = size * 0.46f / kLips.x;
  const Vec2 centre = Vec2(float(img.width), float(img.height)) * 0.5f;
  paint_mouth_open(img, centre, scale);
  const std::vector<ToothSpot>& spots = tooth_spots();
  // Leaves out 2 and 8, the upper and lower teeth at x = -55, so the picture shows a gap as if two
  // had been popped.
  for (size_t i = 0; i < spots.size(); ++i)
    if (i != 2 && i != 8) paint_tooth(img, centre, scale, spots[i]);
}

}  // namespace toys::teeth
