/*
 * Pixels are stored as four bytes each and handed out as float colours. Reads and writes outside
 * the picture are harmless, so drawing code can run over the edges without clipping first.
 */
#pragma once
// A CPU-side RGBA8 picture: what procedural art draws into and textures upload from.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // row 0 is the bottom row, as textures are addressed

  Image() = default;
  Image(int w, int h, Color fill = Color(0)) : width(w), height(h), rgba(size_t(w) * size_t(h) * 4) { clear(fill); }

  [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
  [[nodiscard]] bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  [[nodiscard]] Color get(int x, int y) const {
    if (!contains(x, y)) return Color(0);
    // Rows are packed without padding: in a picture 4 wide, pixel (1, 2) starts at byte 36.
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {float(p[0]) / 255.0f, float(p[1]) / 255.0f, float(p[2]) / 255.0f, float(p[3]) / 255.0f};
  }
  void set(int x, int y, Color c) {
    if (!contains(x, y)) return;
    uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    for (int i = 0; i < 4; ++i) p[i] = to_byte(c[i]);
  }
  // Source-over blend of c onto the pixel.
  void blend(int x, int y, Color c) {
    if (!contains(x, y) || c.a <= 0) return;
    const Color d = get(x, y);
    // Colours are stored without alpha multiplied in, hence the division by the new alpha below.
    // Half-transparent red on an empty pixel stays full red at alpha 0.5.
    const float a = c.a + d.a * (1 - c.a);
    Color out = a > 0 ? Color((rgb_part(c) * c.a + rgb_part(d) * d.a * (1 - c.a)) / a, a) : Color(0);
    set(x, y, out);
  }
  void clear(Color c) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) set(x, y, c);
  }
  // Clamps before the cast, and adds 0.5 to round: 0.5 becomes 128.
  static uint8_t to_byte(float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

 private:
  static glm::vec3 rgb_part(Color c) { return {c.r, c.g, c.b}; }
};

}  // namespace engine
