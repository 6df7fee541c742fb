/*
 * Paints ready-made sprites, buttons, cards and soft glows into images in memory. The body sprites
 * share one path: work out a padding, size the image around it, centre a shape and let draw_body
 * lay the finish over it. Layers are blended on top of one another, so the order of the calls
 * decides what stays visible. Coordinates are in pixels with y pointing up, and a pixel's centre
 * lies at its index plus a half. The last two functions turn an image into an engine texture or
 * sprite.
 */
#include "art/sprites.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace art {

namespace {

Vec2 image_center(const Image& img) {
  return {float(img.width) * 0.5f, float(img.height) * 0.5f};
}

int side_with_padding(int body, int pad) {
  return std::max(1, body) + 2 * pad;
}

}  // namespace

int shadow_padding(int body_size) {
  // 0.13 is the sum of draw_body's shadow drop (0.05) and blur (0.08), so the three belong
  // together. A body of 100 gets 13 + 4 = 17 pixels on each side.
  return int(std::ceil(float(body_size) * 0.13f)) + 4;
}

// Works from the back forwards: shadow, edge colour, body, the lights of the finish, outline.
// Widths follow the shorter side of the shape's bounds, so a finish keeps its proportions at any
// size. The shadow needs free room around the shape, which the callers provide through
// shadow_padding.
void draw_body(Image& img, const Shape& shape, const Tone& tone, const SpriteStyle& style) {
  const Vec2 size = shape.bounds.size();
  const float s = std::min(size.x, size.y);
  if (style.shadow)
    soft_shadow(img, shape, {{0, -s * 0.05f}, s * 0.08f, style.finish == Finish::glass ? 0.15f : 0.3f, ink::shadow});
  const float rim = std::max(1.5f, s * 0.038f);
  const Color steel = mix(ink::silver, tone.base, 0.25f);  // metal takes only a tint of its tone
  const Color edge = style.finish == Finish::glass   ? with_alpha(tone.rim, 0.6f)
                     : style.finish == Finish::metal ? darken(steel, 0.35f)
                                                     : tone.rim;
  // The whole shape takes the edge colour and the shrunken body is painted over it, which leaves a
  // border as wide as rim. Under glass the body is translucent, so this colour also shows through
  // the middle.
  fill(img, shape, edge);
  const Shape body = grow(shape, -rim);
  const Vec2 light = shape.bounds.min + size * Vec2(0.36f, 0.74f);  // upper left
  const float reach = glm::length(size) * 0.78f;
  switch (style.finish) {
    case Finish::glossy:
      fill(img, body, radial(light, reach, mix(tone.base, tone.highlight, 0.55f), mix(tone.base, tone.rim, 0.3f)));
      inner_rim(img, body, rim * 1.6f, with_alpha(tone.rim, 0.35f));
      gloss(img, body, {0.62f, 0.07f, true});
      break;
    case Finish::matte:
      fill(img, body, radial(light, reach, mix(tone.base, tone.highlight, 0.3f), mix(tone.base, tone.rim, 0.15f)));
      inner_rim(img, body, rim * 2.0f, with_alpha(tone.rim, 0.25f));
      gloss(img, body, {0.28f, 0.12f, false});
      break;
    case Finish::metal: {
      const Bounds b = body.bounds;
      fill(img, body, linear(b.min, darken(steel, 0.25f), b.max, lighten(steel, 0.35f)));
      // Brushing: faint horizontal strokes of varying brightness.
      for (int y = int(b.min.y); y < int(b.max.y); ++y) {
        // Hashes the row number into a fraction, so brushing looks random yet is the same on each
        // run. streak lies between -0.5 and 0.5, which keeps the opacity at 0.06 or less.
        const float k = std::sin(float(y) * 12.9898f) * 43758.5453f;
        const float streak = (k - std::floor(k)) - 0.5f;
        // The second vector is a half size: the strip is one pixel high and twice as wide as the
        // body, and the intersection trims it to the outline.
        const Shape line = intersect(body, rounded_rect(Vec2(b.center().x, float(y) + 0.5f), Vec2(b.size().x, 0.5f), 0));
        fill(img, line, with_alpha(streak > 0 ? ink::white : ink::plum, std::abs(streak) * 0.12f));
      }
      // The specular streak: a bright diagonal band across the upper left.
      const Vec2 a = b.min + b.size() * Vec2(0.15f, 1.0f), z = b.min + b.size() * Vec2(0.75f, 0.0f);
      const float w = std::min(b.size().x, b.size().y);
      // Three capsules on one axis, each narrower than the last, build a soft-edged band. Where
      // all three overlap the white adds up to 1 - 0.82 * 0.75 * 0.6, about 63 %.
      for (const auto& [width, alpha] : {std::pair{0.16f, 0.18f}, std::pair{0.09f, 0.25f}, std::pair{0.035f, 0.4f}})
        fill(img, intersect(body, capsule(a, z, w * width)), with_alpha(ink::white, alpha));
      inner_rim(img, body, rim * 1.5f, with_alpha(darken(steel, 0.4f), 0.5f));
      break;
    }
    case Finish::glass:
      fill(img, body, radial(light, reach, with_alpha(tone.highlight, 0.35f), with_alpha(tone.base, 0.55f)));
      outline(img, body, std::max(1.5f, rim * 0.8f), with_alpha(ink::white, 0.85f), -rim * 0.4f);
      gloss(img, body, {0.75f, 0.06f, true});
      break;
    case Finish::flat:
      fill(img, body, tone.base);
      break;
  }
  // Comes last so that no finish covers it. The sprite makers add the rounded-up outline width to
  // their padding to leave room for it.
  if (style.outline > 0) outline(img, shape, style.outline, style.outline_color, style.outline * 0.5f);
}

