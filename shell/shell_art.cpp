/*
 * Paints the shell's pictures from distance-based shapes and hands them out as sprites. Each
 * ShellArt method gives cached() a key and a paint function; cached() looks in this object's
 * sprites, then in the pictures kept for the process, and only then asks the picture cache, which
 * may run the paint function. The key alone identifies a picture, so every argument that changes
 * its pixels has to be part of the key. Coordinates are pixels with y growing upwards, and later
 * fills cover earlier ones.
 */
#include "shell/shell_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "art/art_cache.h"
#include "art/canvas.h"
#include "art/sprites.h"

namespace shell::artwork {

namespace {

using ::art::Candy;
using ::art::Shape;
using ::art::Tone;
using engine::Image;
using Vec2 = glm::vec2;

constexpr float pi = 3.14159265f;

Vec2 centre_of(const Image& img) {
  return {float(img.width) * 0.5f, float(img.height) * 0.5f};
}

// A box turned by `radians` about `centre`, its corners rounded.
Shape turned_box(Vec2 centre, Vec2 half, float radians, float rounding) {
  // The corners are placed inside the box by the rounding and the polygon is then grown by the
  // same amount, which rounds the corners and keeps the outer size. A half size of (7.5, 9) with
  // rounding 2.5 gives a core of (5, 6.5). The rounding must stay below the smaller half side, or
  // the core turns inside out.
  std::vector<Vec2> pts;
  const float c = std::cos(radians), s = std::sin(radians);
  for (Vec2 k : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
    const Vec2 p = k * (half - Vec2(rounding));
    // The usual rotation: with y upwards, positive angles turn anticlockwise.
    pts.push_back(centre + Vec2(c * p.x - s * p.y, s * p.x + c * p.y));
  }
  return ::art::grow(::art::polygon(std::move(pts)), rounding);
}

// The part of a ring on the right of its centre, within a wedge: a sound wave.
Shape wave(Vec2 centre, float radius, float thickness) {
  const Shape r = ::art::ring(centre, radius, thickness);
  const float reach = radius + thickness;
  // The wedge is a triangle with its tip at the centre, opening about 42 degrees above and below
  // the horizontal. Its far side lies at 1.2 times the reach, beyond the ring, so only the slanted
  // sides cut the wave.
  const Shape wedge =
      ::art::polygon({centre, centre + Vec2(reach * 1.2f, -reach * 1.1f), centre + Vec2(reach * 1.2f, reach * 1.1f)});
  return ::art::intersect(r, wedge);
}

// Glyphs are designed in a unit square. P maps such a point into the square at o with side s, but
// radii, half sizes and roundings do not pass through P and must be multiplied by s themselves.
// For o = (44, 50) and s = 88, P(0.5, 0.5) is (88, 94), the centre of the disc in round_button().
Shape glyph_shape(Glyph g, Vec2 o, float s) {
  auto P = [o, s](float x, float y) { return o + Vec2(x, y) * s; };
  using namespace ::art;
  switch (g) {
    case Glyph::gear: {
      Shape d = circle(P(0.5f, 0.5f), 0.27f * s);
      for (int i = 0; i < 8; ++i) {
        // Eight teeth stand 45 degrees apart, starting at the top and going anticlockwise. Each is
        // turned by its own angle so that its longer side points outwards; it reaches from 0.22 to
        // 0.40 of the side, so its root is buried in the body of radius 0.27.
        const float a = float(i) * pi / 4.0f;
        d = unite(d, turned_box(P(0.5f, 0.5f) + Vec2(-std::sin(a), std::cos(a)) * (0.31f * s), Vec2(0.075f, 0.09f) * s,
                                a, 0.025f * s));
      }
      return subtract(d, circle(P(0.5f, 0.5f), 0.115f * s));
    }
    case Glyph::home: {
      Shape d = grow(polygon({P(0.12f, 0.5f), P(0.88f, 0.5f), P(0.5f, 0.86f)}), 0.03f * s);
      d = unite(d, rounded_rect(P(0.5f, 0.34f), Vec2(0.26f, 0.2f) * s, 0.04f * s));
      // The door spans y 0.13 to 0.37 and the walls begin at 0.14, so the cut runs through the
      // bottom edge instead of leaving a sill.
      return subtract(d, rounded_rect(P(0.5f, 0.25f), Vec2(0.08f, 0.12f) * s, 0.03f * s));
    }
    case Glyph::next: {
      Shape d = capsule(P(0.22f, 0.5f), P(0.72f, 0.5f), 0.075f * s);
      d = unite(d, capsule(P(0.5f, 0.76f), P(0.76f, 0.5f), 0.075f * s));
      return unite(d, capsule(P(0.5f, 0.24f), P(0.76f, 0.5f), 0.075f * s));
    }
    case Glyph::close:
      return unite(capsule(P(0.28f, 0.28f), P(0.72f, 0.72f), 0.08f * s),
                   capsule(P(0.28f, 0.72f), P(0.72f, 0.28f), 0.08f * s));
    case Glyph::music: {
      Shape d = ellipse(P(0.30f, 0.26f), Vec2(0.13f, 0.10f) * s);
      d = unite(d, ellipse(P(0.70f, 0.34f), Vec2(0.13f, 0.10f) * s));
      d = unite(d, capsule(P(0.405f, 0.28f), P(0.405f, 0.76f), 0.04f * s));
      d = unite(d, capsule(P(0.805f, 0.36f), P(0.805f, 0.84f), 0.04f * s));
      return unite(d, capsule(P(0.405f, 0.74f), P(0.805f, 0.82f), 0.065f * s));
    }
    case Glyph::sound: {
      Shape d = rounded_rect(P(0.24f, 0.5f), Vec2(0.09f, 0.12f) * s, 0.02f * s);
      d = unite(d, grow(polygon({P(0.22f, 0.5f), P(0.52f, 0.2f), P(0.52f, 0.8f)}), 0.02f * s));
      d = unite(d, wave(P(0.5f, 0.5f), 0.17f * s, 0.09f * s));
      return unite(d, wave(P(0.5f, 0.5f), 0.32f * s, 0.09f * s));
    }
    case Glyph::vibration: {
      // The screen cut-out sits 0.03 above the body's centre, which leaves 0.13 of frame below it
      // and 0.07 above.
      Shape d = subtract(rounded_rect(P(0.5f, 0.5f), Vec2(0.17f, 0.29f) * s, 0.06f * s),
                         rounded_rect(P(0.5f, 0.53f), Vec2(0.11f, 0.19f) * s, 0.02f * s));
      // The inner pair of bars is longer than the outer pair (0.24 against 0.14 between end
      // points), so the shaking seems to fade outwards.
      for (float x : {0.2f, 0.8f}) d = unite(d, capsule(P(x, 0.38f), P(x, 0.62f), 0.035f * s));
      for (float x : {0.09f, 0.91f}) d = unite(d, capsule(P(x, 0.43f), P(x, 0.57f), 0.035f * s));
      return d;
    }
    case Glyph::privacy: {
      Shape d = rounded_rect(P(0.5f, 0.64f), Vec2(0.28f, 0.2f) * s, 0.05f * s);
      d = unite(d, grow(polygon({P(0.22f, 0.62f), P(0.5f, 0.1f), P(0.78f, 0.62f)}), 0.02f * s));
      const Shape tick = unite(capsule(P(0.36f, 0.52f), P(0.46f, 0.41f), 0.045f * s),
                               capsule(P(0.46f, 0.41f), P(0.66f, 0.65f), 0.045f * s));
      return subtract(d, tick);
    }
    case Glyph::lock: {
      Shape d = rounded_rect(P(0.5f, 0.34f), Vec2(0.27f, 0.21f) * s, 0.06f * s);
      // The rectangle starts at y = 0.5 and so keeps only the ring's upper part. The lock's body
      // reaches up to 0.55, which hides the cut ends of the shackle.
      const Shape shackle =
          intersect(ring(P(0.5f, 0.58f), 0.17f * s, 0.11f * s), rounded_rect(P(0.5f, 0.8f), Vec2(0.4f, 0.3f) * s, 0));
      d = unite(d, shackle);
      return subtract(d, unite(circle(P(0.5f, 0.37f), 0.06f * s), capsule(P(0.5f, 0.37f), P(0.5f, 0.24f), 0.03f * s)));
    }
    case Glyph::play:
      return grow(polygon({P(0.34f, 0.24f), P(0.78f, 0.5f), P(0.34f, 0.76f)}), 0.04f * s);
    case Glyph::warning: {
      Shape d = grow(polygon({P(0.12f, 0.16f), P(0.88f, 0.16f), P(0.5f, 0.84f)}), 0.05f * s);
      d = subtract(d, capsule(P(0.5f, 0.40f), P(0.5f, 0.62f), 0.045f * s));
      return subtract(d, circle(P(0.5f, 0.27f), 0.05f * s));
    }
    case Glyph::hand: {
      Shape d = capsule(P(0.46f, 0.42f), P(0.46f, 0.86f), 0.09f * s);
      d = unite(d, rounded_rect(P(0.56f, 0.30f), Vec2(0.2f, 0.19f) * s, 0.1f * s));
      return unite(d, capsule(P(0.36f, 0.30f), P(0.22f, 0.46f), 0.075f * s));
    }
  }
  // Every enumerator returns from the switch, so this plain disc is drawn only for a value outside
  // the enumeration.
  return ::art::circle(P(0.5f, 0.5f), 0.3f * s);
}

// Writes two hex digits per channel, so opaque white becomes "ffffffff"; eight digits and the
// terminator fit the buffer. Colours that round to the same bytes share one key and therefore one
// sprite.
std::string key_of(Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x", Image::to_byte(c.r), Image::to_byte(c.g), Image::to_byte(c.b),
                Image::to_byte(c.a));
  return buf;
}

}  // namespace

