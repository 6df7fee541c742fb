/*
 * Turns a sprite into world-space geometry, either one quad or a nine-part grid whose borders keep
 * their size. Both the bounds and the drawing start from local_rect(), which places the rectangle
 * so that the pivot lands on the local origin. Flips are applied later, while vertices are
 * transformed, and texture coordinates stay untouched. A missing sprite or texture gives an empty
 * rectangle and draws nothing.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

Rect SpriteRenderer::local_rect() const {
  if (!sprite || !sprite->texture) return {};
  const Rect px = sprite->pixel_rect();
  const float ppu = sprite->pixels_per_unit > 0 ? sprite->pixels_per_unit : 100.0f;
  const Vec2 s = draw_mode == SpriteDrawMode::sliced ? size : Vec2(px.width, px.height) / ppu;
  // A 200 by 100 pixel sprite at 100 pixels per unit with a centred pivot gives x -1, y -0.5,
  // width 2 and height 1.
  return {-sprite->pivot.x * s.x, -sprite->pivot.y * s.y, s.x, s.y};
}

Bounds SpriteRenderer::bounds() const {
  const Rect r = local_rect();
  const Bounds local = Bounds::from_min_max(Vec3(r.x, r.y, 0), Vec3(r.x + r.width, r.y + r.height, 0));
  return local.transformed(transform().local_to_world());
}

void SpriteRenderer::draw(FrameBuilder& out) const {
  if (!sprite || !sprite->texture) return;
  const Texture& tex = *sprite->texture;
  const Rect px = sprite->pixel_rect();
  const Rect r = local_rect();
  const float tw = float(std::max(tex.width(), 1)), th = float(std::max(tex.height(), 1));
  const Mat4& m = transform().local_to_world();
  const uint32_t rgba = pack_rgba8(color);
  const float fx = flip_x ? -1.0f : 1.0f, fy = flip_y ? -1.0f : 1.0f;
  auto world = [&](float x, float y) { return Vec3(m * Vec4(x * fx, y * fy, 0, 1)); };

  // A sliced sprite without a border also ends here; its rectangle already has the requested size,
  // so the single quad is simply stretched.
  if (draw_mode == SpriteDrawMode::simple || sprite->border == glm::vec4(0.0f)) {
    const Vec3 c[4] = {world(r.x, r.y), world(r.x + r.width, r.y), world(r.x + r.width, r.y + r.height),
                       world(r.x, r.y + r.height)};
    const float u0 = px.x / tw, v0 = px.y / th, u1 = (px.x + px.width) / tw, v1 = (px.y + px.height) / th;
    const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    out.quad(sprite->texture, blend, c, uv, rgba);
    return;
  }

  // Sliced: a 4x4 grid of vertices; the borders keep their size in world units
  // and shrink together when the rectangle is smaller than both of them.
  const float ppu = sprite->pixels_per_unit > 0 ? sprite->pixels_per_unit : 100.0f;
  const glm::vec4 b = sprite->border;  // left, bottom, right, top in pixels
  float bl = b.x / ppu, bb = b.y / ppu, br = b.z / ppu, bt = b.w / ppu;
  // Borders of 0.5 and 0.5 in a width of 0.8 are scaled by 0.8 to 0.4 each, leaving the middle
  // column with no width instead of letting the edges cross.
  const float sx = bl + br > r.width && bl + br > 0 ? r.width / (bl + br) : 1.0f;
  const float sy = bb + bt > r.height && bb + bt > 0 ? r.height / (bb + bt) : 1.0f;
  bl *= sx, br *= sx, bb *= sy, bt *= sy;
  const float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
  const float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
  // Texture coordinates use the unscaled border, so a shrunken border still shows all its texels,
  // only squeezed.
  const float us[4] = {px.x / tw, (px.x + b.x) / tw, (px.x + px.width - b.z) / tw, (px.x + px.width) / tw};
  const float vs[4] = {px.y / th, (px.y + b.y) / th, (px.y + px.height - b.w) / th, (px.y + px.height) / th};
  FrameBuilder::Span s = out.reserve(sprite->texture, blend, false, 16, 54);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) s.vertices[j * 4 + i] = {world(xs[i], ys[j]), Vec2(us[i], vs[j]), rgba};
  uint32_t* idx = s.indices;
  for (uint32_t j = 0; j < 3; ++j)
    for (uint32_t i = 0; i < 3; ++i) {
      const uint32_t a = s.base + j * 4 + i;
      // Rows hold four vertices, so a + 4 lies above a and a + 5 diagonally opposite; nine cells
      // of six indices fill the 54 reserved.
      const uint32_t q[6] = {a, a + 1, a + 5, a, a + 5, a + 4};
      idx = std::copy(q, q + 6, idx);
    }
}

}  // namespace engine
