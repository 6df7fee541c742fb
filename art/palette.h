#pragma once
// The one palette family every toy draws from: candy tones with their
// highlight and rim shades, soft background gradients, and a few neutrals.
// No pure black anywhere: the darkest ink is a deep plum.
#include "engine/core/geometry.h"

namespace art {

using engine::Color;

// A toy colour with a lighter shade for highlights (toward the top-left light)
// and a darker one of the same hue for rims and the shadowed side.
struct Tone {
  Color base;
  Color highlight;
  Color rim;
};

enum class Candy { pink, orange, yellow, green, blue, violet, count };

// A soft vertical background: top to bottom.
struct Gradient {
  Color top;
  Color bottom;
};

enum class Backdrop { sky, cream, mint, lilac, peach, count };

[[nodiscard]] Tone tone(Candy c);
[[nodiscard]] Tone tone_of(Color base);  // highlight and rim worked out from any colour
[[nodiscard]] Gradient backdrop(Backdrop b);
[[nodiscard]] inline Candy candy(int i) { return Candy(((i % int(Candy::count)) + int(Candy::count)) % int(Candy::count)); }

namespace ink {
inline constexpr Color white = engine::rgb(0xFFFFFF);
inline constexpr Color paper = engine::rgb(0xFFFBF5);
inline constexpr Color plum = engine::rgb(0x3B2A4D);    // outlines and text shadows
inline constexpr Color slate = engine::rgb(0x6B6F8A);   // quiet text
inline constexpr Color silver = engine::rgb(0xC9D1DE);  // metal
inline constexpr Color shadow = engine::rgb(0x1E1430);  // laid down at 25-35 %
}  // namespace ink

// Colour helpers in a perceptual-enough HSL.
[[nodiscard]] Color mix(Color a, Color b, float t);
[[nodiscard]] Color lighten(Color c, float amount);  // toward white, keeping the hue
[[nodiscard]] Color darken(Color c, float amount);   // toward a deeper, slightly richer shade
[[nodiscard]] Color with_alpha(Color c, float a);

}  // namespace art