Theme theme(int index) {
  // Out-of-range indices are clamped rather than rejected: -1 gives the default sky theme and 7
  // gives theme 2.
  switch (std::clamp(index, 0, theme_count - 1)) {
    case 1:
      return {::art::backdrop(::art::Backdrop::cream), ::art::tone(Candy::orange)};
    case 2:
      return {::art::backdrop(::art::Backdrop::mint), ::art::tone(Candy::green)};
    default:
      return {::art::backdrop(::art::Backdrop::sky), ::art::tone(Candy::blue)};
  }
}

void glyph(Image& img, Glyph g, Color c, glm::vec2 origin, float size) {
  ::art::fill(img, glyph_shape(g, origin, size), c);
}

void round_corners(Image& img, float radius) {
  const Vec2 half = centre_of(img);
  // Centre and half size are the same vector, so the rounded rectangle fills the picture exactly
  // and only its corners lie outside.
  const Shape keep = ::art::rounded_rect(half, half, radius);
  // A negative width counts as 0, since the cast to size_t would otherwise ask for a huge buffer.
  std::vector<float> xs(static_cast<size_t>(std::max(img.width, 0))), row(xs.size());
  // Distances are measured at pixel centres, hence the half-pixel offset here and for y.
  for (int x = 0; x < img.width; ++x) xs[size_t(x)] = float(x) + 0.5f;
  for (int y = 0; y < img.height; ++y) {
    ::art::row_distances(keep, xs.data(), float(y) + 0.5f, img.width, row.data());
    for (int x = 0; x < img.width; ++x) {
      const float d = row[size_t(x)];
      // Turns the distance, negative inside the shape, into coverage over a one-pixel edge: -0.5
      // or less gives 1, 0 gives 0.5, and 0.5 or more gives 0. Fully covered pixels are skipped.
      // The others have their alpha multiplied, so transparency already there is kept.
      const float k = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (k >= 1) continue;
      Color px = img.get(x, y);
      px.a *= k;
      img.set(x, y, px);
    }
  }
}

