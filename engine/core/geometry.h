#pragma once
// Small value types shared by every module.
#include <glm/glm.hpp>

namespace engine {

using Color = glm::vec4;  // linear 0..1 RGBA

// A colour from 0xRRGGBB (alpha 1) or 0xRRGGBBAA written as the palette does.
constexpr Color rgb(unsigned hex, float alpha = 1.0f) {
  return Color(float((hex >> 16) & 0xff) / 255.0f, float((hex >> 8) & 0xff) / 255.0f, float(hex & 0xff) / 255.0f, alpha);
}

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0, 0, 1};
  [[nodiscard]] glm::vec3 point_at(float distance) const { return origin + direction * distance; }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  [[nodiscard]] bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  [[nodiscard]] glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// The size of the game's screen in pixels, a service every module reads.
class Engine;
struct Screen {
  explicit Screen(Engine&) {}
  int width = 1080;
  int height = 1920;
  float dpi = 420.0f;
  [[nodiscard]] float aspect() const { return height > 0 ? float(width) / float(height) : 1.0f; }
};

}  // namespace engine
