/*
 * Paints the boxes, devices, films and backdrop of the peeling toy and makes its sounds. The
 * design table gives sizes in reference pixels; a box painter gets a target rectangle, divides its
 * width by the design's width for a scale s, and sizes its details by it, so one painter serves a
 * sprite, the picture on a lid and the thumbnail. Later fills lie over earlier ones, so the order
 * inside a painter is part of the picture. The sprite functions hand these painters to
 * scene::painted under a key for each picture, and clips() builds the sounds once.
 */
#include "toys/book/protector_peeling_art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <string>
#include <utility>

#include "art/sounds.h"
#include "art/sprites.h"
#include "toys/common/scene_objects.h"

namespace toys::peel_art {

namespace {

using art::Bounds;
using art::Image;
using art::Shape;
using engine::rgb;
namespace ink = art::ink;

constexpr float pi = std::numbers::pi_v<float>;

// Pictures are painted at a part of their reference size: the carton and the
// lid are soft light and card, the device and the film carry fine detail.
constexpr float kCartonScale = 0.5f;
constexpr float kDeviceScale = 0.75f;

// The light comes from the upper left; a shade runs down and to the right.
art::Paint lit_across(Bounds b, Color top_left, Color bottom_right) {
  // The y axis points up, so the top left is min.x with max.y.
  return art::linear({b.min.x, b.max.y}, top_left, {b.max.x, b.min.y}, bottom_right);
}

// A band of light across a shape along a diagonal: `at` (-1..1 along the
// diagonal), `width` and `alpha` of its brightest line.
art::Paint sheen(Bounds b, float at, float width, float alpha) {
  // The band is a bell curve along dir, which points right and down, so a negative `at` moves it
  // towards the upper left. Distances are in half diagonals of the bounds: with width 0.18 and
  // alpha 0.12 the line is 0.12 at its middle and about 0.044 at 0.18 to either side. The paint
  // has no edge of its own; the shape it fills cuts it off.
  const Vec2 c = b.center();
  const Vec2 dir = glm::normalize(Vec2(1.0f, -1.6f));
  const float reach = glm::length(b.size()) * 0.5f;
  // Captures by value, since the paint is called after this function has returned and its locals
  // are gone.
  return [=](Vec2 p) {
    const float d = glm::dot(p - c, dir) / reach - at;
    return art::with_alpha(ink::white, alpha * std::exp(-(d * d) / (width * width)));
  };
}

// --- The devices ---

// A rounded square app icon in a candy tone with a glint.
void app_icon(Image& img, Vec2 at, float size, Color c) {
  // rounded_rect takes a centre, half extents and a corner radius, so an icon of size 74 has half
  // extents of 37 and a radius of 17.76.
  const Shape icon = art::rounded_rect(at, Vec2(size * 0.5f), size * 0.24f);
  art::fill(img, icon, lit_across(icon.bounds, art::lighten(c, 0.25f), c));
  art::fill(img, art::rounded_rect(at + Vec2(0, size * 0.05f), Vec2(size * 0.2f), size * 0.08f),
            art::with_alpha(ink::white, 0.85f));
}

// Positions are fractions of the screen from its bottom left corner and may lie outside it. Each
// overlay is therefore intersected with the screen, or it would spill over the rounded corners
// onto the body.
void paint_wallpaper(Image& img, const BoxDesign& d, const Shape& screen) {
  const Bounds b = screen.bounds;
  const Vec2 size = b.size();
  art::fill(img, screen, art::vertical(b.min.y, d.wall_bottom, b.max.y, d.wall_top));
  // Two soft swells of colour and a curved band of light, like a lit glass.
  art::fill(img, art::intersect(screen, art::circle(b.min + size * Vec2(0.15f, 0.8f), size.x * 0.75f)),
            art::radial(b.min + size * Vec2(0.15f, 0.8f), size.x * 0.75f, art::with_alpha(d.wall_glow, 0.8f),
                        art::with_alpha(d.wall_glow, 0.0f)));
  art::fill(img, art::intersect(screen, art::circle(b.min + size * Vec2(0.95f, 0.25f), size.x * 0.7f)),
            art::radial(b.min + size * Vec2(0.95f, 0.25f), size.x * 0.7f,
                        art::with_alpha(art::lighten(d.wall_top, 0.3f), 0.7f), art::with_alpha(d.wall_top, 0.0f)));
  // A crescent: a large circle less a slightly smaller one moved down and left. On the phone's 434
  // x 912 screen the radii are about 821 and 784 and the shift about 73, so the band is widest at
  // the upper right, near 109 pixels, and closes to nothing on the way round.
  const Shape swell = art::subtract(art::circle(b.min + size * Vec2(-0.2f, -0.35f), size.y * 0.9f),
                                    art::circle(b.min + size * Vec2(-0.28f, -0.42f), size.y * 0.86f));
  art::fill(img, art::intersect(screen, swell), art::with_alpha(ink::white, 0.28f));
}

void status_bar(Image& img, const Shape& screen, float s) {
  const Bounds b = screen.bounds;
  const float y = b.max.y - 26 * s;
  art::fill(img, art::capsule({b.min.x + 34 * s, y}, {b.min.x + 70 * s, y}, 5 * s), art::with_alpha(ink::white, 0.9f));
  art::fill(img, art::rounded_rect({b.max.x - 46 * s, y}, Vec2(16, 7) * s, 3 * s), art::with_alpha(ink::white, 0.9f));
  art::fill(img, art::circle({b.max.x - 78 * s, y}, 5 * s), art::with_alpha(ink::white, 0.8f));
}

void paint_phone(Image& img, const BoxDesign& d, Bounds at, float s) {
  const Vec2 c = at.center();
  const Shape body = art::rounded_rect(c, at.size() * 0.5f, 64 * s);
  const art::Tone tone = art::tone_of(d.body);
  art::fill(img, body, lit_across(at, tone.highlight, tone.rim));
  art::outline(img, body, 6 * s, art::with_alpha(ink::silver, 0.9f), -3 * s);
  art::outline(img, body, 2 * s, art::with_alpha(ink::white, 0.7f), -1 * s);
  // screen_y moves the screen's centre away from the body's; the apps, clock and camera below are
  // placed from the screen's bounds and follow it.
  const Shape screen = art::rounded_rect(c + Vec2(0, d.screen_y * s), d.screen_size * 0.5f * s, d.screen_corner * s);
  paint_wallpaper(img, d, screen);
  status_bar(img, screen, s);
  // The dock and a row of apps, so a player reads a phone at once.
  const Bounds sb = screen.bounds;
  // Four icons and five equal gaps fill the screen's width: on the phone at s = 1, (434 - 4 * 74)
  // / 5 = 27.6, which puts the icon centres at 64.6, 166.2, 267.8 and 369.4. A larger icon narrows
  // the gaps, and they turn negative once four icons are wider than the screen.
  const float icon = 74 * s, gap = (sb.size().x - 4 * icon) / 5;
  const Color dock[] = {rgb(0x4CD97B), rgb(0x38B6FF), rgb(0xFFB340), rgb(0xFF5A7A)};
  const Color apps[] = {rgb(0x8A6CFF), rgb(0xFFE14D), rgb(0x38B6FF), rgb(0x4CD97B)};
  art::fill(img, art::rounded_rect({c.x, sb.min.y + 70 * s}, Vec2(sb.size().x * 0.5f - 14 * s, 52 * s), 30 * s),
            art::with_alpha(ink::white, 0.26f));
  for (int i = 0; i < 4; ++i) {
    const float x = sb.min.x + gap + icon * 0.5f + float(i) * (icon + gap);
    app_icon(img, {x, sb.min.y + 70 * s}, icon, dock[i]);
    app_icon(img, {x, sb.min.y + 190 * s}, icon, apps[i]);
  }
  // The clock's big digits, as soft bars.
  art::fill(img, art::rounded_rect({c.x, sb.max.y - 150 * s}, Vec2(120, 34) * s, 16 * s),
            art::with_alpha(ink::white, 0.85f));
  art::fill(img, art::rounded_rect({c.x, sb.max.y - 210 * s}, Vec2(70, 9) * s, 5 * s),
            art::with_alpha(ink::white, 0.6f));
  art::fill(img, art::circle({c.x, sb.max.y - 24 * s}, 10 * s), rgb(0x2A2436));  // the camera
  art::fill(img, art::circle({c.x - 3 * s, sb.max.y - 21 * s}, 3 * s), art::with_alpha(rgb(0x6C7CFF), 0.8f));
  // The glass shine goes on after the apps, clock and camera, so it crosses them as one sheet;
  // painted earlier it would be hidden behind the icons.
  art::fill(img, screen, sheen(sb, -0.25f, 0.18f, 0.12f));
  // The side keys.
  art::fill(img, art::rounded_rect({at.max.x - 2 * s, c.y + 180 * s}, Vec2(4, 56) * s, 3 * s), ink::silver);
}

void paint_tablet(Image& img, const BoxDesign& d, Bounds at, float s) {
  const Vec2 c = at.center();
  const Shape body = art::rounded_rect(c, at.size() * 0.5f, 52 * s);
  art::fill(img, body, lit_across(at, art::lighten(d.body, 0.3f), art::darken(d.body, 0.2f)));
  art::outline(img, body, 3 * s, art::with_alpha(ink::white, 0.8f), -2 * s);
  // The bezel is the body shrunk by 12 pixels, which leaves a metal edge. The tablet is 740 wide
  // and its screen 660, so 28 pixels of dark bezel remain at each side of the glass.
  const Shape bezel = art::grow(body, -12 * s);
  art::fill(img, bezel, rgb(0x2C2838));
  const Shape screen = art::rounded_rect(c + Vec2(0, d.screen_y * s), d.screen_size * 0.5f * s, d.screen_corner * s);
  paint_wallpaper(img, d, screen);
  status_bar(img, screen, s);
  // A grid of apps and a dock.
  const Bounds sb = screen.bounds;
  const float icon = 84 * s;
  const Color tones[] = {rgb(0xFF5A7A), rgb(0xFFB340), rgb(0xFFE14D), rgb(0x4CD97B), rgb(0x38B6FF), rgb(0x8A6CFF)};
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 5; ++col) {
      // The bottom row stops after three icons, which makes 18 in all and leaves the grid looking
      // part filled.
      if (row == 3 && col > 2) continue;
      // Columns stand at 12, 31, 50, 69 and 88 percent of the width, even about the middle; rows
      // step down 150 reference pixels from the top edge.
      const Vec2 p{sb.min.x + sb.size().x * (0.12f + 0.19f * float(col)), sb.max.y - (150 + 150 * float(row)) * s};
      // Five columns over six tones move the pattern by one place a row, so an icon differs from
      // the ones beside, above and below it, and a tone repeats along the diagonal: row 0 column 0
      // and row 1 column 1 both take tone 0.
      app_icon(img, p, icon, tones[(row * 5 + col) % 6]);
    }
  art::fill(img, art::rounded_rect({c.x, sb.min.y + 74 * s}, Vec2(250, 56) * s, 30 * s),
            art::with_alpha(ink::white, 0.28f));
  // The centres are at -165, -55, 55 and 165 from the middle. With icons of 75.6 the row ends near
  // 203, inside the dock's half width of 250.
  for (int i = 0; i < 4; ++i)
    app_icon(img, {c.x + (float(i) - 1.5f) * 110 * s, sb.min.y + 74 * s}, icon * 0.9f, tones[(i + 2) % 6]);
  art::fill(img, art::circle({c.x, at.max.y - 26 * s}, 6 * s), rgb(0x4A4458));  // the camera
  art::fill(img, screen, sheen(sb, -0.3f, 0.16f, 0.12f));
}

void paint_console(Image& img, const BoxDesign& d, Bounds at, float s) {
  const Vec2 c = at.center();
  const Shape body = art::rounded_rect(c, at.size() * 0.5f, 56 * s);
  const art::Tone tone = art::tone_of(d.body);
  art::fill(img, body, lit_across(at, tone.highlight, tone.base));
  art::inner_rim(img, body, 20 * s, art::with_alpha(tone.rim, 0.8f));
  art::gloss(img, body, {.strength = 0.35f, .inset = 0.04f, .sparkle = false});
  // The screen in its dark bezel, with the power light.
  const Vec2 sc = c + Vec2(0, d.screen_y * s);
  // The bezel adds 34 pixels at each side of the screen and 40 above and below. For the 420 x 380
  // screen that is 488 x 460, which leaves 36 pixels of the 560 wide body at each side.
  const Shape bezel = art::rounded_rect(sc, (d.screen_size * 0.5f + Vec2(34, 40)) * s, 26 * s);
  art::fill(img, bezel, art::vertical(bezel.bounds.min.y, rgb(0x3A3550), bezel.bounds.max.y, rgb(0x4E4868)));
  art::fill(img, art::circle({bezel.bounds.min.x + 18 * s, sc.y + 30 * s}, 7 * s), rgb(0xFF4D6A));
  art::fill(img, art::circle({bezel.bounds.min.x + 16 * s, sc.y + 32 * s}, 3 * s), art::with_alpha(ink::white, 0.7f));
  const Shape screen = art::rounded_rect(sc, d.screen_size * 0.5f * s, d.screen_corner * s);
  art::fill(img, screen, art::vertical(screen.bounds.min.y, d.wall_bottom, screen.bounds.max.y, d.wall_top));
  // A tiny game on it: hills, blocks, a coin and the hero.
  const Bounds sb = screen.bounds;
  const Vec2 sz = sb.size();
  const Color pix = rgb(0x2E5A3A);
  // The hills are circles centred below the screen, so the cut leaves only their tops: with a
  // radius of 210 and a centre 95 pixels under the edge, the first rises 115 pixels into the
  // picture.
  art::fill(img, art::intersect(screen, art::circle(sb.min + sz * Vec2(0.25f, -0.25f), sz.x * 0.5f)),
            art::with_alpha(d.wall_glow, 0.9f));
  art::fill(img, art::intersect(screen, art::circle(sb.min + sz * Vec2(0.85f, -0.35f), sz.x * 0.55f)),
            art::with_alpha(art::darken(d.wall_glow, 0.15f), 0.9f));
  // Centre and half height are both 9 percent, so the ground runs from the screen's bottom edge to
  // 18 percent of its height. The hero's body starts at 19 percent, and both must move together to
  // keep him standing.
  art::fill(img, art::rounded_rect(sb.min + sz * Vec2(0.5f, 0.09f), Vec2(sz.x * 0.5f, sz.y * 0.09f), 0), pix);
  // The block centres are a tenth of the screen apart and the blocks nine hundredths wide, so a
  // thin gap shows between them. The middle one, at 0.62, is the brown one, and the coin floats
  // above it at the same x.
  for (int i = 0; i < 3; ++i)
    art::fill(img, art::rounded_rect(sb.min + sz * Vec2(0.52f + 0.1f * float(i), 0.58f), Vec2(sz.x * 0.045f), 2 * s),
              i == 1 ? rgb(0xC98A2E) : pix);
  art::fill(img, art::circle(sb.min + sz * Vec2(0.62f, 0.74f), sz.x * 0.03f), rgb(0xE8B830));
  art::fill(img, art::rounded_rect(sb.min + sz * Vec2(0.24f, 0.25f), Vec2(sz.x * 0.04f, sz.y * 0.06f), 3 * s), pix);
  art::fill(img, art::circle(sb.min + sz * Vec2(0.24f, 0.35f), sz.x * 0.035f), pix);
  art::fill(img, art::circle(sb.min + sz * Vec2(0.82f, 0.84f), sz.x * 0.07f), art::with_alpha(rgb(0xF6F9D0), 0.9f));
  art::fill(img, screen, sheen(sb, -0.35f, 0.2f, 0.14f));
  // The cross pad, the two buttons, start and select, the speaker.
  const Vec2 pad = c + Vec2(-130, -240) * s;
  // The two bars are joined into one shape first, so the shadow and the gradient run over the
  // cross as a whole; filled one by one, the upper bar would show its edges where they meet.
  const Shape cross =
      art::unite(art::rounded_rect(pad, Vec2(72, 24) * s, 8 * s), art::rounded_rect(pad, Vec2(24, 72) * s, 8 * s));
  art::soft_shadow(img, cross, {.offset = Vec2(0, -5 * s), .blur = 8 * s, .opacity = 0.35f});
  art::fill(img, cross, lit_across(cross.bounds, rgb(0x5A5270), rgb(0x2E2A3E)));
  art::fill(img, art::circle(pad, 12 * s), art::with_alpha(rgb(0x1E1A2C), 0.5f));
  const art::Tone red = art::tone(art::Candy::pink);
  for (int i = 0; i < 2; ++i) {
    // The buttons sit at (95, -270) and (185, -220) from the body's centre, rising to the right.
    // Their centres are about 103 apart, which leaves 23 pixels between two circles of radius 40.
    const Shape b = art::circle(c + Vec2(float(95 + 90 * i), float(-270 + 50 * i)) * s, 40 * s);
    art::soft_shadow(img, b, {.offset = Vec2(0, -6 * s), .blur = 9 * s, .opacity = 0.35f});
    // The gradient starts up and left of the button's middle, towards the light, so the rim tone
    // gathers at the lower right.
    art::fill(img, b, art::radial(b.bounds.center() + Vec2(-12, 14) * s, 54 * s, red.highlight, red.rim));
    art::gloss(img, b, {.strength = 0.55f});
  }
  for (int i = 0; i < 2; ++i) {
    const Vec2 p = c + Vec2(float(-55 + 110 * i), -400) * s;
    art::fill(img, art::capsule(p + Vec2(-26, 8) * s, p + Vec2(26, -8) * s, 11 * s), tone.rim);
  }
  for (int i = 0; i < 5; ++i) {
    const Vec2 p = c + Vec2(float(150 + 22 * i), float(-420 + 0 * i)) * s;
    art::fill(img, art::capsule(p + Vec2(-10, 30) * s, p + Vec2(10, -30) * s, 5 * s), art::with_alpha(tone.rim, 0.9f));
  }
}

// --- The carton ---

void paint_print(Image& img, const BoxDesign& d, Bounds face, float s) {
  // The device pictured on the lid, standing on a glow, over a stripe of the print colour.
  const Vec2 c = face.center();
  const Vec2 size = face.size();
  const float stripe = face.min.y + size.y * 0.13f;
  art::fill(img, art::rounded_rect({c.x, stripe}, Vec2(size.x * 0.5f - 22 * s, 44 * s), 0),
            art::with_alpha(art::darken(d.carton, 0.25f), 0.85f));
  art::fill(img, art::rounded_rect({c.x, stripe + 54 * s}, Vec2(size.x * 0.5f - 22 * s, 5 * s), 0),
            art::with_alpha(d.print, 0.9f));
  const Vec2 pic = c + Vec2(0, size.y * 0.08f);
  art::fill(img, art::circle(pic, size.x * 0.42f),
            art::radial(pic, size.x * 0.42f, art::with_alpha(ink::white, 0.45f), art::with_alpha(ink::white, 0.0f)));
  // The tighter of width and height decides the fit, and 0.85 leaves air around it. For the phone
  // lid at s = 1: 512 / 470 is 1.09 and 706.8 / 950 is 0.744, so k is about 0.632 and the pictured
  // device about 297 x 601. k comes on top of s, which is why both appear in the half size.
  const float k = 0.85f * std::min(size.x * 0.8f / (d.device_size.x * s), size.y * 0.62f / (d.device_size.y * s));
  const Vec2 half = d.device_size * 0.5f * s * k;
  const Bounds device{pic - half, pic + half};
  art::soft_shadow(img, art::rounded_rect(pic, half, 40 * s * k),
                   {.offset = Vec2(10, -16) * s, .blur = 30 * s, .opacity = 0.35f});
  // paint_device works out its own scale from this smaller rectangle, so the picture on the lid
  // matches the device inside in every detail.
  paint_device(img, d, device);
}

}  // namespace