engine::SpritePtr make_sprite(Image img, std::string name, glm::vec4 border) {
  engine::SpritePtr s = ::art::sprite(std::move(img), std::move(name));
  // Mipmaps help when a picture is drawn smaller than it was painted, such as the 176 px round
  // button laid out 130 wide in a settings row.
  s->texture->mipmaps = true;
  s->border = border;
  return s;
}

engine::SpritePtr ShellArt::cached(const std::string& key, const std::function<Picture()>& paint) {
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  // The pixels are painted once per process (or read back from the picture
  // cache, named by their key); each engine gets textures of its own.
  static std::map<std::string, Picture> painted;
  auto p = painted.find(key);
  if (p == painted.end()) {
    // The key stands in as the name when the picture is read back and paint() does not run; a
    // fresh painting replaces it with its own name.
    std::string name = key;
    ::art::Painted pic = ::art::cached_art("shell " + key, [&] {
      Picture fresh = paint();
      name = fresh.name;
      return ::art::Painted{std::move(fresh.image), fresh.border};
    });
    p = painted.emplace(key, Picture{std::move(pic.image), std::move(name), pic.border}).first;
  }
  const Picture& pic = p->second;
  // The image is copied out of the kept picture, not moved, because another engine may need the
  // same pixels later.
  return cache_[key] = make_sprite(pic.image, pic.name, pic.border);
}

engine::SpritePtr ShellArt::background(int theme_index) {
  return cached("bg" + std::to_string(theme_index), [&] {
    return Picture{::art::gradient_image(16, 256, theme(theme_index).background), "menu background"};
  });
}