Image circle_sprite(int size, const Tone& tone, const SpriteStyle& style) {
  // A size of 100 with an outline of 3 gives a pad of 20 and an image 140 pixels square.
  const int pad = shadow_padding(size) + int(std::ceil(style.outline));
  Image img(side_with_padding(size, pad), side_with_padding(size, pad));
  draw_body(img, circle(image_center(img), float(size) * 0.5f), tone, style);
  return img;
}

Image rounded_rect_sprite(int width, int height, float corner, const Tone& tone, const SpriteStyle& style) {
  // Uses the shorter side because draw_body scales its shadow by it: a 120 by 40 body gets a pad
  // of 10.
  const int pad = shadow_padding(std::min(width, height)) + int(std::ceil(style.outline));
  Image img(side_with_padding(width, pad), side_with_padding(height, pad));
  draw_body(img, rounded_rect(image_center(img), Vec2(float(width), float(height)) * 0.5f, corner), tone, style);
  return img;
}

Image ring_sprite(int size, float thickness, const Tone& tone, const SpriteStyle& style) {
  const int pad = shadow_padding(size) + int(std::ceil(style.outline));
  Image img(side_with_padding(size, pad), side_with_padding(size, pad));
  // The radius passed is that of the middle of the band. Size 100 and thickness 20 give 40, so the
  // ring runs from 30 to 50 and stays within size.
  draw_body(img, ring(image_center(img), (float(size) - thickness) * 0.5f, thickness), tone, style);
  return img;
}

Image star_sprite(int size, int points, float inner_ratio, const Tone& tone, const SpriteStyle& style) {
  const int pad = shadow_padding(size) + int(std::ceil(style.outline));
  Image img(side_with_padding(size, pad), side_with_padding(size, pad));
  const float r = float(size) * 0.5f;
  // A star's centre of mass sits a little low in its box; lift it to look centred.
  const Vec2 c = image_center(img) - Vec2(0, r * 0.04f);
  draw_body(img, star(c, r, r * std::clamp(inner_ratio, 0.15f, 0.95f), points, 90, r * 0.07f), tone, style);
  return img;
}

Image polygon_sprite(int size, int sides, const Tone& tone, const SpriteStyle& style) {
  const int pad = shadow_padding(size) + int(std::ceil(style.outline));
  Image img(side_with_padding(size, pad), side_with_padding(size, pad));
  // An odd polygon with a corner at the top already has an edge at the bottom. An even one must
  // turn by half a step: a square gets 135 degrees, which puts its corners on the diagonals.
  const float rotation = sides % 2 == 0 ? 90.0f + 180.0f / float(sides) : 90.0f;  // flat bottom edge
  draw_body(img, regular_polygon(image_center(img), float(size) * 0.5f, sides, rotation, float(size) * 0.06f), tone,
            style);
  return img;
}

Image heart_sprite(int size, const Tone& tone, const SpriteStyle& style) {
  const int pad = shadow_padding(size) + int(std::ceil(style.outline));
  Image img(side_with_padding(size, pad), side_with_padding(size, pad));
  draw_body(img, heart(image_center(img), float(size)), tone, style);
  return img;
}

Image gradient_image(int width, int height, Gradient g) {
  Image img(width, height);
  fill_vertical_gradient(img, g);
  return img;
}

Image radial_gradient_image(int size, Color inner, Color outer) {
  Image img(size, size);
  const Vec2 c = image_center(img);
  // The radius is half the diagonal, so the outer colour is reached in the corners and not at the
  // middle of the sides.
  const Paint p = radial(c, float(size) * 0.5f * std::sqrt(2.0f), inner, outer);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) img.set(x, y, p(Vec2(float(x) + 0.5f, float(y) + 0.5f)));
  return img;
}

Image soft_shadow_image(int width, int height, float opacity) {
  Image img(width, height);
  const float blur_px = float(std::min(width, height)) * 0.22f;
  // The blob is drawn in by 1.2 blurs per side so its falloff has room in the image. At 100 by 100
  // the blur is 22 and the radius 23.6; as 0.22 * 1.2 is below a half, the radii stay positive.
  const Shape blob = ellipse(image_center(img), Vec2(float(width), float(height)) * 0.5f - Vec2(blur_px * 1.2f));
  soft_shadow(img, blob, {{0, 0}, blur_px, opacity, ink::shadow});
  return img;
}

