#pragma once
// Draws a sprite on its object's XY plane, pivot at the object's origin.
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

namespace engine {

// simple: the sprite at its own size (pixels / pixels per unit);
// sliced: stretched to `size` keeping the sprite's border unstretched (9-slice).
enum class SpriteDrawMode : uint8_t { simple, sliced };

class SpriteRenderer final : public Cloneable<SpriteRenderer, Renderer> {
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(SpritePtr s) : sprite(std::move(s)) {}

  SpritePtr sprite;  // null draws nothing
  Color color{1.0f};
  bool flip_x = false;  // mirrors around the pivot
  bool flip_y = false;
  SpriteDrawMode draw_mode = SpriteDrawMode::simple;
  Vec2 size{1.0f};  // world units, used when sliced
  BlendMode blend = BlendMode::alpha;

  // The drawn rectangle in local units (x, y of its lower-left corner; flips not applied).
  [[nodiscard]] Rect local_rect() const;
  [[nodiscard]] Bounds bounds() const override;

 protected:
  void draw(FrameBuilder& out) const override;
};

}  // namespace engine
