/*
 * Paints the book toy's pictures in code, from covers, paper and page scenes to the desk, shadows
 * and menu thumbnail, and supplies its page words and flip sound. Small painters draw one motif
 * each, placed by a foot or middle point and scaled by one size; picture_image combines them
 * according to the book's theme and the page's recipe. Covers and the thumbnail paste in such a
 * picture. Scattered details come from a fixed hash instead of a random generator, so the same
 * inputs paint the same image. The sprite functions at the end pair each painter with a name and a
 * size.
 */
#include "toys/book/book_art.h"

#include <algorithm>
#include <cmath>

#include "art/painted_sprites.h"
#include "art/palette.h"
#include "art/sounds.h"
#include "art/sprites.h"
#include "toys/common/scene_objects.h"

namespace toys::book_art {

namespace {

using art::Shape;
using engine::rgb;
using Vec2 = glm::vec2;

constexpr float pi = 3.14159265f;

// Mixes the bits of n and keeps the low 24, which a float holds exactly. Dividing by 2^24 gives a
// value from 0 up to but not including 1, the same for the same n on each run.
float hash01(uint32_t n) {
  n = (n ^ 61u) ^ (n >> 16);
  n *= 9u;
  n ^= n >> 4;
  n *= 0x27d4eb2du;
  n ^= n >> 15;
  return float(n & 0xFFFFFFu) / float(0x1000000);
}

Color opaque(Color c) {
  return Color(c.r, c.g, c.b, 1);
}

// Weighted brightness, with green counting most and blue least; picture_image uses it to tell a
// night sky from a day one.
float luminance_of(Color c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// --- Pieces the pictures are built from ---

void sun(Image& img, Vec2 at, float r, Color c) {
  // The halo, fading out at 1.9 radii, is laid down first so that the disc covers its bright
  // middle.
  art::fill(img, art::circle(at, r * 1.9f),
            art::radial(at, r * 1.9f, art::with_alpha(c, 0.35f), art::with_alpha(c, 0)));
  art::fill(img, art::circle(at, r), art::radial(at + Vec2(-r * 0.3f, r * 0.3f), r * 1.3f, art::lighten(c, 0.4f), c));
}

// Three circles are merged into one smooth outline before painting, so the shadow and the gradient
// run over the whole cloud without seams. s is the radius of the middle puff.
void cloud(Image& img, Vec2 at, float s) {
  Shape c = art::circle(at, s);
  c = art::smooth_unite(c, art::circle(at + Vec2(s * 0.9f, -s * 0.25f), s * 0.75f), s * 0.3f);
  c = art::smooth_unite(c, art::circle(at + Vec2(-s * 0.9f, -s * 0.3f), s * 0.65f), s * 0.3f);
  art::soft_shadow(img, c, {.offset = {0, -s * 0.12f}, .blur = s * 0.3f, .opacity = 0.12f});
  art::fill(img, c, art::vertical(at.y - s, rgb(0xE6F0FF), at.y + s, rgb(0xFFFFFF)));
}

// Two layers of three wide ellipses, the far layer first and at full height, the near one over it
// at 0.7 of the height. The seed shifts and widens each hill, so pages with different seeds get
// different skylines.
void hills(Image& img, float base, float height, Color near, Color far, uint32_t seed) {
  const float w = float(img.width);
  for (int layer = 0; layer < 2; ++layer) {
    const Color c = layer == 0 ? far : near;
    const float h = height * (layer == 0 ? 1.0f : 0.7f);
    for (int k = 0; k < 3; ++k) {
      const float x = w * (0.15f + 0.38f * float(k) + 0.2f * hash01(seed + uint32_t(k * 7 + layer)));
      const float r = w * (0.32f + 0.1f * hash01(seed + uint32_t(k + 20 + layer)));
      // The ellipse's middle sinks with its width, so only its upper part shows as a hill. With
      // base 40.8, height 74.8 and r 128, the far layer's middle is at about 18 and its top at
      // about 93.
      art::fill(img, art::ellipse({x, base - r * 0.35f + h * 0.3f}, {r, h}), c);
    }
  }
}

// foot is where the trunk meets the ground and y grows upward. The crown is painted after the
// trunk and starts at about 0.6 s, hiding the trunk's upper end; the tree is 1.6 s tall.
void tree(Image& img, Vec2 foot, float s, Color leaves) {
  art::fill(img, art::capsule(foot, foot + Vec2(0, s * 0.9f), s * 0.12f), rgb(0x9A6B4A));
  Shape crown = art::circle(foot + Vec2(0, s * 1.1f), s * 0.5f);
  crown = art::smooth_unite(crown, art::circle(foot + Vec2(-s * 0.35f, s * 0.85f), s * 0.38f), s * 0.15f);
  crown = art::smooth_unite(crown, art::circle(foot + Vec2(s * 0.38f, s * 0.88f), s * 0.36f), s * 0.15f);
  art::soft_shadow(img, crown, {.offset = {s * 0.05f, -s * 0.08f}, .blur = s * 0.15f, .opacity = 0.2f});
  const art::Tone t = art::tone_of(leaves);
  art::fill(img, crown, art::radial(foot + Vec2(-s * 0.2f, s * 1.35f), s * 1.1f, t.highlight, t.base));
  art::inner_rim(img, crown, s * 0.08f, t.rim);
}

// foot is the middle of the ground line. The roof begins at 0.78 s while the wall ends at 0.8 s;
// the overlap keeps a gap from showing between them.
void house(Image& img, Vec2 foot, float s, Color wall, Color roof) {
  const Shape body = art::rounded_rect(foot + Vec2(0, s * 0.4f), {s * 0.5f, s * 0.4f}, s * 0.05f);
  const Shape top =
      art::polygon({foot + Vec2(-s * 0.62f, s * 0.78f), foot + Vec2(s * 0.62f, s * 0.78f), foot + Vec2(0, s * 1.3f)});
  // One shadow for wall and roof together, painted first; a separate roof shadow would fall on the
  // wall.
  art::soft_shadow(img, art::unite(body, top), {.offset = {s * 0.06f, -s * 0.05f}, .blur = s * 0.1f, .opacity = 0.2f});
  art::fill(img, body, wall);
  art::inner_rim(img, body, s * 0.05f, art::darken(wall, 0.2f));
  art::fill(img, top, art::vertical(foot.y + s * 0.78f, roof, foot.y + s * 1.3f, art::lighten(roof, 0.25f)));
  art::fill(img, art::rounded_rect(foot + Vec2(0, s * 0.2f), {s * 0.11f, s * 0.2f}, s * 0.05f),
            art::darken(roof, 0.25f));
  for (float x : {-0.3f, 0.3f})
    art::fill(img, art::rounded_rect(foot + Vec2(s * x, s * 0.5f), {s * 0.1f, s * 0.1f}, s * 0.03f), rgb(0xFFE9A8));
}

// at is the middle of the deck: the hull hangs 0.4 s below it and the mast rises 1.4 s above.
void boat(Image& img, Vec2 at, float s, Color hull, Color sail) {
  const Shape body = art::polygon(
      {at + Vec2(-s, 0), at + Vec2(s, 0), at + Vec2(s * 0.7f, -s * 0.4f), at + Vec2(-s * 0.7f, -s * 0.4f)});
  art::fill(img, body, hull);
  art::inner_rim(img, body, s * 0.06f, art::darken(hull, 0.25f));
  art::fill(img, art::capsule(at, at + Vec2(0, s * 1.4f), s * 0.04f), rgb(0x8A6048));
  const Shape s1 =
      art::polygon({at + Vec2(s * 0.06f, s * 0.15f), at + Vec2(s * 0.06f, s * 1.35f), at + Vec2(s * 0.8f, s * 0.2f)});
  art::fill(img, s1, art::linear(at, sail, at + Vec2(s, s), art::lighten(sail, 0.5f)));
  const Shape s2 = art::polygon(
      {at + Vec2(-s * 0.06f, s * 0.25f), at + Vec2(-s * 0.06f, s * 1.1f), at + Vec2(-s * 0.55f, s * 0.25f)});
  art::fill(img, s2, art::lighten(sail, 0.3f));
}

void fish(Image& img, Vec2 at, float s, Color c, bool left) {
  // One sign mirrors the fish: the eye sits on the side dir points to and the tail on the other.
  const float dir = left ? -1.0f : 1.0f;
  Shape body = art::ellipse(at, {s, s * 0.6f});
  body = art::unite(body, art::polygon({at + Vec2(-dir * s * 0.8f, 0), at + Vec2(-dir * s * 1.5f, s * 0.55f),
                                        at + Vec2(-dir * s * 1.5f, -s * 0.55f)}));
  const art::Tone t = art::tone_of(c);
  art::fill(img, body, art::radial(at + Vec2(-s * 0.2f, s * 0.3f), s * 1.4f, t.highlight, t.base));
  art::inner_rim(img, body, s * 0.1f, t.rim);
  art::fill(img, art::circle(at + Vec2(dir * s * 0.5f, s * 0.12f), s * 0.14f), rgb(0xFFFFFF));
  // The pupil is set 0.04 s further forward than the white, so the fish looks the way it swims.
  art::fill(img, art::circle(at + Vec2(dir * s * 0.54f, s * 0.12f), s * 0.07f), art::ink::plum);
  art::gloss(img, body, {.strength = 0.4f});
}

void waves(Image& img, float y, float amp, Color deep, Color light) {
  const float w = float(img.width);
  // The box has the full picture width as its half width, so its sides lie outside the image and
  // the water reaches both edges from the bottom up to y.
  art::fill(img, art::rounded_rect({w / 2, y / 2}, {w, y / 2}, 0), art::vertical(0, deep, y, light));
  // Each lower row is shifted sideways by amp and fainter, with opacity 0.7, 0.5 and 0.3. With y
  // 142.8 and amp 10.2 the rows lie at about 143, 116 and 90.
  for (int row = 0; row < 3; ++row) {
    const float yy = y - float(row) * amp * 2.6f;
    for (float x = -amp; x < w + amp; x += amp * 2.2f)
      art::outline(img, art::circle({x + float(row) * amp, yy - amp * 0.2f}, amp), amp * 0.22f,
                   art::with_alpha(art::lighten(light, 0.5f), 0.7f - 0.2f * float(row)));
  }
}

void star_dots(Image& img, uint32_t seed, int n, float top_from) {
  // Each star takes three hashes in a row, for x, y and size, so the step of 3 keeps neighbouring
  // stars from sharing a value. Their middles stay between top_from and the picture's top.
  for (int i = 0; i < n; ++i) {
    const Vec2 p{hash01(seed + uint32_t(i) * 3u) * float(img.width),
                 top_from + hash01(seed + uint32_t(i) * 3u + 1u) * (float(img.height) - top_from)};
    const float r = 2 + 5 * hash01(seed + uint32_t(i) * 3u + 2u);
    art::fill(img, art::star(p, r * 1.6f, r * 0.6f, 4, 90, 0.5f), rgb(0xFFF5C8));
  }
}

void moon(Image& img, Vec2 at, float r) {
  art::fill(img, art::circle(at, r * 2.2f),
            art::radial(at, r * 2.2f, art::with_alpha(rgb(0xFFF3B0), 0.3f), art::with_alpha(rgb(0xFFF3B0), 0)));
  // The crescent is a disc with a second one cut out, shifted to the upper right, so the lit edge
  // lies at the lower left.
  art::fill(img, art::subtract(art::circle(at, r), art::circle(at + Vec2(r * 0.45f, r * 0.25f), r * 0.82f)),
            rgb(0xFFE98A));
}

void planet(Image& img, Vec2 at, float r, Color c) {
  const art::Tone t = art::tone_of(c);
  // The whole ring goes on before the ball, which then hides the stretch that passes behind it.
  art::outline(img, art::ellipse(at, {r * 1.8f, r * 0.45f}), r * 0.12f, art::lighten(c, 0.45f));
  const Shape ball = art::circle(at, r);
  art::fill(img, ball, art::radial(at + Vec2(-r * 0.4f, r * 0.4f), r * 1.6f, t.highlight, t.base));
  art::inner_rim(img, ball, r * 0.15f, t.rim);
  // The ring's near half crosses in front.
  art::fill(img, art::intersect(art::ring(at, r * 1.35f, r * 0.1f), art::rounded_rect(at + Vec2(0, -r), {r * 2, r}, 0)),
            art::lighten(c, 0.45f));
}

// Painted from back to front: flame, fins, hull, porthole. at is the hull's middle, with the nose
// ending 1.1 s above it and the flame 1.65 s below.
void rocket(Image& img, Vec2 at, float s) {
  const Shape body = art::capsule(at + Vec2(0, -s * 0.6f), at + Vec2(0, s * 0.6f), s * 0.35f);
  const Shape nose = art::ellipse(at + Vec2(0, s * 0.6f), {s * 0.35f, s * 0.5f});
  const Shape fins =
      art::polygon({at + Vec2(-s * 0.7f, -s * 0.95f), at + Vec2(s * 0.7f, -s * 0.95f), at + Vec2(0, -s * 0.1f)});
  // The flame's gradient runs to full transparency at its lower end, so it fades into the sky
  // without an edge.
  art::fill(img, art::ellipse(at + Vec2(0, -s * 1.2f), {s * 0.22f, s * 0.45f}),
            art::vertical(at.y - s * 1.6f, art::with_alpha(rgb(0xFFB340), 0), at.y - s * 0.8f, rgb(0xFFE14D)));
  art::fill(img, fins, art::tone(art::Candy::pink).base);
  art::fill(img, art::unite(body, nose),
            art::linear(at + Vec2(-s * 0.35f, 0), rgb(0xFFFFFF), at + Vec2(s * 0.35f, 0), rgb(0xC9D1DE)));
  art::fill(img, art::circle(at + Vec2(0, s * 0.2f), s * 0.18f), art::tone(art::Candy::blue).base);
  art::outline(img, art::circle(at + Vec2(0, s * 0.2f), s * 0.18f), s * 0.05f, art::ink::silver);
}

void lollipop(Image& img, Vec2 foot, float s, Color c) {
  art::fill(img, art::capsule(foot, foot + Vec2(0, s), s * 0.06f), rgb(0xFFFFFF));
  // The candy's middle is at 1.25 s with radius 0.42 s, so it reaches down to 0.83 s and covers
  // the top of the stick.
  const Vec2 at = foot + Vec2(0, s * 1.25f);
  art::fill(img, art::circle(at, s * 0.42f), c);
  for (int k = 0; k < 3; ++k)
    art::outline(img, art::circle(at, s * (0.12f + 0.1f * float(k))), s * 0.04f, art::lighten(c, 0.55f));
  art::gloss(img, art::circle(at, s * 0.42f), {.strength = 0.5f});
}

void cupcake(Image& img, Vec2 foot, float s) {
  const Shape cup = art::polygon({foot + Vec2(-s * 0.4f, 0), foot + Vec2(s * 0.4f, 0), foot + Vec2(s * 0.5f, s * 0.45f),
                                  foot + Vec2(-s * 0.5f, s * 0.45f)});
  art::fill(img, cup, art::tone(art::Candy::blue).base);
  Shape cream = art::circle(foot + Vec2(0, s * 0.62f), s * 0.42f);
  cream = art::smooth_unite(cream, art::circle(foot + Vec2(0, s * 0.92f), s * 0.26f), s * 0.1f);
  art::fill(img, cream, art::vertical(foot.y + s * 0.4f, rgb(0xFFC2D4), foot.y + s * 1.2f, rgb(0xFFF0F5)));
  art::fill(img, art::circle(foot + Vec2(0, s * 1.2f), s * 0.1f), art::tone(art::Candy::pink).rim);
  // Six sprinkles 0.12 s apart, each odd one 0.1 s higher than its neighbours, in successive candy
  // colours.
  for (int k = 0; k < 6; ++k)
    art::fill(img,
              art::capsule(foot + Vec2(s * (-0.3f + 0.12f * float(k)), s * (0.6f + 0.1f * float(k % 2))),
                           foot + Vec2(s * (-0.26f + 0.12f * float(k)), s * (0.65f + 0.1f * float(k % 2))), s * 0.025f),
              art::tone(art::candy(k)).base);
}

void balloon(Image& img, Vec2 at, float s, Color c) {
  // at is the middle of the balloon, not the string's end: the string hangs to 2.2 s below, so a
  // caller has to leave that much room under it.
  art::fill(img, art::capsule(at + Vec2(0, -s), at + Vec2(s * 0.15f, -s * 2.2f), s * 0.02f), art::ink::slate);
  const Shape b = art::ellipse(at, {s * 0.7f, s * 0.9f});
  const art::Tone t = art::tone_of(c);
  art::fill(img, b, art::radial(at + Vec2(-s * 0.25f, s * 0.3f), s * 1.2f, t.highlight, t.base));
  art::gloss(img, b, {.strength = 0.6f});
}

void flower(Image& img, Vec2 foot, float s, Color petals) {
  art::fill(img, art::capsule(foot, foot + Vec2(0, s), s * 0.05f), rgb(0x3FAE68));
  art::fill(img, art::ellipse(foot + Vec2(s * 0.18f, s * 0.45f), {s * 0.18f, s * 0.08f}), rgb(0x4CD97B));
  const Vec2 at = foot + Vec2(0, s);
  // Six petals, 60 degrees apart, on a circle of 0.28 s around the stem's top. The yellow middle
  // comes last and covers their inner edges.
  for (int k = 0; k < 6; ++k) {
    const float a = float(k) * pi / 3;
    art::fill(img, art::circle(at + Vec2(std::cos(a), std::sin(a)) * (s * 0.28f), s * 0.2f), petals);
  }
  art::fill(img, art::circle(at, s * 0.17f), rgb(0xFFE14D));
}

void mushroom(Image& img, Vec2 foot, float s) {
  art::fill(img, art::rounded_rect(foot + Vec2(0, s * 0.3f), {s * 0.18f, s * 0.3f}, s * 0.1f), rgb(0xFFF4E6));
  // The box starts at 0.55 s, the ellipse's middle height, so the intersection keeps only the
  // upper half and the cap gets a flat underside.
  const Shape cap = art::intersect(art::ellipse(foot + Vec2(0, s * 0.55f), {s * 0.6f, s * 0.5f}),
                                   art::rounded_rect(foot + Vec2(0, s * 1.1f), {s, s * 0.55f}, 0));
  art::fill(img, cap, art::tone(art::Candy::pink).base);
  for (Vec2 d : {Vec2(-0.25f, 0.75f), Vec2(0.2f, 0.85f), Vec2(0.35f, 0.65f)})
    art::fill(img, art::circle(foot + d * s, s * 0.08f), rgb(0xFFFFFF));
}

// The whale faces left: eye on the left, tail fin united with the body on the right.
void whale(Image& img, Vec2 at, float s) {
  Shape body = art::ellipse(at, {s, s * 0.55f});
  body = art::unite(
      body, art::polygon({at + Vec2(s * 0.8f, 0), at + Vec2(s * 1.35f, s * 0.45f), at + Vec2(s * 1.3f, -s * 0.2f)}));
  const art::Tone t = art::tone(art::Candy::blue);
  art::fill(img, body, art::vertical(at.y - s * 0.5f, t.rim, at.y + s * 0.5f, t.highlight));
  art::fill(img, art::circle(at + Vec2(-s * 0.55f, s * 0.05f), s * 0.07f), art::ink::plum);
  // Three jets leave one point on the back and spread at the top by -0.3 s, 0 and 0.3 s.
  for (float dx : {-0.15f, 0.0f, 0.15f})
    art::fill(img,
              art::capsule(at + Vec2(-s * 0.2f, s * 0.55f), at + Vec2(-s * 0.2f + s * dx * 2, s * 0.95f), s * 0.04f),
              rgb(0xCFEFFF));
}

void lighthouse(Image& img, Vec2 foot, float s) {
  const Shape tower = art::polygon({foot + Vec2(-s * 0.25f, 0), foot + Vec2(s * 0.25f, 0),
                                    foot + Vec2(s * 0.16f, s * 1.3f), foot + Vec2(-s * 0.16f, s * 1.3f)});
  art::fill(img, tower, rgb(0xFFFFFF));
  // Stripes at 0.2, 0.62 and 1.04 s are cut to the tower's shape, so they narrow with it instead
  // of sticking out at the sides.
  for (int k = 0; k < 3; ++k)
    art::fill(
        img, art::intersect(tower, art::rounded_rect(foot + Vec2(0, s * (0.2f + 0.42f * float(k))), {s, s * 0.09f}, 0)),
        art::tone(art::Candy::pink).base);
  art::fill(img, art::rounded_rect(foot + Vec2(0, s * 1.42f), {s * 0.2f, s * 0.13f}, s * 0.04f), rgb(0xFFE14D));
  art::fill(
      img,
      art::polygon({foot + Vec2(-s * 0.26f, s * 1.55f), foot + Vec2(s * 0.26f, s * 1.55f), foot + Vec2(0, s * 1.8f)}),
      art::tone(art::Candy::pink).rim);
}

// The inset of 3 and the corner radius of 26 must match those in round_off; otherwise the outline
// would leave the edge that was cut there.
void frame_picture(Image& img, Color accent) {
  const Vec2 half(float(img.width) / 2, float(img.height) / 2);
  const Shape frame = art::rounded_rect(half, half - Vec2(3), 26);
  art::outline(img, frame, 6, art::with_alpha(accent, 0.9f), -3);
  art::outline(img, frame, 2, art::with_alpha(rgb(0xFFFFFF), 0.8f), -8);
}

// Keeps only what lies inside the picture's rounded frame.
void round_off(Image& img) {
  const Vec2 half(float(img.width) / 2, float(img.height) / 2);
  const std::vector<float> cov = art::coverage(art::rounded_rect(half, half - Vec2(3), 26), img.width, img.height);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      Color c = img.get(x, y);
      // The alpha is multiplied, not replaced: edge pixels with partial coverage turn out soft,
      // and a pixel that was already transparent stays so.
      c.a *= cov[size_t(y) * size_t(img.width) + size_t(x)];
      img.set(x, y, c);
    }
}

}  // namespace

// The index in this list is the book number used throughout, also as the row of the recipe table,
// so both must keep the same order. The list is built once and its elements keep their addresses,
// which cover_image depends on.
const std::vector<BookDesign>& designs() {
  static const std::vector<BookDesign> d{
      {"Ocean Tales", Theme::sea, rgb(0x2F8FD8), rgb(0xFFE14D), rgb(0xFFFBF2), rgb(0x24507A)},
      {"Star Garden", Theme::night, rgb(0x6B4FD8), rgb(0xFFD36B), rgb(0xFBF7FF), rgb(0x4A3590)},
      {"Candy Town", Theme::candy, rgb(0xFF5A7A), rgb(0xFFF0F5), rgb(0xFFF7F4), rgb(0xB83A5C)},
      {"Forest Friends", Theme::forest, rgb(0x3FAE68), rgb(0xFFB340), rgb(0xFBFFF4), rgb(0x2C6E45)},
  };
  return d;
}

namespace {

// One page of a book: its words, its sky and what stands under it.
struct Recipe {
  const char* heading;
  const char* line;
  // Besides colouring the sky, the top colour decides whether the page counts as dark.
  uint32_t sky_top, sky_bottom;
  // What the number means depends on the book's theme: 0 is a boat at sea, a ringed planet at
  // night, two houses in the candy book and trees in the forest.
  int subject;
};

// Ten pages per book, sides 2 to 11: each with its own sky, so no two
// spreads look alike.
const Recipe& recipe(int book, int side) {
  // Indexed by book, then by side - 2: book 2, side 5 is row 2, entry 3, "Balloon Ride". A new
  // book or page needs the array bounds here and the clamps below changed together.
  static const Recipe pages[4][10] = {
      {{"The Little Boat", "off it sails at noon", 0x8FD3FF, 0xE6F6FF, 0},
       {"Splash!", "a fish leaps up high", 0xFFC2D9, 0xFFF0E6, 1},
       {"Hello, Fish", "stripes, spots and bubbles", 0x1F74C0, 0x7FD0F5, 2},
       {"Whale Song", "the big blue hums", 0xB8F5E0, 0xF0FFF8, 3},
       {"Lighthouse", "a light for every ship", 0xC9B8FF, 0xF4EEFF, 4},
       {"Sunset Sail", "the sky turns orange", 0xFF9966, 0xFFE0B0, 5},
       {"Palm Island", "sand between the toes", 0xFFD36B, 0xFFF4D0, 6},
       {"Moon Tide", "the waves say hush", 0x2A3A80, 0x6B7FD0, 7},
       {"Home Harbour", "the boat comes back", 0x8FD3FF, 0xFFE6F0, 0},
       {"The End", "sweet sea dreams", 0xFFC2D9, 0xFFF4D0, 5}},
      {{"Goodnight Moon", "the moon says hello", 0x2A2470, 0x6B5FC8, 7},
       {"Ready, Rocket", "three, two, one, go", 0x1B2A6B, 0x5A78D8, 1},
       {"Ringed Planet", "round and round it spins", 0x3A1F6B, 0xA05FC8, 0},
       {"Wish Upon", "a falling star", 0x14245A, 0x3F6FC0, 2},
       {"Twin Worlds", "two friends in space", 0x4A2070, 0xD07AB0, 3},
       {"Star Path", "follow the bright dots", 0x102050, 0x2F5FA8, 8},
       {"Comet Tail", "whoosh across the sky", 0x2E1A5A, 0x7A4FC0, 2},
       {"Dawn Again", "the stars go to sleep", 0x6B5FC8, 0xFFC2D9, 9},
       {"Far Away", "a rocket goes home", 0x203070, 0x8F70D8, 1},
       {"The End", "sleep tight, little star", 0x2A2470, 0x6B5FC8, 7}},
      {{"Sweet Street", "the houses are iced", 0xFFD6E4, 0xFFF2E6, 0},
       {"Lolly Hill", "a lollipop forest", 0xFFE6A8, 0xFFF8E6, 1},
       {"Cupcake Day", "one candle, one wish", 0xC9F0FF, 0xFFF4FA, 2},
       {"Balloon Ride", "up, up and away", 0x9FDFFF, 0xE6F8FF, 3},
       {"Sugar House", "a door of chocolate", 0xE0D0FF, 0xFFF0F8, 0},
       {"Pink Clouds", "soft as candy floss", 0xFFB3CF, 0xFFE6F0, 3},
       {"Treat Time", "share one with a friend", 0xB8F5D8, 0xF4FFF8, 2},
       {"Candy Rain", "sprinkles everywhere", 0xFFC98F, 0xFFF0DC, 1},
       {"Night Sweets", "the lollies glow", 0x5A4FB0, 0xC08FE0, 1},
       {"The End", "sweet dreams", 0xFFD6E4, 0xFFF2E6, 2}},
      {{"Into the Woods", "tall trees say hi", 0xBFEFFF, 0xEFFFF6, 0},
       {"Mushroom Ring", "tiny red roofs", 0xD8F5C8, 0xF8FFF0, 1},
       {"Flower Field", "every colour grows", 0xFFF0A8, 0xFFFCE8, 3},
       {"Little House", "smoke from the chimney", 0xFFD0B0, 0xFFF4EA, 4},
       {"Rainy Day", "the leaves drink up", 0xA8C0D8, 0xE0ECF4, 0},
       {"Sunny Glade", "a nap in the sun", 0xFFE08A, 0xFFF8DC, 2},
       {"Autumn Walk", "orange leaves fall", 0xFFB880, 0xFFEAD0, 2},
       {"Firefly Night", "little lights dance", 0x25406B, 0x5A80A8, 5},
       {"Snow Hush", "the woods wear white", 0xDDE8F8, 0xFFFFFF, 6},
       {"The End", "good night, forest", 0xFFC98F, 0xFFF0D6, 4}},
  };
  // Both indexes are clamped, so a side past the last page repeats "The End" and a book number out
  // of range gives the nearest book.
  return pages[std::clamp(book, 0, 3)][std::clamp(side - 2, 0, 9)];
}

}  // namespace

PageWords words(int book, int side) {
  // Sides below 2 carry no words. The test must come first, since the recipe lookup would clamp
  // them to the first page's text.
  if (side < 2) return {};
  const Recipe& r = recipe(book, side);
  return {r.heading, r.line};
}

Image cover_image(const BookDesign& d, int w, int h) {
  // Starts out transparent, so the corners outside the rounded board stay clear.
  Image img(w, h, Color(0, 0, 0, 0));
  const Vec2 half(float(w) / 2, float(h) / 2);
  const Shape board = art::rounded_rect(half, half - Vec2(1), 18);
  const art::Tone t = art::tone_of(d.cover);
  art::fill(img, board, art::linear({0, float(h)}, t.highlight, {float(w), 0}, t.rim));
  // The spine's hinge, a soft crease near the left edge.
  art::fill(img, art::rounded_rect({22, half.y}, {10, half.y - 2}, 4), art::with_alpha(t.rim, 0.55f));
  art::fill(img, art::rounded_rect({38, half.y}, {3, half.y - 2}, 2), art::with_alpha(t.highlight, 0.6f));
  // The frame is moved 12 pixels right because the hinge takes up the left strip, up to about x
  // 41; the emblem and the corner stars are moved by the same amount.
  const Shape frame = art::rounded_rect(half + Vec2(12, 0), half - Vec2(40, 40), 22);
  art::outline(img, frame, 6, d.accent);
  art::outline(img, frame, 2, art::with_alpha(d.accent, 0.6f), -12);
  // The emblem in a round window in the middle.
  const Vec2 c = half + Vec2(12, -40);
  const float r = float(w) * 0.26f;
  art::soft_shadow(img, art::circle(c, r), {.offset = {0, -6}, .blur = 12, .opacity = 0.3f});
  art::fill(img, art::circle(c, r),
            art::radial(c + Vec2(-r * 0.3f, r * 0.3f), r * 1.4f, rgb(0xFFFFFF), art::lighten(d.cover, 0.75f)));
  art::outline(img, art::circle(c, r), 8, d.accent);
  // The book number is the distance of d from the start of the design list, so d must be a
  // reference into designs(); a copy would give a meaningless index. The picture is 2.3 r wide
  // against a window of less than 2 r, which keeps its own frame out of sight.
  Image pic = picture_image(int(&d - designs().data()), 2, int(r * 2.3f), int(r * 2.3f));
  // Pasted through the round window.
  const Shape window = art::circle(c, r - 6);
  for (int y = 0; y < pic.height; ++y)
    for (int x = 0; x < pic.width; ++x) {
      const int X = int(c.x - float(pic.width) / 2) + x, Y = int(c.y - float(pic.height) / 2) + y;
      if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
      const float inside = std::clamp(0.5f - window(Vec2(float(X) + 0.5f, float(Y) + 0.5f)), 0.0f, 1.0f);
      const Color p = pic.get(x, y);
      const float a = p.a * inside;
      if (a <= 0) continue;
      const Color under = img.get(X, Y);
      // Blends the picture over what is there and writes full alpha, which holds because the
      // window lies wholly on the opaque board.
      img.set(X, Y,
              Color(under.r + (p.r - under.r) * a, under.g + (p.g - under.g) * a, under.b + (p.b - under.b) * a, 1));
    }
  art::gloss(img, board, {.strength = 0.25f, .inset = 0.04f, .sparkle = false});
  // Corner ornaments.
  for (Vec2 k : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)})
    art::fill(img, art::star(half + Vec2(12, 0) + k * (half - Vec2(62, 62)), 14, 6, 4), d.accent);
  return img;
}

