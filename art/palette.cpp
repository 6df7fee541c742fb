/*
 * Derives shades from a base colour by way of HSL and holds the fixed candy and backdrop colours.
 * tone() picks a base and sends all but yellow through tone_of(), which calls lighten() and
 * darken(). Both convert with to_hsl(), adjust the result and return through from_hsl() with the
 * alpha they were given. Hue runs from 0 to 1, not in degrees.
 */
#include "art/palette.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

struct Hsl {
  float h, s, l;
};

Hsl to_hsl(Color c) {
  const float mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  Hsl o{0, 0, (mx + mn) / 2};
  const float d = mx - mn;
  // A grey has no hue, and its zero spread can't be divided by; hue and saturation stay 0.
  if (d <= 1e-6f) return o;
  o.s = o.l > 0.5f ? d / (2 - mx - mn) : d / (mx + mn);
  // Hue counts sixths of the circle from red: (1, 0.5, 0) gives 0.5, then 0.083 after the division
  // by 6. The added 6 keeps bluish reds from going negative.
  if (mx == c.r)
    o.h = (c.g - c.b) / d + (c.g < c.b ? 6.0f : 0.0f);
  else if (mx == c.g)
    o.h = (c.b - c.r) / d + 2;
  else
    o.h = (c.r - c.g) / d + 4;
  o.h /= 6;
  return o;
}

float hue_channel(float p, float q, float t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0f / 6) return p + (q - p) * 6 * t;
  if (t < 0.5f) return q;
  if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6;
  return p;
}

Color from_hsl(Hsl c, float alpha) {
  if (c.s <= 0) return {c.l, c.l, c.l, alpha};
  // q is the strongest channel and p the weakest: lightness 0.5 at saturation 1 gives 1 and 0.
  const float q = c.l < 0.5f ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
  const float p = 2 * c.l - q;
  return {hue_channel(p, q, c.h + 1.0f / 3), hue_channel(p, q, c.h), hue_channel(p, q, c.h - 1.0f / 3), alpha};
}

}  // namespace

Color mix(Color a, Color b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

Color with_alpha(Color c, float a) {
  c.a = a;
  return c;
}

Color lighten(Color c, float amount) {
  Hsl h = to_hsl(c);
  // Covers a share of the way left to white: 0.6 with amount 0.45 becomes 0.78.
  h.l = h.l + (1 - h.l) * std::clamp(amount, 0.0f, 1.0f);
  return from_hsl(h, c.a);
}

Color darken(Color c, float amount) {
  // Scaling the channels keeps the hue; a touch of extra saturation keeps deep shades from going grey.
  amount = std::clamp(amount, 0.0f, 1.0f);
  Color d(glm::vec3(c) * (1 - amount), c.a);
  Hsl h = to_hsl(d);
  h.s = std::min(1.0f, h.s * (1 + 0.1f * amount));
  h.l = std::max(h.l, 0.08f);  // never black
  return from_hsl(h, c.a);
}

Tone tone_of(Color base) {
  return {base, lighten(base, 0.45f), darken(base, 0.24f)};
}

Tone tone(Candy c) {
  switch (c) {
    case Candy::pink: return tone_of(engine::rgb(0xFF5A7A));
    case Candy::orange: return tone_of(engine::rgb(0xFFB340));
    case Candy::yellow: return {engine::rgb(0xFFE14D), engine::rgb(0xFFF3A8), engine::rgb(0xE3AE2A)};  // a golden rim, not olive
    case Candy::green: return tone_of(engine::rgb(0x4CD97B));
    case Candy::blue: return tone_of(engine::rgb(0x38B6FF));
    case Candy::violet: return tone_of(engine::rgb(0x8A6CFF));
    case Candy::count: break;
  }
  // Candy::count and values outside the enum end here, as pink.
  return tone_of(engine::rgb(0xFF5A7A));
}

Gradient backdrop(Backdrop b) {
  switch (b) {
    case Backdrop::sky: return {engine::rgb(0xEAF4FF), engine::rgb(0xCFE3FF)};
    case Backdrop::cream: return {engine::rgb(0xFFF4E6), engine::rgb(0xFFE2C2)};
    case Backdrop::mint: return {engine::rgb(0xE6FFF5), engine::rgb(0xC8F5E4)};
    case Backdrop::lilac: return {engine::rgb(0xF3EEFF), engine::rgb(0xDCD2FF)};
    case Backdrop::peach: return {engine::rgb(0xFFEEF0), engine::rgb(0xFFD3DA)};
    case Backdrop::count: break;
  }
  return {engine::rgb(0xEAF4FF), engine::rgb(0xCFE3FF)};
}

}  // namespace art