// Built on the first call and kept for the rest of the run, so references into it stay valid. The
// order is the index box_sprites takes, and entry 0 is the thumbnail's box. Each name becomes part
// of the sprite keys, so two designs must not share one.
const std::vector<BoxDesign>& designs() {
  static const std::vector<BoxDesign> all = {
      {.name = "phone",
       .device = Device::phone,
       .brand = "NOVA 9",
       .carton = rgb(0xFF6F8E),
       .print = rgb(0xFFFFFF),
       .body = rgb(0x3A3350),
       .wall_top = rgb(0x7B5CFF),
       .wall_bottom = rgb(0xFF7AA8),
       .wall_glow = rgb(0xFFC46B),
       .carton_size = {640, 1140},
       .device_size = {470, 950},
       .screen_size = {434, 912},
       .screen_corner = 50},
      {.name = "tablet",
       .device = Device::tablet,
       .brand = "SLATE",
       .carton = rgb(0x45BCFF),
       .print = rgb(0xFFFFFF),
       .body = rgb(0xD5DCE8),
       .wall_top = rgb(0x2FB6C9),
       .wall_bottom = rgb(0x8AE3A8),
       .wall_glow = rgb(0xFFF08A),
       .carton_size = {860, 1160},
       .device_size = {740, 1020},
       .screen_size = {660, 940},
       .screen_corner = 18},
      {.name = "console",
       .device = Device::console,
       .brand = "POCKET",
       .carton = rgb(0x9A7BFF),
       .print = rgb(0xFFE14D),
       .body = rgb(0xFFD23F),
       .wall_top = rgb(0xD9F0B8),
       .wall_bottom = rgb(0xB4DC96),
       .wall_glow = rgb(0x8CC670),
       .carton_size = {700, 1100},
       .device_size = {560, 920},
       .screen_size = {420, 380},
       .screen_y = 170,
       .screen_corner = 10},
  };
  return all;
}