Image inside_cover_image(const BookDesign& d, int w, int h) {
  // Filled edge to edge with the cover colour; the sheet laid over it is smaller, so this colour
  // remains as the turned-in border.
  Image img(w, h, opaque(d.cover));
  const Vec2 half(float(w) / 2, float(h) / 2);
  const Shape sheet = art::rounded_rect(half + Vec2(4, 0), half - Vec2(18, 18), 10);
  const Color paper = art::mix(d.paper, d.accent, 0.18f);
  art::fill(img, sheet, paper);
  // A pattern of little emblems on the endpaper.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 6; ++x) {
      // Six by nine spots, with odd rows pushed 20 pixels right. At width 300 the columns are 48
      // apart and the last one of an odd row sits at 290, beyond the sheet's edge at 286.
      const Vec2 p{30 + float(x) * float(w - 60) / 5.0f + (y % 2 ? 20.0f : 0.0f), 40 + float(y) * float(h - 80) / 8.0f};
      const Color c = art::with_alpha(d.cover, 0.28f);
      // Stars and dots alternate like a chessboard, and each is intersected with the sheet so that
      // none spills onto the border.
      if ((x + y) % 2)
        art::fill(img, art::intersect(art::star(p, 12, 5, 5), sheet), c);
      else
        art::fill(img, art::intersect(art::circle(p, 6), sheet), c);
    }
  // A name plate.
  const Shape plate = art::rounded_rect(half + Vec2(4, 40), {float(w) * 0.34f, 70}, 18);
  art::soft_shadow(img, plate, {.offset = {0, -4}, .blur = 8, .opacity = 0.25f});
  art::fill(img, plate, rgb(0xFFFFFF));
  art::outline(img, plate, 4, d.accent, -6);
  // The spine shade on the right.
  for (int x = w - 40; x < w; ++x) {
    // Grows with the square of the distance over the last 40 columns, up to about 24 percent
    // darker at the edge. Blue is dimmed a little less, which makes the shade cool rather than
    // grey.
    const float t = float(x - (w - 40)) / 40.0f;
    for (int y = 0; y < h; ++y) {
      const Color c = img.get(x, y);
      img.set(x, y, Color(c.r * (1 - 0.25f * t * t), c.g * (1 - 0.25f * t * t), c.b * (1 - 0.22f * t * t), 1));
    }
  }
  return img;
}

