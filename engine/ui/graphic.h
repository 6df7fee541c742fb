#pragma once
// Anything the UI draws: a coloured, optionally textured shape filling its
// RectTransform. Graphics are what pointers hit (when raycast_target is on).
#include <vector>

#include "engine/core/component.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;

// What a graphic needs to know to build its quads.
struct GraphicContext {
  float pixel_scale = 1.0f;                  // screen pixels per local unit
  float reference_pixels_per_unit = 100.0f;  // of the canvas
};

class Graphic : public Behaviour {
 public:
  Color color{1.0f};
  bool raycast_target = true;
  // Set by the controls: a colour tint (buttons) and a fade (toggle marks),
  // multiplied into the colour when drawn.
  Color tint{1.0f};
  float cross_alpha = 1.0f;

  [[nodiscard]] Color draw_color() const {
    Color c = color * tint;
    c.a *= cross_alpha;
    return c;
  }
  [[nodiscard]] RectTransform& rect_transform() const { return RectTransform::of(object()); }
  // The nearest enabled canvas at or above this object.
  [[nodiscard]] Canvas* canvas() const;

  // Quads in the object's local space (corners bottom-left, bottom-right,
  // top-right, top-left; a repeated corner makes a triangle).
  virtual void populate(std::vector<UiQuad>& out, const GraphicContext& ctx) = 0;

 protected:
  void on_attached() override { RectTransform::of(object()); }
  static void add_rect(std::vector<UiQuad>& out, const Rect& pos, const Rect& uv, Color c, const TexturePtr& tex);
};

// Maps a point of `r` to the matching point of `uv` (both rectangles).
[[nodiscard]] Vec2 map_rect_point(const Rect& r, const Rect& uv, Vec2 p);

}  // namespace engine
