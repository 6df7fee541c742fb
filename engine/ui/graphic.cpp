/*
 * Finds a graphic's canvas by walking up its parents, and turns position and texture rectangles
 * into quads.
 */
#include "engine/ui/graphic.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"

namespace engine {

Canvas* Graphic::canvas() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->object().get_component<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

Vec2 map_rect_point(const Rect& r, const Rect& uv, Vec2 p) {
  // A rectangle without width or height maps to the start of uv on that axis instead of dividing
  // by zero.
  const float fx = r.width != 0 ? (p.x - r.x) / r.width : 0.0f;
  const float fy = r.height != 0 ? (p.y - r.y) / r.height : 0.0f;
  return {uv.x + fx * uv.width, uv.y + fy * uv.height};
}

void Graphic::add_rect(std::vector<UiQuad>& out, const Rect& pos, const Rect& uv, Color c, const TexturePtr& tex) {
  if (pos.width <= 0 || pos.height <= 0) return;
  UiQuad q;
  const float x0 = pos.x, y0 = pos.y, x1 = pos.x + pos.width, y1 = pos.y + pos.height;
  const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
  // Corners and uvs follow the same order, so each corner keeps its own texture point.
  q.corners = {Vec2{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  q.uvs = {Vec2{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  q.color = c;
  q.texture = tex;
  out.push_back(std::move(q));
}

}  // namespace engine
