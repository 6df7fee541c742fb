/*
 * Makes two small white textures whose shape lies in the alpha channel. Each is built on the first
 * call and shared by all callers through a function-local static.
 */
#include "engine/render/default_textures.h"

#include <algorithm>
#include <cmath>

namespace engine {

const TexturePtr& soft_dot_texture() {
  static const TexturePtr tex = [] {
    constexpr int n = 64;
    Image img(n, n, Color(1, 1, 1, 0));
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Texel centres map to -0.984 for 0 and 0.984 for 63, so the dot sits exactly in the
        // middle.
        const float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
        const float r = std::sqrt(dx * dx + dy * dy);
        // A solid core with a smooth falloff: reads as a dot, not a blur.
        const float t = std::clamp((1.0f - r) / 0.6f, 0.0f, 1.0f);
        // Smoothstep: alpha is 1 up to r = 0.4, 0.5 at r = 0.7 and 0 from r = 1.
        img.set(x, y, Color(1, 1, 1, t * t * (3 - 2 * t)));
      }
    auto t = Texture::make(std::move(img), "soft dot");
    t->mipmaps = true;
    return t;
  }();
  return tex;
}

const TexturePtr& soft_edge_texture() {
  static const TexturePtr tex = [] {
    constexpr int h = 32;
    Image img(4, h, Color(1, 1, 1, 0));
    for (int y = 0; y < h; ++y) {
      const float v = (float(y) + 0.5f) / h;
      const float edge = std::min(v, 1 - v) * h;  // texels from the nearer edge
      // Rows 0, 1 and 2 lie 0.5, 1.5 and 2.5 texels from the edge and get alpha 0.2, 0.6 and 1.
      const float a = std::clamp(edge / 2.5f, 0.0f, 1.0f);
      for (int x = 0; x < 4; ++x) img.set(x, y, Color(1, 1, 1, a));
    }
    auto t = Texture::make(std::move(img), "soft edge");
    t->wrap = WrapMode::repeat;
    return t;
  }();
  return tex;
}

}  // namespace engine