void paint_device(Image& img, const BoxDesign& d, Bounds at) {
  // The scale comes from the width alone. The body fills the whole rectangle but its details do
  // not stretch, so the caller must keep the design's proportions.
  const float s = at.size().x / d.device_size.x;
  switch (d.device) {
    case Device::phone:
      paint_phone(img, d, at, s);
      break;
    case Device::tablet:
      paint_tablet(img, d, at, s);
      break;
    case Device::console:
      paint_console(img, d, at, s);
      break;
  }
}

void paint_lid(Image& img, const BoxDesign& d, Bounds at) {
  const float s = at.size().x / d.carton_size.x;
  const Shape face = art::rounded_rect(at.center(), at.size() * 0.5f, 30 * s);
  art::soft_shadow(img, face, {.offset = Vec2(0, -16 * s), .blur = 30 * s, .opacity = 0.34f});
  const art::Tone tone = art::tone_of(d.carton);
  art::fill(img, face, lit_across(at, tone.highlight, tone.base));
  // The band's rectangle is centred on the lid's bottom edge, so the intersection keeps just its
  // upper half: a strip 60 pixels high that follows the rounded corners.
  art::fill(img, art::intersect(face, art::rounded_rect({at.center().x, at.min.y}, Vec2(at.size().x, 60 * s), 0)),
            art::with_alpha(tone.rim, 0.55f));
  // The print goes on before the rim, outline and shine, so these run over the pictured device and
  // it looks printed on the card.
  paint_print(img, d, at, s);
  // The lid's edge catches the light; its lip shades the face a little.
  art::inner_rim(img, face, 16 * s, art::with_alpha(tone.rim, 0.7f));
  art::outline(img, face, 3 * s, art::with_alpha(ink::white, 0.55f), -2 * s);
  // Two streaks make the card glossy: a broad, brighter one towards the upper left and a narrow,
  // faint one towards the lower right.
  art::fill(img, face, sheen(at, -0.45f, 0.25f, 0.22f));
  art::fill(img, face, sheen(at, 0.35f, 0.08f, 0.12f));
}