Image paper_image(const BookDesign& d, int w, int h, bool right_hand) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // From the spine: the gutter darkens, the outer edge shows the stack of leaves.
      const float from_spine = right_hand ? float(x) / float(w) : 1 - float(x) / float(w);
      // Falls off exponentially from the spine: 20 percent darker right at it, about 10 percent at
      // a twentieth of the width, and next to nothing by a fifth.
      const float gutter = std::exp(-from_spine * 14) * 0.2f;
      // Noise of at most 0.9 percent either way, hashed from the pixel's position, so the grain is
      // the same each time the page is painted.
      const float grain = (hash01(uint32_t(x * 7919 + y * 104729)) - 0.5f) * 0.018f;
      // Only the outer 1.5 percent of the width is striped; the sine over y varies the darkening
      // between 1.5 and 8.5 percent, which reads as the edges of stacked leaves.
      const float edge = from_spine > 0.985f ? 0.07f * std::sin(float(y) * 1.7f) * 0.5f + 0.05f : 0.0f;
      const float k = 1 - gutter - edge + grain;
      // Blue gets a fifth of the gutter's darkening back, so the shade by the spine turns slightly
      // blue.
      img.set(x, y, Color(d.paper.r * k, d.paper.g * k, d.paper.b * (k + gutter * 0.2f), 1));
    }
  // An ornament line at the foot of the page.
  const float cx = float(w) / 2;
  art::fill(img, art::capsule({cx - 90, 70}, {cx - 20, 70}, 2), art::with_alpha(d.accent, 0.8f));
  art::fill(img, art::capsule({cx + 20, 70}, {cx + 90, 70}, 2), art::with_alpha(d.accent, 0.8f));
  art::fill(img, art::star({cx, 70}, 11, 4.5f, 4), d.accent);
  return img;
}