Image highlight_image(int width, int height, float strength) {
  Image img(width, height);
  const Vec2 c = image_center(img);
  const Vec2 r = Vec2(float(width), float(height)) * 0.48f;
  const Shape spot = ellipse(c, r);
  // Fades to white with no opacity, so the colour does not darken on the way out.
  fill(img, spot, radial(c + Vec2(0, r.y * 0.3f), std::max(r.x, r.y), with_alpha(ink::white, strength),
                         with_alpha(ink::white, 0.0f)));
  return img;
}

Image soft_dot_image(int size, Color c) {
  Image img(size, size);
  const Vec2 center = image_center(img);
  const float r = float(size) * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float t = std::min(1.0f, glm::length(Vec2(float(x) + 0.5f, float(y) + 0.5f) - center) / r);
      // Flat at the centre and at the rim, so neither shows an edge; halfway out it is 0.5625. t
      // is capped at 1, without which the square would rise again in the corners.
      const float a = (1 - t * t) * (1 - t * t);
      img.set(x, y, with_alpha(c, c.a * a));
    }
  return img;
}

Image glossy_button(int width, int height, const Tone& tone, bool pressed) {
  const int pad = shadow_padding(height);
  Image img(side_with_padding(width, pad), side_with_padding(height, pad));
  const float w = float(width), h = float(height);
  const float depth = h * 0.14f;
  // With h = 100 the face is 86 high and stands 14 above the base, or 4.2 when pressed. Image size
  // and base are the same in both states, so swapping the pictures moves only the face.
  const float lift = pressed ? depth * 0.3f : depth;  // how far the face stands on its base
  const float face_h = h - depth;
  const float corner = std::min(face_h * 0.5f, h * 0.36f);
  const Vec2 lo = Vec2(float(pad));
  const Shape base = rounded_rect(lo + Vec2(w * 0.5f, face_h * 0.5f), Vec2(w, face_h) * 0.5f, corner);
  const Shape face = rounded_rect(lo + Vec2(w * 0.5f, face_h * 0.5f + lift), Vec2(w, face_h) * 0.5f, corner);
  soft_shadow(img, base, {{0, -h * 0.06f}, h * 0.12f, pressed ? 0.22f : 0.3f, ink::shadow});
  fill(img, base, vertical(lo.y, darken(tone.rim, 0.18f), lo.y + face_h, tone.rim));
  const float rim = std::max(1.5f, h * 0.03f);
  fill(img, face, tone.rim);
  const Shape top = grow(face, -rim);
  const float y0 = top.bounds.min.y, y1 = top.bounds.max.y;
  fill(img, top, vertical(y0, mix(tone.base, tone.rim, 0.12f), y1, mix(tone.base, tone.highlight, 0.45f)));
  // The glossy band over the upper half of the face.
  const Vec2 tc = top.bounds.center(), ts = top.bounds.size();
  // Reaches from 48 % to 96 % of the height of top; the intersection keeps it clear of the rim at
  // the rounded corners.
  const Shape band = intersect(rounded_rect(tc + Vec2(0, ts.y * 0.22f), Vec2(ts.x * 0.5f - rim * 2, ts.y * 0.24f),
                                            std::min(corner, ts.y * 0.24f)),
                               grow(top, -rim * 1.5f));
  fill(img, band, vertical(band.bounds.min.y, with_alpha(ink::white, 0.05f), band.bounds.max.y,
                           with_alpha(ink::white, 0.5f)));
  fill(img, intersect(circle(top.bounds.min + Vec2(corner * 0.75f, ts.y * 0.72f), std::max(1.5f, h * 0.045f)), top),
       with_alpha(ink::white, 0.85f));
  return img;
}

Image card_image(int width, int height, float corner, Color face) {
  const int pad = kCardPadding;
  Image img(width + 2 * pad, height + 2 * pad);
  const Vec2 c = image_center(img);
  const Shape card = rounded_rect(c, Vec2(float(width), float(height)) * 0.5f, corner);
  // Offset and blur are fixed in pixels, which is why the padding is a constant and does not grow
  // with the card.
  soft_shadow(img, card, {{0, -8}, 18, 0.22f, ink::shadow});
  fill(img, card, vertical(c.y - float(height) * 0.5f, mix(face, ink::silver, 0.14f), c.y + float(height) * 0.5f, face));
  outline(img, card, 2.0f, with_alpha(mix(face, ink::silver, 0.7f), 0.8f), -1.0f);
  outline(img, grow(card, -3), 1.5f, with_alpha(ink::white, 0.8f), -0.75f);  // a lit inner edge
  return img;
}

engine::TexturePtr texture(Image img, std::string name) {
  return engine::Texture::make(std::move(img), std::move(name));
}

engine::SpritePtr sprite(Image img, std::string name, float pixels_per_unit) {
  auto s = std::make_shared<engine::Sprite>();
  // The name is copied here because it is moved from two lines below.
  s->texture = texture(std::move(img), name);
  s->pixels_per_unit = pixels_per_unit;
  s->name = std::move(name);
  return s;
}

}  // namespace art