void paint_carton(Image& img, const BoxDesign& d, Bounds at) {
  const float s = at.size().x / d.carton_size.x;
  const Vec2 c = at.center();
  const Shape outer = art::rounded_rect(c, at.size() * 0.5f, 30 * s);
  art::soft_shadow(img, outer, {.offset = Vec2(0, -12 * s), .blur = 26 * s, .opacity = 0.32f});
  const art::Tone tone = art::tone_of(d.carton);
  // The walls seen from above: the far wall in shade, the near one lit.
  art::fill(img, outer, art::vertical(at.min.y, tone.highlight, at.max.y, tone.rim));
  art::outline(img, outer, 8 * s, art::with_alpha(art::lighten(d.carton, 0.4f), 0.9f), -4 * s);
  // The floor is moved down 6 pixels, which makes the far wall look deeper than the near one: 56
  // pixels against 44, with 44 at each side.
  const Shape floor = art::rounded_rect(c + Vec2(0, -6 * s), at.size() * 0.5f - Vec2(44, 50) * s, 18 * s);
  const Color insert = art::mix(ink::paper, d.carton, 0.1f);
  art::fill(img, floor, art::vertical(floor.bounds.min.y, insert, floor.bounds.max.y, art::darken(insert, 0.08f)));
  art::inner_rim(img, floor, 34 * s, art::with_alpha(ink::shadow, 0.22f));
  // The cradle the device lies in, with a notch each side to lift it out.
  const Vec2 half = d.device_size * 0.5f + Vec2(14);
  // The cradle is the device's size plus 14 pixels all round, so the phone's is 498 x 978. The
  // notches are circles centred on its side edges, 80 pixels below the middle, so half of each
  // reaches beyond the edge. They are joined in so that the shading follows one outline.
  const Shape cradle = art::unite(
      art::rounded_rect(c, half * s, 60 * s),
      art::unite(art::circle(c + Vec2(-half.x, -80) * s, 46 * s), art::circle(c + Vec2(half.x, -80) * s, 46 * s)));
  const Color well = art::darken(insert, 0.16f);
  art::fill(img, cradle, art::vertical(cradle.bounds.min.y, well, cradle.bounds.max.y, art::darken(well, 0.1f)));
  art::inner_rim(img, cradle, 26 * s, art::with_alpha(ink::shadow, 0.3f));
}