// Works from back to front: sky, lights and clouds, land or water, subject, then the rounded
// corners and the frame. The order within a theme matters, because later shapes hide parts of
// earlier ones.
Image picture_image(int book, int side, int w, int h) {
  Image img(w, h, Color(0, 0, 0, 0));
  const BookDesign& d = designs()[size_t(std::clamp(book, 0, 3))];
  const float W = float(w), H = float(h);
  // Taken from the book and the side, so two pages with the same subject still scatter their
  // details differently, while one page looks the same at each painting. Book 1, side 3 gives 140.
  const uint32_t seed = uint32_t(book * 101 + side * 13);
  const Recipe& r = recipe(book, std::max(side, 2));
  art::fill_vertical_gradient(img, {rgb(r.sky_top), rgb(r.sky_bottom)});
  // Only the top colour counts. The sea, candy and forest scenes use this to choose between day
  // and night details; the night theme does not need it.
  const bool dark = luminance_of(rgb(r.sky_top)) < 0.35f;
  const int v = r.subject;
  switch (d.theme) {
    case Theme::sea: {
      // The underwater page leaves early: it has no sun, clouds or waterline, only bubbles, three
      // fish and a strip of sand.
      if (v == 2) {  // under the water
        for (int k = 0; k < 7; ++k)
          art::outline(
              img,
              art::circle({W * hash01(seed + uint32_t(k)), H * (0.3f + 0.6f * hash01(seed + 30u + uint32_t(k)))},
                          4 + 6 * hash01(seed + 60u + uint32_t(k))),
              2, art::with_alpha(rgb(0xFFFFFF), 0.7f));
        fish(img, {W * 0.3f, H * 0.6f}, H * 0.08f, art::tone(art::Candy::orange).base, false);
        fish(img, {W * 0.7f, H * 0.45f}, H * 0.07f, art::tone(art::Candy::yellow).base, true);
        fish(img, {W * 0.45f, H * 0.25f}, H * 0.06f, art::tone(art::Candy::pink).base, false);
        art::fill(img, art::ellipse({W * 0.5f, 0}, {W * 0.7f, H * 0.12f}), rgb(0xFFE2A8));
        break;
      }
      // For subject 5 the sun's middle is at 0.48 H with radius 0.09 H, so it reaches down to 0.39
      // H. The waves, painted later up to 0.42 H, cover its lower rim and make it set.
      if (v == 7)
        moon(img, {W * 0.7f, H * 0.78f}, H * 0.08f);
      else
        sun(img, {W * (0.25f + 0.5f * hash01(seed)), H * (v == 5 ? 0.48f : 0.8f)}, H * 0.09f,
            v == 5 ? rgb(0xFF7A59) : rgb(0xFFD24D));
      if (dark) star_dots(img, seed, 16, H * 0.55f);
      if (!dark) cloud(img, {W * 0.7f, H * 0.82f}, H * 0.06f);
      // Stands at 0.36 H and is painted before the waves, so the water up to 0.42 H hides its
      // foot.
      if (v == 4) lighthouse(img, {W * 0.76f, H * 0.36f}, H * 0.3f);
      if (v == 6) {
        // The sand spans 0.28 H to 0.48 H, but the waves cover all below 0.42 H, which leaves a
        // low island with the tree's foot right at the waterline.
        art::fill(img, art::ellipse({W * 0.35f, H * 0.38f}, {W * 0.3f, H * 0.1f}), rgb(0xFFE2A8));
        tree(img, {W * 0.33f, H * 0.42f}, H * 0.26f, art::tone(art::Candy::green).base);
      }
      // Divides the scene: what was painted above stands behind the water, while the boat, fish
      // and whale below are painted over it.
      waves(img, H * 0.42f, H * 0.03f, dark ? rgb(0x1B3A7A) : rgb(0x1F74C0), dark ? rgb(0x3F6FC0) : rgb(0x56B9F2));
      if (v == 0 || v == 5)
        boat(img, {W * 0.45f, H * 0.44f}, H * 0.16f, art::tone(art::Candy::orange).base, rgb(0xFFFFFF));
      if (v == 1) {
        fish(img, {W * 0.5f, H * 0.55f}, H * 0.08f, art::tone(art::Candy::pink).base, false);
        for (int k = 0; k < 5; ++k)
          art::fill(img, art::circle({W * (0.36f + 0.07f * float(k)), H * (0.44f + 0.03f * float(k % 2))}, H * 0.015f),
                    rgb(0xFFFFFF));
      }
      if (v == 3) whale(img, {W * 0.42f, H * 0.2f}, H * 0.14f);
      if (v == 4 || v == 7) fish(img, {W * 0.3f, H * 0.2f}, H * 0.06f, art::tone(art::Candy::yellow).base, false);
      break;
    }
    case Theme::night: {
      star_dots(img, seed, 26, H * 0.3f);
      // Subject 9 gets a sun, low enough for the hills painted next to cover part of it. Subject 3
      // gets neither sun nor moon, as two planets fill its sky. Subject 7 has no branch of its own
      // further down, so there the moon is the picture.
      if (v == 9)
        sun(img, {W * 0.5f, H * 0.18f}, H * 0.12f, rgb(0xFFB340));
      else if (v != 3)
        moon(img, {W * (0.2f + 0.6f * hash01(seed + 5)), H * 0.78f}, H * 0.08f);
      // Both hill colours are derived from the page's sky, so the ground fits whatever colours the
      // recipe gives.
      hills(img, H * 0.1f, H * 0.18f, art::darken(rgb(r.sky_top), 0.1f),
            art::mix(rgb(r.sky_top), rgb(r.sky_bottom), 0.5f), seed);
      if (v == 0) planet(img, {W * 0.6f, H * 0.5f}, H * 0.12f, art::tone(art::Candy::orange).base);
      if (v == 1) rocket(img, {W * 0.5f, H * 0.5f}, H * 0.16f);
      if (v == 2) {
        // The trail is transparent at its upper left end and brightest where it meets the star,
        // which is painted over its tip.
        art::fill(img, art::capsule({W * 0.2f, H * 0.75f}, {W * 0.7f, H * 0.45f}, H * 0.014f),
                  art::linear({W * 0.2f, H * 0.75f}, art::with_alpha(rgb(0xFFFFFF), 0), {W * 0.7f, H * 0.45f},
                              rgb(0xFFF5C8)));
        art::fill(img, art::star({W * 0.7f, H * 0.45f}, H * 0.07f, H * 0.028f, 5), rgb(0xFFE14D));
      }
      if (v == 3) {
        planet(img, {W * 0.3f, H * 0.55f}, H * 0.09f, art::tone(art::Candy::pink).base);
        planet(img, {W * 0.72f, H * 0.62f}, H * 0.07f, art::tone(art::Candy::green).base);
      }
      if (v == 8)
        for (int k = 0; k < 6; ++k)
          art::fill(img,
                    art::star({W * (0.15f + 0.14f * float(k)), H * (0.35f + 0.08f * std::sin(float(k) * 1.3f))},
                              H * 0.035f, H * 0.014f, 5),
                    art::tone(art::candy(k)).highlight);
      break;
    }
    case Theme::candy: {
      if (dark)
        star_dots(img, seed, 14, H * 0.5f);
      else {
        cloud(img, {W * 0.25f, H * 0.8f}, H * 0.06f);
        cloud(img, {W * 0.75f, H * 0.74f}, H * 0.05f);
      }
      hills(img, H * 0.12f, H * 0.2f, rgb(0xFFB3C9), rgb(0xFFCFDD), seed);
      if (v == 0) {
        house(img, {W * 0.3f, H * 0.16f}, H * 0.26f, rgb(0xFFF4E6), art::tone(art::Candy::pink).base);
        house(img, {W * 0.7f, H * 0.16f}, H * 0.22f, rgb(0xE6FFF5), art::tone(art::Candy::violet).base);
      }
      // The side is added to the colour index, so the pages that share this subject, sides 3, 9
      // and 10, start at different candy colours.
      if (v == 1)
        for (int k = 0; k < 3; ++k)
          lollipop(img, {W * (0.25f + 0.25f * float(k)), H * 0.14f}, H * (0.22f + 0.05f * float(k % 2)),
                   art::tone(art::candy(k + side)).base);
      if (v == 2) cupcake(img, {W * 0.5f, H * 0.14f}, H * 0.34f);
      // Evenly spaced across, with the height hashed between 0.55 H and 0.65 H so that they do not
      // hang in a row.
      if (v == 3)
        for (int k = 0; k < 4; ++k)
          balloon(img, {W * (0.22f + 0.19f * float(k)), H * (0.55f + 0.1f * hash01(seed + uint32_t(k)))}, H * 0.1f,
                  art::tone(art::candy(k + 1)).base);
      break;
    }
    case Theme::forest: {
      if (dark) {
        moon(img, {W * 0.78f, H * 0.8f}, H * 0.07f);
      } else if (v != 6) {
        // The snow page has no sun; its sky stays empty apart from the flakes.
        sun(img, {W * 0.78f, H * 0.8f}, H * 0.08f, rgb(0xFFD24D));
      }
      const bool snow = v == 6;
      hills(img, H * 0.12f, H * 0.22f,
            snow   ? rgb(0xFFFFFF)
            : dark ? rgb(0x2E6B4A)
                   : rgb(0x4CC77B),
            snow   ? rgb(0xE6EEFA)
            : dark ? rgb(0x3F7F5F)
                   : rgb(0x8FE0A8),
            seed);
      // The orange leaves are recognised by the sky colour of "Autumn Walk", because "Sunny Glade"
      // has the same subject but keeps green trees. Changing that colour in the recipe table
      // without changing it here would turn the leaves green.
      const Color leaves = r.sky_top == 0xFFB880 ? art::tone(art::Candy::orange).base
                           : snow                ? rgb(0xDDF0E8)
                                                 : art::tone(art::Candy::green).base;
      // The divisor is one less than the number of trees, so they spread from 0.2 W to 0.8 W: two
      // stand at the ends, four at 0.2, 0.4, 0.6 and 0.8.
      if (v == 0 || v == 2 || v == 6)
        for (int k = 0; k < (v == 2 ? 2 : 4); ++k)
          tree(img, {W * (0.2f + 0.6f * float(k) / float(v == 2 ? 1 : 3)), H * 0.16f},
               H * (0.28f + 0.06f * hash01(seed + uint32_t(k))), leaves);
      if (v == 1)
        for (int k = 0; k < 3; ++k)
          mushroom(img, {W * (0.25f + 0.25f * float(k)), H * 0.14f}, H * (0.16f + 0.05f * float(k % 2)));
      if (v == 3)
        for (int k = 0; k < 5; ++k)
          flower(img, {W * (0.14f + 0.18f * float(k)), H * 0.12f}, H * (0.16f + 0.06f * hash01(seed + uint32_t(k))),
                 art::tone(art::candy(k)).base);
      if (v == 4) {
        house(img, {W * 0.55f, H * 0.18f}, H * 0.3f, rgb(0xFFF4E6), art::tone(art::Candy::orange).base);
        tree(img, {W * 0.2f, H * 0.16f}, H * 0.3f, art::tone(art::Candy::green).base);
      }
      if (v == 5)
        for (int k = 0; k < 12; ++k)
          art::fill(
              img,
              art::circle(
                  {W * hash01(seed + uint32_t(k) * 2u), H * (0.2f + 0.6f * hash01(seed + uint32_t(k) * 2u + 1u))}, 5),
              art::radial({0, 0}, 1, rgb(0xFFF07A), rgb(0xFFF07A)));
      // The flakes come last so that they fall in front of the hills and trees.
      if (snow)
        for (int k = 0; k < 30; ++k)
          art::fill(img,
                    art::circle({W * hash01(seed + uint32_t(k) * 3u), H * hash01(seed + uint32_t(k) * 3u + 1u)}, 3),
                    rgb(0xFFFFFF));
      break;
    }
  }
  // The motifs know nothing of the frame and may run past it, so the corners are cut once all is
  // painted. The frame then goes over the cut edge.
  round_off(img);
  frame_picture(img, d.accent);
  return img;
}