engine::SpritePtr ShellArt::header(int theme_index) {
  return cached("header" + std::to_string(theme_index), [&] {
    const Tone t = theme(theme_index).header;
    // The band runs from y = 304 - 256 = 48 up to 560 in a picture 264 high, so its upper corners
    // fall outside and 48 px stay free below it.
    Image img(256, 264);
    // A band hanging from the top edge, its lower corners rounded; room below for its shadow.
    const Shape band = ::art::rounded_rect(Vec2(128, 304), Vec2(128, 280 - 24), 72);
    ::art::soft_shadow(img, band, {{0, -8}, 18, 0.25f, ::art::ink::shadow});
    ::art::fill(img, band, t.rim);
    // A negative grow shrinks the shape: the face lies 5 px inside the band and leaves the rim
    // colour showing as an edge.
    const Shape face = ::art::grow(band, -5);
    ::art::fill(img, face, ::art::vertical(40, t.base, 250, ::art::mix(t.base, t.highlight, 0.6f)));
    ::art::fill(img, ::art::intersect(face, ::art::rounded_rect(Vec2(128, 250), Vec2(140, 70), 0)),
                ::art::solid(::art::with_alpha(::art::ink::white, 0.1f)));
    // The side borders of 80 are wider than the 72 corner radius, so stretching the header
    // sideways does not distort its corners.
    return Picture{std::move(img), "menu header", glm::vec4(80, 110, 80, 8)};
  });
}

// Each border is the shadow margin plus slightly more than the corner radius of 40. Across, 70 +
// 70 of the 148 px stay fixed and the 8 px between them stretch.
engine::SpritePtr ShellArt::card() {
  return cached("card", [] {
    // card_image keeps 26 px round the card for its shadow.
    return Picture{::art::card_image(148, 172, 40), "card", glm::vec4(26 + 44, 26 + 48, 26 + 44, 26 + 44)};
  });
}

// Made like card(), with corners of 56 inside borders of 26 + 62 = 88; that leaves 28 of the 204
// px to stretch across.
engine::SpritePtr ShellArt::panel() {
  return cached("panel", [] {
    return Picture{::art::card_image(204, 220, 56), "panel", glm::vec4(26 + 62, 26 + 64, 26 + 62, 26 + 62)};
  });
}

engine::SpritePtr ShellArt::pill(Candy c) {
  return cached("pill" + std::to_string(int(c)), [c] {
    Image img(128, 84);
    ::art::draw_body(img, ::art::capsule(Vec2(42, 46), Vec2(86, 46), 30), ::art::tone(c));
    // The side borders end where the capsule's straight part begins and ends (x = 42 and 86), so
    // only that part stretches. Top and bottom borders leave a 2 px strip for stretching in
    // height.
    return Picture{std::move(img), "pill", glm::vec4(42, 42, 42, 40)};
  });
}

engine::SpritePtr ShellArt::badge_new() {
  return cached("badge new", [] {
    Image img(168, 168);
    ::art::draw_body(img, ::art::star(Vec2(84, 88), 68, 56, 12, 90, 4), ::art::tone(Candy::orange));
    return Picture{std::move(img), "badge new"};
  });
}

engine::SpritePtr ShellArt::badge_ad() {
  // The order matters: the small yellow disc with the lock is painted after the violet one and
  // overlaps its lower right.
  return cached("badge ad", [] {
    Image img(168, 168);
    ::art::draw_body(img, ::art::circle(Vec2(78, 90), 56), ::art::tone(Candy::violet));
    glyph(img, Glyph::play, ::art::ink::white, Vec2(40, 50), 80);
    ::art::draw_body(img, ::art::circle(Vec2(122, 44), 31), ::art::tone(Candy::yellow));
    glyph(img, Glyph::lock, ::art::darken(::art::tone(Candy::yellow).rim, 0.35f), Vec2(98, 20), 48);
    return Picture{std::move(img), "badge ad"};
  });
}

engine::SpritePtr ShellArt::round_button(Candy c, Glyph g) {
  // The slash keeps the two numbers apart; without it, 1 with 11 and 11 with 1 would give the same
  // key.
  return cached("button" + std::to_string(int(c)) + "/" + std::to_string(int(g)), [c, g] {
    Image img(176, 176);
    const Tone t = ::art::tone(c);
    ::art::draw_body(img, ::art::circle(Vec2(88, 94), 70), t);
    glyph(img, g, ::art::with_alpha(t.rim, 0.8f), Vec2(44, 46), 88);  // a soft engraved edge under the glyph
    // The white glyph goes on second and 4 px higher, so the darker one shows only along its lower
    // edges.
    glyph(img, g, ::art::ink::white, Vec2(44, 50), 88);
    return Picture{std::move(img), "round button"};
  });
}