void paint_film(Image& img, const BoxDesign& d, Bounds at, bool underside) {
  // The scale is taken from the film's own size, not the device's, and is the same for both sides,
  // so front and underside match when the film turns.
  const float s = at.size().x / film_size(d).x;
  const Vec2 c = at.center();
  const float corner = (d.screen_corner + kFilmOverlap) * s;
  const Shape film = art::rounded_rect(c, at.size() * 0.5f, corner);
  // The pull tab in the corner the finger takes: bottom right seen from the
  // front, bottom left from behind.
  const float tab = std::min(at.size().x, at.size().y) * 0.2f;
  // The underside is the front mirrored left to right, and tip and dx carry that mirroring: dx
  // points from the corner into the film, -1 on the front and 1 behind. A change to one without
  // the other would push the tab out of the film.
  const Vec2 tip{underside ? at.min.x : at.max.x, at.min.y};
  const float dx = underside ? 1.0f : -1.0f;
  // The tab is a right triangle whose legs are 1.6 * 0.2 = 32 percent of the film's shorter side;
  // a side of 400 gives legs of 128. The intersection rounds its tip like the film's corner.
  const Shape tab_shape =
      art::intersect(film, art::polygon({tip, tip + Vec2(dx * tab * 1.6f, 0), tip + Vec2(0, tab * 1.6f)}));
  if (!underside) {
    // Clear and glossy, a little milky: the screen looks hazy until it is gone.
    art::fill(img, film, art::with_alpha(rgb(0xEEF7FF), 0.22f));
    // Three streaks of different width and strength: a narrow bright one, a wide faint one beside
    // it that overlaps it, and a thin one towards the lower right.
    art::fill(img, film, sheen(at, -0.35f, 0.09f, 0.5f));
    art::fill(img, film, sheen(at, -0.15f, 0.22f, 0.18f));
    art::fill(img, film, sheen(at, 0.42f, 0.05f, 0.35f));
    // Its printed hint and a few trapped bubbles of air.
    for (int i = 0; i < 3; ++i)
      art::fill(img,
                art::capsule(c + Vec2(-90.0f + float(i) * 14, -40.0f - float(i) * 30) * s,
                             c + Vec2(90.0f - float(i) * 40, -40.0f - float(i) * 30) * s, 6 * s),
                art::with_alpha(ink::white, 0.45f));
    // Bubble places are fractions of the film's size from its centre, so they spread with the
    // film, while their radius follows s.
    const Vec2 bubbles[] = {{-0.3f, 0.22f}, {0.25f, 0.35f}, {0.1f, -0.3f}, {-0.2f, -0.12f}};
    for (const Vec2& b : bubbles) {
      const Vec2 p = c + b * at.size();
      art::outline(img, art::circle(p, 9 * s), 2 * s, art::with_alpha(ink::white, 0.7f));
      art::fill(img, art::circle(p + Vec2(-3, 3) * s, 2.5f * s), art::with_alpha(ink::white, 0.9f));
    }
    // The tab covers the haze and streaks beneath it, so it has to come after them.
    art::fill(img, tab_shape, lit_across(tab_shape.bounds, rgb(0xFFC766), rgb(0xFF8A3D)));
    // A white arrow on the tab, pointing the way to pull.
    const Vec2 from = tip + Vec2(dx * tab * 0.32f, tab * 0.32f), to = tip + Vec2(dx * tab * 0.72f, tab * 0.72f);
    art::fill(img, art::capsule(from, to, 7 * s), ink::white);
    // The head points away from the corner along the diagonal. Its first point lies ahead of the
    // shaft's end and the other two mirror each other across the diagonal, so they need changing
    // as a pair.
    art::fill(img, art::polygon({to + Vec2(dx * 22, 22) * s, to + Vec2(dx * -30, 6) * s, to + Vec2(dx * 6, -30) * s}),
              ink::white);
  } else {
    // The matt side: frosted, with the adhesive's faint grain.
    art::fill(img, film, art::with_alpha(rgb(0xF3F7FC), 0.86f));
    art::fill(img, film, sheen(at, 0.3f, 0.3f, 0.25f));
    for (int i = 0; i < 40; ++i) {
      // The fractional parts of fixed steps scatter the specks evenly without a random source, so
      // the film looks the same each time: the first three fall at (0, 0.11), (0.618, 0.487) and
      // (0.236, 0.864).
      const float u = std::fmod(float(i) * 0.618f, 1.0f), v = std::fmod(float(i) * 0.377f + 0.11f, 1.0f);
      art::fill(img, art::circle(at.min + Vec2(u, v) * at.size(), 3 * s), art::with_alpha(rgb(0xC9D4E4), 0.5f));
    }
    art::fill(img, tab_shape, lit_across(tab_shape.bounds, rgb(0xFFD9A0), rgb(0xFFB36B)));
  }
  art::outline(img, film, 3 * s, art::with_alpha(ink::white, underside ? 0.9f : 0.75f), -1.5f * s);
}