Image board_image(const BookDesign& d, int w, int h) {
  Image img(w, h, Color(0, 0, 0, 0));
  const Vec2 half(float(w) / 2, float(h) / 2);
  const Shape board = art::rounded_rect(half, half - Vec2(2), 16);
  art::soft_shadow(img, board, {.offset = {0, -8}, .blur = 14, .opacity = 0.3f});
  const art::Tone t = art::tone_of(d.cover);
  art::fill(img, board, art::vertical(0, t.rim, float(h), t.base));
  return img;
}

Image fold_shadow_image(bool dark_right, float strength) {
  constexpr int w = 96, h = 4;
  Image img(w, h);
  for (int x = 0; x < w; ++x) {
    const float t = (float(x) + 0.5f) / float(w);
    const float k = dark_right ? t : 1 - t;
    // The cube keeps the shadow close to the dark side: halfway across only an eighth of the
    // strength is left, so strength 0.4 gives 0.05 there.
    const float a = strength * k * k * k;
    // The four rows are alike, so the image can be stretched to any height without a visible
    // change.
    for (int y = 0; y < h; ++y) img.set(x, y, Color(0.12f, 0.08f, 0.2f, a));
  }
  return img;
}

Image desk_image(int w, int h) {
  Image img(w, h);
  art::fill_vertical_gradient(img, {rgb(0xFFF4E6), rgb(0xFFD9B0)});
  // A soft light from the upper left.
  art::fill(img, art::circle({float(w) * 0.25f, float(h) * 0.85f}, float(w) * 0.9f),
            art::radial({float(w) * 0.25f, float(h) * 0.85f}, float(w) * 0.9f, art::with_alpha(rgb(0xFFFFFF), 0.45f),
                        art::with_alpha(rgb(0xFFFFFF), 0)));
  // A few confetti stars on the desk.
  for (int i = 0; i < 14; ++i) {
    // Place and size are hashed from the star's number alone, so the desk has the same stars at
    // each painting; only their spread follows the size.
    const Vec2 p{hash01(uint32_t(i) * 5u + 900u) * float(w), hash01(uint32_t(i) * 5u + 901u) * float(h)};
    art::fill(img, art::star(p, 5 + 4 * hash01(uint32_t(i) + 950u), 2.5f, 5),
              art::with_alpha(art::tone(art::candy(i)).base, 0.35f));
  }
  return img;
}