engine::SpritePtr ShellArt::icon(Glyph g, Color c) {
  // The colour is painted into the pixels here, not tinted on use, so it has to be in the key.
  return cached("icon" + std::to_string(int(g)) + key_of(c), [g, c] {
    Image img(128, 128);
    glyph(img, g, c, Vec2(0), 128);
    return Picture{std::move(img), "icon"};
  });
}

engine::SpritePtr ShellArt::switch_image(bool on) {
  return cached(on ? "switch on" : "switch off", [on] {
    Image img(208, 116);
    const Tone track = on ? ::art::tone(Candy::green) : ::art::tone_of(::art::ink::silver);
    ::art::draw_body(img, ::art::capsule(Vec2(60, 60), Vec2(148, 60), 42), track, {::art::Finish::matte});
    // The knob sits at one end of the track's capsule, right for on and left for off. Both
    // pictures share size and track, so swapping them moves nothing but the knob.
    const Vec2 knob_at = on ? Vec2(148, 62) : Vec2(60, 62);
    ::art::draw_body(img, ::art::circle(knob_at, 33), ::art::tone_of(::art::ink::paper));
    return Picture{std::move(img), on ? "switch on" : "switch off"};
  });
}

engine::SpritePtr ShellArt::ring() {
  return cached("ring", [] {
    Image img(192, 192);
    ::art::fill(img, ::art::ring(Vec2(96), 78, 26), ::art::ink::white);
    return Picture{std::move(img), "ring"};
  });
}

engine::SpritePtr ShellArt::bar() {
  return cached("bar", [] {
    Image img(64, 32);
    ::art::fill(img, ::art::capsule(Vec2(16, 16), Vec2(48, 16), 14), ::art::ink::white);
    // The top and bottom borders use up the whole 32 px height, so the stretchable middle lies
    // only across, from x = 16 to 48.
    return Picture{std::move(img), "bar", glm::vec4(16, 16, 16, 16)};
  });
}

engine::SpritePtr ShellArt::logo() {
  return cached("logo", [] {
    Image img(512, 512);
    const Shape board = ::art::rounded_rect(Vec2(256, 266), Vec2(214), 110);
    ::art::draw_body(img, board, ::art::tone(Candy::violet), {::art::Finish::matte});
    const Candy bubbles[9] = {Candy::pink, Candy::orange, Candy::yellow, Candy::green, Candy::blue,
                              Candy::pink, Candy::yellow, Candy::green,  Candy::orange};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        // Rows run from the top down (y = 386, 266, 146) and columns from left to right (x = 136,
        // 256, 376), which puts the middle bubble at the board's centre, (256, 266).
        const Vec2 c(136.0f + 120.0f * float(col), 386.0f - 120.0f * float(row));
        // Each bubble sits in a socket of the board.
        ::art::fill(img, ::art::circle(c - Vec2(0, 4), 53), ::art::with_alpha(::art::tone(Candy::violet).rim, 0.9f));
        ::art::draw_body(img, ::art::circle(c, 47), ::art::tone(bubbles[row * 3 + col]),
                         {::art::Finish::glossy, false});
      }
    return Picture{std::move(img), "logo"};
  });
}

// Repeats the rectangle of the board in logo(); the two must change together or the clipping no
// longer fits.
engine::SpritePtr ShellArt::logo_mask() {
  return cached("logo mask", [] {
    Image img(512, 512);
    ::art::fill(img, ::art::rounded_rect(Vec2(256, 266), Vec2(214), 110), ::art::ink::white);
    return Picture{std::move(img), "logo mask"};
  });
}

// Uses the shadow painter with white and no offset, which gives a soft upright streak of light.
engine::SpritePtr ShellArt::shine() {
  return cached("shine", [] {
    Image img(96, 384);
    ::art::soft_shadow(img, ::art::rounded_rect(Vec2(48, 192), Vec2(14, 180), 14),
                       {{0, 0}, 26, 0.6f, ::art::ink::white});
    return Picture{std::move(img), "shine"};
  });
}

engine::SpritePtr ShellArt::dot() {
  return cached("dot", [] { return Picture{::art::soft_dot_image(64), "dot"}; });
}

}  // namespace shell::artwork