void paint_backdrop(Image& img) {
  const float w = float(img.width), h = float(img.height);
  art::fill_vertical_gradient(img, {rgb(0xFFF1E0), rgb(0xFFD9BE)});
  const Bounds all{{0, 0}, {w, h}};
  // The full size is passed where half extents are expected, so this shape is twice the picture
  // and its edges stay out of sight.
  const Shape everything = art::rounded_rect(all.center(), all.size(), 0);
  art::fill(img, everything,
            art::radial({w * 0.5f, h * 0.55f}, w * 0.75f, art::with_alpha(ink::white, 0.55f),
                        art::with_alpha(ink::white, 0)));
  // A few faint round glows, like light through a window.
  const Vec2 dots[] = {{0.12f, 0.88f}, {0.86f, 0.76f}, {0.2f, 0.18f}, {0.9f, 0.12f}, {0.7f, 0.94f}};
  // Radii are fractions of the width alone, which keeps the glows round on a tall picture: 0.14 of
  // 216 is about 30 pixels.
  const float radii[] = {0.14f, 0.1f, 0.12f, 0.16f, 0.07f};
  for (int i = 0; i < 5; ++i) {
    const Vec2 p = dots[i] * Vec2(w, h);
    art::fill(img, art::circle(p, radii[i] * w),
              art::radial(p, radii[i] * w, art::with_alpha(ink::white, 0.35f), art::with_alpha(ink::white, 0)));
  }
}

void paint_thumbnail(Image& img) {
  // The thumbnail is laid out on a square of 320 units; the shorter side sets the scale, so the
  // layout fits in both directions.
  const float s = float(std::min(img.width, img.height)) / 320.0f;
  auto P = [s](float x, float y) { return Vec2(x * s, y * s); };
  art::fill_vertical_gradient(img, {rgb(0xFFB8C8), rgb(0xFF8AA6)});
  const BoxDesign& d = designs()[0];
  // The open carton with its phone, seen close.
  const float k = 300 * s / d.carton_size.y;
  const Vec2 c = P(160, 156);
  // k fits the carton's height to 300 units. For the phone that makes it about 168 x 300, and with
  // the centre at y = 156 it spans 6 to 306 of the 320. Device and film use the same k and centre,
  // so they lie in the carton as they do at full size.
  paint_carton(img, d, {c - d.carton_size * 0.5f * k, c + d.carton_size * 0.5f * k});
  const Bounds device{c - d.device_size * 0.5f * k, c + d.device_size * 0.5f * k};
  paint_device(img, d, device);
  // The film with its bottom-right corner peeled up and folded over.
  const Vec2 fs = film_size(d) * k;
  const Bounds film{c - fs * 0.5f, c + fs * 0.5f};
  const Vec2 corner{film.max.x, film.min.y};
  // The fold runs from a, on the bottom edge 62 percent of the width in from the corner, to b, 36
  // percent of the way up the right edge.
  const Vec2 a = corner + Vec2(-fs.x * 0.62f, 0), b = corner + Vec2(0, fs.y * 0.36f);
  // A quarter turn of the fold's direction, at unit length. It points right and down, so dot(p -
  // mid, n) is the signed distance from the fold and is positive on the peeled side.
  const Vec2 n = glm::normalize(Vec2(b.y - a.y, a.x - b.x));  // towards the corner
  // Cuts a shape at the fold: the larger of the two distances is their intersection, negative only
  // where a point is inside the shape and on the unpeeled side. The old bounds still hold, as
  // cutting never enlarges a shape.
  const auto kept = [=](const Shape& sh) {
    const Vec2 mid = (a + b) * 0.5f;
    return Shape([sh, n, mid](Vec2 p) { return std::max(sh(p), glm::dot(p - mid, n)); }, sh.bounds);
  };
  // paint_film always draws a whole film, so it goes onto a layer of its own, and just the pixels
  // on the unpeeled side are blended over the device. Painted straight onto the picture, the film
  // would also cover the bared corner.
  Image layer(img.width, img.height);
  paint_film(layer, d, film, false);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Tests the pixel's centre rather than its corner.
      const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
      if (glm::dot(p - (a + b) * 0.5f, n) < 0) img.blend(x, y, layer.get(x, y));
    }
  // The folded flap: the corner mirrored over the fold, its matt side up.
  const Vec2 mid = (a + b) * 0.5f;
  // Mirrors the corner by moving it back twice its distance from the fold: a corner 10 pixels
  // beyond ends 10 pixels inside. This holds only while n has unit length.
  const Vec2 flipped = corner - 2 * glm::dot(corner - mid, n) * n;
  const Shape flap = kept(art::polygon({a, b, flipped}));
  art::soft_shadow(img, flap, {.offset = Vec2(-4, -6) * s, .blur = 10 * s, .opacity = 0.4f});
  art::fill(img, flap, lit_across(flap.bounds, rgb(0xFFFFFF), rgb(0xDCE6F2)));
  // The flap's tip is the tab's underside, so it takes a paler orange, cut to the flap.
  art::fill(img, art::intersect(flap, art::circle(flipped, 30 * s)), rgb(0xFFC078));
  art::outline(img, flap, 1.5f * s, art::with_alpha(ink::white, 0.9f));
}