void paint_thumbnail(Image& img) {
  // Lengths are fractions of the image's width, also the vertical ones, so the layout is meant for
  // a square image.
  const float n = float(img.width);
  art::fill_vertical_gradient(img, {rgb(0xFFF4E6), rgb(0xFFD9B0)});
  const BookDesign& d = designs()[0];
  const Vec2 c{n * 0.5f, n * 0.48f};
  // Width and height of one page; the open book is two such widths across. At n = 200 a page is 72
  // by 100, and its lower right corner br comes to (172, 46).
  const Vec2 page{n * 0.36f, n * 0.5f};
  const Shape board = art::rounded_rect(c, {page.x + n * 0.03f, page.y / 2 + n * 0.03f}, n * 0.03f);
  art::soft_shadow(img, board, {.offset = {0, -n * 0.02f}, .blur = n * 0.03f, .opacity = 0.3f});
  art::fill(img, board, d.cover);
  // Two open pages, the right one turning over at its corner.
  const Shape left = art::rounded_rect(c - Vec2(page.x / 2, 0), {page.x / 2, page.y / 2}, n * 0.01f);
  art::fill(img, left, art::linear(c - Vec2(page.x, 0), d.paper, c, art::darken(d.paper, 0.12f)));
  const Vec2 br = c + Vec2(page.x, -page.y / 2);
  // The fold cuts the corner off 0.55 of the width along the bottom and 0.45 of the height up the
  // side; at n = 200 it runs from (132.4, 46) to (172, 91). The right page's outline follows this
  // line and leaves the triangle out.
  const Vec2 fold_a = br + Vec2(-page.x * 0.55f, 0), fold_b = br + Vec2(0, page.y * 0.45f);
  const Shape right =
      art::polygon({c - Vec2(0, page.y / 2), fold_a, fold_b, c + Vec2(page.x, page.y / 2), c + Vec2(0, page.y / 2)});
  art::fill(img, right, art::linear(c, art::darken(d.paper, 0.12f), c + Vec2(page.x, 0), d.paper));
  // Pictures on the pages.
  Image pic = picture_image(0, 2, int(page.x * 0.75f), int(page.x * 0.62f));
  // Blends an image in with its lower left corner at the given point, skipping pixels that fall
  // outside the thumbnail. The result is written opaque, so it suits only places that are already
  // covered.
  const auto paste = [&](const Image& p, Vec2 at) {
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const int X = int(at.x) + x, Y = int(at.y) + y;
        if (X < 0 || Y < 0 || X >= img.width || Y >= img.height) continue;
        const Color s = p.get(x, y), u = img.get(X, Y);
        img.set(X, Y, Color(u.r + (s.r - u.r) * s.a, u.g + (s.g - u.g) * s.a, u.b + (s.b - u.b) * s.a, 1));
      }
  };
  paste(pic, c + Vec2(-page.x * 0.88f, -page.x * 0.05f));
  Image pic2 = picture_image(0, 5, int(page.x * 0.62f), int(page.x * 0.5f));
  paste(pic2, c + Vec2(page.x * 0.12f, page.x * 0.1f));
  // Lines of words under the pictures.
  for (float side : {-1.0f, 1.0f})
    for (int k = 0; k < 3; ++k) {
      // The first line is shorter but thicker and darker, like a heading; the last one is cut to
      // 60 percent, like the end of a paragraph.
      const float x0 = c.x + side * page.x * 0.5f - page.x * (k == 0 ? 0.28f : 0.34f),
                  y = c.y - page.y * (0.12f + 0.08f * float(k));
      const float x1 = x0 + page.x * (k == 0 ? 0.56f : 0.68f) * (k == 2 ? 0.6f : 1.0f);
      if (side > 0 && k == 2) continue;  // under the lifted corner
      art::fill(img, art::capsule({x0, y}, {x1, y}, n * (k == 0 ? 0.012f : 0.007f)),
                art::with_alpha(d.ink, k == 0 ? 0.8f : 0.45f));
    }
  // Under the lifted corner, the next page; over it, the flap: the leaf's
  // back folded along the line from fold_a to fold_b, its corner mirrored.
  const Shape under = art::polygon({fold_a, br, fold_b});
  art::fill(img, under, art::darken(d.paper, 0.05f));
  const Vec2 dir = glm::normalize(fold_b - fold_a);
  const Vec2 rel = br - fold_a;
  // Reflects the corner across the fold: twice its projection on the fold line, minus the corner's
  // own offset. At n = 200 it lands near (127.4, 85.3), still 39.6 from fold_a, so the flap keeps
  // the size of the triangle it came from.
  const Vec2 mirrored = fold_a + dir * (2 * glm::dot(rel, dir)) - rel;
  const Shape flap = art::polygon({fold_a, fold_b, mirrored});
  art::soft_shadow(img, flap, {.offset = {-n * 0.012f, -n * 0.018f}, .blur = n * 0.03f, .opacity = 0.35f});
  art::fill(img, flap,
            art::linear(mirrored, art::lighten(d.paper, 0.4f), (fold_a + fold_b) * 0.5f, art::darken(d.paper, 0.22f)));
  art::outline(img, flap, 1.2f, art::with_alpha(art::darken(d.paper, 0.3f), 0.6f), -0.6f);
  // A spine shade.
  art::fill(img, art::rounded_rect(c, {n * 0.012f, page.y / 2}, n * 0.01f), art::with_alpha(art::ink::shadow, 0.2f));
  // Sets each pixel's alpha to 1, so the thumbnail is a solid image whatever the painters left
  // behind.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.set(x, y, opaque(img.get(x, y)));
}

