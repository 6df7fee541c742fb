#pragma once
// Ready-made sprites in the house style: a soft shadow below, a rim a shade
// darker, a body lit from the upper left and a glossy highlight. Each image has
// room around the body for its shadow, and the body sits at the image centre,
// so a centre pivot places the body where the object is.
//
//   engine::SpritePtr ball = art::sprite(art::circle_sprite(128, art::tone(art::Candy::pink)), "ball");
#include <string>

#include "art/canvas.h"
#include "engine/render/texture.h"

namespace art {

enum class Finish : uint8_t {
  glossy,  // plastic: bright highlight and sparkle
  matte,   // silicone: soft light, no sparkle
  metal,   // brushed, with a bright specular streak (the tone tints it)
  glass,   // translucent, with a white edge
  flat,    // a plain fill with its rim, for icons and particles
};

struct SpriteStyle {
  Finish finish = Finish::glossy;
  bool shadow = true;
  float outline = 0;  // px; 0 for none
  Color outline_color = ink::plum;
};

// --- Bodies (size: the body's diameter or box in pixels; the image is larger by the padding) ---
[[nodiscard]] Image circle_sprite(int size, const Tone& tone, const SpriteStyle& style = {});
[[nodiscard]] Image rounded_rect_sprite(int width, int height, float corner, const Tone& tone,
                                        const SpriteStyle& style = {});
[[nodiscard]] Image ring_sprite(int size, float thickness, const Tone& tone, const SpriteStyle& style = {});
[[nodiscard]] Image star_sprite(int size, int points, float inner_ratio, const Tone& tone,
                                const SpriteStyle& style = {});
[[nodiscard]] Image polygon_sprite(int size, int sides, const Tone& tone, const SpriteStyle& style = {});
[[nodiscard]] Image heart_sprite(int size, const Tone& tone, const SpriteStyle& style = {});
// Any shape drawn in the house style, in an image of the given size.
void draw_body(Image& img, const Shape& shape, const Tone& tone, const SpriteStyle& style = {});
// The padding each side that a body of this size needs for its shadow.
[[nodiscard]] int shadow_padding(int body_size);

// --- Backgrounds and light ---
[[nodiscard]] Image gradient_image(int width, int height, Gradient g);
[[nodiscard]] Image radial_gradient_image(int size, Color inner, Color outer);
// A blurred dark blob to lay under an object (a contact shadow).
[[nodiscard]] Image soft_shadow_image(int width, int height, float opacity = 0.3f);
// A soft white highlight on its own, to lay over another sprite.
[[nodiscard]] Image highlight_image(int width, int height, float strength = 0.7f);
// A soft round dot fading to nothing: the particle of sparks, dust and bubbles.
[[nodiscard]] Image soft_dot_image(int size, Color c = ink::white);

// --- Composed pieces ---
// A candy push button: a rim-coloured base with a lighter top face standing on it.
[[nodiscard]] Image glossy_button(int width, int height, const Tone& tone, bool pressed = false);
// A rounded card with a short soft shadow, for menu tiles and panels: the
// picture is the card plus kCardPadding on every side for the shadow.
inline constexpr int kCardPadding = 26;
[[nodiscard]] Image card_image(int width, int height, float corner = 28, Color face = ink::paper);

// --- Into the engine ---
[[nodiscard]] engine::TexturePtr texture(Image img, std::string name = {});
[[nodiscard]] engine::SpritePtr sprite(Image img, std::string name = {}, float pixels_per_unit = 100);

}  // namespace art