// --- Sprites ---

namespace {

engine::SpritePtr picture(engine::Engine& e, const std::string& key, Vec2 size, float scale,
                          const std::function<void(Image&, Bounds)>& paint, float pad = 0) {
  // Rounds up so that no part of a pixel is lost: the phone's 470 x 950 at 0.75 is 352.5 x 712.5
  // and becomes 353 x 713. The pad is an empty margin on each side, room for the soft shadows that
  // the carton and the lid throw beyond their edges.
  const Vec2 px = glm::ceil((size + Vec2(2 * pad)) * scale);
  return scene::painted(
      e, "protector_peeling " + key,
      [=] {
        // size, pad and the painter were captured by value, so this runs correctly even after the
        // caller's arguments are gone. The rectangle passed on leaves out the pad, so painters
        // need not know of it.
        Image img(int(px.x), int(px.y));
        paint(img, {Vec2(pad * scale), px - Vec2(pad * scale)});
        return img;
      },
      scale);
}

}  // namespace

BoxSprites box_sprites(engine::Engine& e, int index) {
  // The index is not checked and must be within designs(). The painters below each capture a copy
  // of the design.
  const BoxDesign& d = designs()[size_t(index)];
  BoxSprites s;
  s.carton = picture(
      e, d.name + " carton", d.carton_size, kCartonScale, [d](Image& img, Bounds b) { paint_carton(img, d, b); },
      kCartonPad);
  s.lid = picture(
      e, d.name + " lid", d.carton_size, kCartonScale, [d](Image& img, Bounds b) { paint_lid(img, d, b); }, kLidPad);
  s.device = picture(e, d.name + " device", d.device_size, kDeviceScale,
                     [d](Image& img, Bounds b) { paint_device(img, d, b); });
  s.film = picture(e, d.name + " film", film_size(d), kDeviceScale,
                   [d](Image& img, Bounds b) { paint_film(img, d, b, false); });
  s.film_back = picture(e, d.name + " film underside", film_size(d), kDeviceScale,
                        [d](Image& img, Bounds b) { paint_film(img, d, b, true); });
  return s;
}

engine::SpritePtr clear_sprite(engine::Engine& e) {
  return scene::painted(e, "protector_peeling clear", [] { return Image(4, 4); });
}

namespace {

// A picture that changes only across: `alpha(u)` of colour c, u from 0 at the left edge to 1 at the right.
Image band(Color c, const std::function<float(float)>& alpha) {
  Image img(64, 4);
  for (int x = 0; x < img.width; ++x) {
    // Samples at pixel centres, so with 64 columns u runs from about 0.008 to 0.992 and never
    // reaches 0 or 1.
    const Color px = art::with_alpha(c, alpha((float(x) + 0.5f) / float(img.width)));
    for (int y = 0; y < img.height; ++y) img.set(x, y, px);
  }
  return img;
}

}  // namespace

// Darkest at the right edge and falling off quickly to the left: 0.3 at u = 1, about 0.009 in the
// middle and almost nothing at u = 0.
engine::SpritePtr fold_shadow_sprite(engine::Engine& e) {
  return scene::painted(e, "protector_peeling fold shadow",
                        [] { return band(ink::shadow, [](float u) { return 0.3f * std::exp((u - 1) * 7); }); });
}

// A soft upright line of light: 0.8 at the middle, about 0.29 at u = 0.3 and 0.7, and nearly clear
// at both edges, so the strip shows no border.
engine::SpritePtr glint_sprite(engine::Engine& e) {
  return scene::painted(e, "protector_peeling glint", [] {
    return band(ink::white, [](float u) { return 0.8f * std::exp(-std::pow((u - 0.5f) / 0.2f, 2.0f)); });
  });
}

engine::SpritePtr hint_arrow_sprite(engine::Engine& e) {
  return scene::painted(e, "protector_peeling hint arrow", [] {
    // A quarter turn from the bottom right up to the top left, as a corner curls
    // up and over, with its head pointing the way.
    Image img(180, 180);
    const Vec2 c{50, 22};
    // The polygon keeps the ring's upper right quarter. That quarter ends at the top, at (50,
    // 126), and the head below is centred on y = 126 and starts at x = 54, so the two overlap by a
    // few pixels without a gap.
    const Shape arc = art::intersect(art::ring(c, 104, 22), art::polygon({c, {180, c.y}, {180, 180}, {c.x, 180}}));
    const Shape head = art::polygon({{12, 126}, {54, 90}, {54, 162}});
    const Shape arrow = art::unite(arc, head);
    art::soft_shadow(img, arrow, {.offset = Vec2(0, -4), .blur = 8, .opacity = 0.3f});
    art::fill(img, arrow, ink::white);
    art::outline(img, arrow, 4, art::with_alpha(ink::plum, 0.5f), 2);
    return img;
  });
}

