#pragma once
// How a mesh's surface looks: colour, texture, lighting and blending.
#include <memory>
#include <string>

#include "engine/core/transform.h"
#include "engine/render/texture.h"

namespace engine {

// alpha: ordinary transparency; additive: light that adds up (sparks, glows).
enum class BlendMode : uint8_t { alpha, additive };

struct Material {
  std::string name;
  Color color{1.0f};
  TexturePtr texture;  // null: plain colour
  Vec2 texture_offset{0.0f};
  Vec2 texture_scale{1.0f};
  // Lit surfaces take the scene's lights (or the default rig: a warm key from
  // the upper left, a cool fill and about 30 % ambient); unlit ones show their colour.
  bool lit = true;
  // Transparent surfaces draw after opaque ones, back to front, without writing depth.
  bool transparent = false;
  BlendMode blend = BlendMode::alpha;
  Color emission{0.0f};  // added after lighting
  float specular = 0.35f;    // strength of the highlight, 0 for matte
  float shininess = 32.0f;   // Blinn exponent: higher is a smaller, sharper highlight
  // Meshes are wound clockwise seen from the front; back faces are skipped unless this is set.
  bool double_sided = false;

  static std::shared_ptr<Material> make(Color c = Color(1.0f)) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
  }
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