// --- Sprites ---

engine::SpritePtr cover_sprite(engine::Engine& e, int book) {
  // The book number indexes the design list directly, without a clamp, so it must be 0 to 3; this
  // holds for the inside, paper, board and small cover sprites too. The painter captures the
  // number by value and so does not depend on this call's variables.
  return scene::painted(e, "book cover " + std::to_string(book),
                        [book] { return cover_image(designs()[size_t(book)], kPageWidth, kPageHeight); });
}

engine::SpritePtr inside_cover_sprite(engine::Engine& e, int book) {
  return scene::painted(e, "book inside " + std::to_string(book),
                        [book] { return inside_cover_image(designs()[size_t(book)], kPageWidth, kPageHeight); });
}

engine::SpritePtr paper_sprite(engine::Engine& e, int book, bool right_hand) {
  // The hand is part of the name because the gutter lies on opposite sides; left and right paper
  // are two different images.
  return scene::painted(
      e, "book paper " + std::to_string(book) + (right_hand ? " right" : " left"),
      [book, right_hand] { return paper_image(designs()[size_t(book)], kPageWidth, kPageHeight, right_hand); });
}

engine::SpritePtr picture_sprite(engine::Engine& e, int book, int side) {
  // Both numbers are needed in the name, since each page has its own picture. Out-of-range numbers
  // are tolerated here, as picture_image clamps them itself.
  return scene::painted(e, "book picture " + std::to_string(book) + " " + std::to_string(side),
                        [book, side] { return picture_image(book, side, 400, 340); });
}