engine::SpritePtr backdrop_sprite(engine::Engine& e) {
  return scene::painted(
      e, "protector_peeling backdrop",
      [] {
        // A soft picture needs few pixels: 216 x 384 at a scale of 0.2 covers the 1080 x 1920
        // reference. Size and scale must change together.
        Image img(216, 384);
        paint_backdrop(img);
        return img;
      },
      0.2f);
}

// --- Sounds ---

namespace {

// Small deterministic noise (xorshift), -1..1.
class Noise {
 public:
  // The added 1 gives seed 0 a state of 1; a state of 0 would make xorshift return the same value
  // for ever.
  explicit Noise(uint32_t seed) : s_(seed * 2654435761u + 1) {}
  float next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // The upper 24 bits divided by 2^23 give 0 to just under 2, so the result runs from -1 to just
    // under 1.
    return float(s_ >> 8) / float(1 << 23) - 1.0f;
  }

 private:
  uint32_t s_;
};

std::vector<float> samples_of(const engine::ClipPtr& clip) {
  // A null clip becomes an empty part, which adds nothing to a mix.
  return clip ? clip->samples() : std::vector<float>{};
}

// Sums the parts (each from its start) and brings the peak to `peak`.
engine::ClipPtr mixed(const char* name, std::initializer_list<std::pair<std::vector<float>, float>> parts, float peak) {
  // The longest part sets the length; shorter ones simply end earlier. Samples are added one to
  // one and the result is marked mono at art::sound_rate, so the parts must already be in that
  // form.
  size_t n = 0;
  for (const auto& [s, gain] : parts) n = std::max(n, s.size());
  std::vector<float> out(n, 0.0f);
  for (const auto& [s, gain] : parts)
    for (size_t i = 0; i < s.size(); ++i) out[i] += s[i] * gain;
  float top = 0;
  for (float x : out) top = std::max(top, std::abs(x));
  // A silent mix is left alone, as there is no peak to divide by. Otherwise the whole mix is
  // scaled up or down, so the gains set only the balance between parts: a top of 1.4 with a peak
  // of 0.7 halves every sample.
  if (top > 0)
    for (float& x : out) x *= peak / top;
  return engine::AudioClip::from_samples(name, art::sound_rate, 1, std::move(out));
}

// The adhesive letting go: a bed of fine hiss and a stream of tiny ticks, one
// second that loops without a seam (the noise and its ticks wrap round).
engine::ClipPtr crackle_loop() {
  const size_t n = size_t(art::sound_rate);
  // The fixed seed makes the crackle the same on each run. Hiss and ticks draw from this one
  // stream in turn, so an added or removed draw changes all the ticks after it.
  Noise noise(77);
  std::vector<float> raw(n);
  for (float& x : raw) x = noise.next();
  // A high band of the hiss, filtered round the loop twice so its end runs into its start.
  std::vector<float> bed(n);
  float low = 0, lower = 0;
  for (int lap = 0; lap < 2; ++lap)
    for (size_t i = 0; i < n; ++i) {
      // Two smoothers follow the noise, one fast and one slow. Their difference drops the slow
      // drift that both follow and softens the sharpest hiss. They keep their state between laps,
      // so the first lap only settles them and the second overwrites its samples.
      low += 0.45f * (raw[i] - low);
      lower += 0.08f * (raw[i] - lower);
      bed[i] = (low - lower) * 0.12f;
    }
  std::vector<float> out = bed;
  // Ticks: short decaying bursts at random moments, louder now and then.
  for (int k = 0; k < 700; ++k) {
    const size_t at = size_t((noise.next() * 0.5f + 0.5f) * float(n - 1));
    // Cubing keeps loud ticks rare: a middling draw of 0.5 gives about 0.26, and only draws near 1
    // come close to full strength.
    const float amp = 0.15f + 0.85f * std::pow(noise.next() * 0.5f + 0.5f, 3.0f);
    // A tick lasts 40 to 129 samples, and its envelope falls to under one percent by the end, so
    // it stops without a click.
    const int len = 40 + int((noise.next() * 0.5f + 0.5f) * 90);
    for (int j = 0; j < len; ++j)
      out[(at + size_t(j)) % n] += amp * noise.next() * std::exp(-float(j) / float(len) * 5);
  }
  float top = 0;
  for (float x : out) top = std::max(top, std::abs(x));
  for (float& x : out) x *= 0.55f / top;
  return engine::AudioClip::from_samples("peel_crackle", art::sound_rate, 1, std::move(out));
}

}  // namespace

// Made on the first call and shared afterwards, so that first call carries the cost of building
// the sounds.
const PeelClips& clips() {
  static const PeelClips made = [] {
    PeelClips c;
    c.open = mixed(
        "box_open",
        {{samples_of(art::whoosh_sound({.seed = 3, .variation = 0, .pitch = 0.75f, .volume = 0.8f, .name = {}})), 0.8f},
         {samples_of(art::thud_sound({.seed = 4, .variation = 0, .pitch = 1.7f, .volume = 0.8f, .name = {}})), 0.45f}},
        0.7f);
    // The closing thud is pitched at 0.8 where the opening one has 1.7, and it leads the mix here,
    // so the lid lands heavier than it lifts.
    c.close = mixed(
        "box_close",
        {{samples_of(art::thud_sound({.seed = 5, .variation = 0, .pitch = 0.8f, .volume = 0.8f, .name = {}})), 1.0f},
         {samples_of(art::click_sound({.seed = 6, .variation = 0, .pitch = 0.6f, .volume = 0.8f, .name = {}})), 0.5f}},
        0.8f);
    c.peel = mixed(
        "film_peeled",
        {{samples_of(art::squish_sound({.seed = 7, .variation = 0, .pitch = 1.8f, .volume = 0.8f, .name = {}})), 0.9f},
         {samples_of(art::crack_sound({.seed = 8, .variation = 0, .pitch = 1.4f, .volume = 0.8f, .name = {}})), 0.35f}},
        0.75f);
    c.peeling = crackle_loop();
    return c;
  }();
  return made;
}

}  // namespace toys::peel_art