engine::SpritePtr board_sprite(engine::Engine& e, int book) {
  // The board is painted 60 pixels larger than a page in both directions, to leave room for its
  // rim and the shadow below it.
  return scene::painted(e, "book board " + std::to_string(book),
                        [book] { return board_image(designs()[size_t(book)], kPageWidth + 60, kPageHeight + 60); });
}

engine::SpritePtr fold_shadow_sprite(engine::Engine& e, bool dark_right, float strength) {
  // The name holds the strength in whole hundredths, 0.5 as 50, so strengths that should count as
  // different have to be at least a hundredth apart.
  return scene::painted(
      e, std::string("book fold shadow ") + (dark_right ? "right " : "left ") + std::to_string(int(strength * 100)),
      [dark_right, strength] { return fold_shadow_image(dark_right, strength); });
}

engine::SpritePtr desk_sprite(engine::Engine& e) {
  return scene::painted(e, "book desk", [] { return desk_image(270, 480); });
}

engine::SpritePtr card_sprite(engine::Engine& e) {
  return e.service<art::PaintedSprites>().get("book card", [] { return art::Painted{art::card_image(150, 150, 26)}; });
}

engine::SpritePtr mini_cover_sprite(engine::Engine& e, int book) {
  return scene::painted(e, "book mini cover " + std::to_string(book), [book] {
    const BookDesign& d = designs()[size_t(book)];
    // A separate small painting instead of a scaled cover: line widths and radii are chosen for
    // this size, and the corner stars and inner outline are left out.
    constexpr int w = 96, h = 136;
    Image img(w, h, Color(0, 0, 0, 0));
    const Vec2 half(w / 2.0f, h / 2.0f);
    const Shape board = art::rounded_rect(half, half - Vec2(3), 10);
    art::soft_shadow(img, board, {.offset = {0, -2}, .blur = 4, .opacity = 0.3f});
    const art::Tone t = art::tone_of(d.cover);
    art::fill(img, board, art::linear({0, float(h)}, t.highlight, {float(w), 0}, t.rim));
    art::fill(img, art::rounded_rect({10, half.y}, {3, half.y - 4}, 2), art::with_alpha(t.rim, 0.7f));
    art::outline(img, art::rounded_rect(half + Vec2(3, 0), half - Vec2(11, 11), 7), 2.5f, d.accent);
    const Vec2 c = half + Vec2(3, 0);
    art::fill(img, art::circle(c, 27), rgb(0xFFFFFF));
    const Image pic = picture_image(book, 2, 64, 64);
    const Shape window = art::circle(c, 25);
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) {
        // The window's middle is at (51, 68), so the 64 pixel picture covers x 19 to 82 and y 36
        // to 99. That lies within the image, so no bounds test is needed; changing any of these
        // sizes would call for one.
        const int X = int(c.x) - 32 + x, Y = int(c.y) - 32 + y;
        const float in = std::clamp(0.5f - window(Vec2(float(X) + 0.5f, float(Y) + 0.5f)), 0.0f, 1.0f);
        const Color p = pic.get(x, y), u = img.get(X, Y);
        const float a = p.a * in;
        // Unlike the large cover, this keeps the alpha that is already there; only the colours are
        // blended.
        img.set(X, Y, Color(u.r + (p.r - u.r) * a, u.g + (p.g - u.g) * a, u.b + (p.b - u.b) * a, u.a));
      }
    art::outline(img, art::circle(c, 27), 3, d.accent);
    art::gloss(img, board, {.strength = 0.3f, .sparkle = false});
    return img;
  });
}

engine::SpritePtr outline_sprite(engine::Engine& e) {
  return scene::painted(e, "book outline", [] {
    Image img(180, 180);
    const Shape frame = art::rounded_rect({90, 90}, {84, 84}, 34);
    // A broad yellow band set inward, then a thin orange line nearer the rim, painted second so
    // that it stays visible on top.
    art::outline(img, frame, 8, art::tone(art::Candy::yellow).base, -4);
    art::outline(img, frame, 2, art::tone(art::Candy::orange).base, -0.5f);
    return img;
  });
}

engine::ClipPtr flip_clip() {
  // The sound is generated on the first call and kept, so later calls return the same clip without
  // making it again.
  static const engine::ClipPtr clip =
      art::whoosh_sound({.seed = 7, .variation = 0.04f, .pitch = 1.7f, .volume = 0.45f, .name = "book flip"});
  return clip;
}

}  // namespace toys::book_art
