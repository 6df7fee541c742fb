/*
 * Turns sprites and textures into quads in the local space of their rect. populate() picks a path
 * by image type: one quad, up to nine for a sliced border, or a part of the picture for a fill.
 * The fill paths cut position and uv together, so a partly filled image shows part of the picture
 * instead of a squeezed whole. An image without a sprite takes the same paths with a null texture.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/canvas.h"

namespace engine {

namespace {

Vec2 direction(float degrees) {
  const float r = glm::radians(degrees);
  return {std::cos(r), std::sin(r)};
}

float reference_ppu(const Graphic& g) {
  const Canvas* c = g.canvas();
  return c ? c->reference_pixels_per_unit : 100.0f;
}

}  // namespace

void UiImage::set_fill_amount(float v) {
  fill_amount_ = std::clamp(v, 0.0f, 1.0f);
}

Rect UiImage::sprite_uv() const {
  // Without a usable texture the uv covers 0..1, which also avoids dividing by a zero size below.
  if (!sprite || !sprite->texture || sprite->texture->width() <= 0 || sprite->texture->height() <= 0)
    return {0, 0, 1, 1};
  const Rect pr = sprite->pixel_rect();
  const float tw = float(sprite->texture->width()), th = float(sprite->texture->height());
  return {pr.x / tw, pr.y / th, pr.width / tw, pr.height / th};
}

Rect UiImage::drawing_rect() const {
  Rect r = rect_transform().rect();
  if (!preserve_aspect || !sprite || type == ImageType::sliced) return r;
  const Rect pr = sprite->pixel_rect();
  if (pr.width <= 0 || pr.height <= 0 || r.width <= 0 || r.height <= 0) return r;
  const float aspect = pr.width / pr.height;
  const Vec2 pivot = rect_transform().pivot();
  // The rect is too wide for the sprite, so its width shrinks and the pivot shares out the spare
  // room. A square sprite in a 200 by 100 rect with pivot x 0.5 becomes 100 wide and moves 50 to
  // the right.
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    const float h = r.width / aspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

void UiImage::set_native_size() {
  if (!sprite) return;
  const Rect pr = sprite->pixel_rect();
  // Sprite pixels per canvas unit: a sprite at 200 on a canvas at 100 gives 2, so 128 pixels
  // become 64 units.
  const float ppu = sprite->pixels_per_unit > 0 ? sprite->pixels_per_unit / reference_ppu(*this) : 1.0f;
  RectTransform& rt = rect_transform();
  // Both anchors are brought to one point first, so that the size delta alone sets the size.
  rt.set_anchor_max(rt.anchor_min());
  rt.set_size_delta(Vec2(pr.width, pr.height) / ppu);
}

void UiImage::populate(std::vector<UiQuad>& out, const GraphicContext& ctx) {
  const Color c = draw_color();
  switch (type) {
    case ImageType::simple:
      add_rect(out, drawing_rect(), sprite_uv(), c, sprite ? sprite->texture : nullptr);
      return;
    case ImageType::sliced:
      populate_sliced(out, ctx, c);
      return;
    case ImageType::filled:
      populate_filled(out, c);
      return;
  }
}

void UiImage::populate_sliced(std::vector<UiQuad>& out, const GraphicContext& ctx, Color c) const {
  const Rect r = rect_transform().rect();
  const TexturePtr tex = sprite ? sprite->texture : nullptr;
  // With no border there is nothing to slice, and the whole rect is one quad.
  if (!sprite || !tex || sprite->border == glm::vec4(0.0f)) {
    add_rect(out, r, sprite_uv(), c, tex);
    return;
  }
  // The lower bound keeps the division below finite. With sprite and canvas both at 100 and a
  // multiplier of 2, a 20 pixel border is drawn 10 units wide.
  const float ppu =
      std::max(1e-4f, sprite->pixels_per_unit / ctx.reference_pixels_per_unit * pixels_per_unit_multiplier);
  glm::vec4 b = sprite->border / ppu;  // left, bottom, right, top in local units
  // Borders wider than the rect shrink together so the corners still meet.
  if (b.x + b.z > r.width && b.x + b.z > 0) {
    // Left 30 and right 10 in a rect 20 wide give k = 0.5, so 15 and 5. The uv cuts below use the
    // unscaled border, so the corners are squeezed, not cropped.
    const float k = r.width / (b.x + b.z);
    b.x *= k, b.z *= k;
  }
  if (b.y + b.w > r.height && b.y + b.w > 0) {
    const float k = r.height / (b.y + b.w);
    b.y *= k, b.w *= k;
  }
  const Rect pr = sprite->pixel_rect();
  const float tw = float(tex->width()), th = float(tex->height());
  const glm::vec4& pb = sprite->border;
  // Four cut positions on each axis bound three columns and three rows; us and vs hold the
  // matching cuts in the texture.
  const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
  const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
  const float us[4] = {pr.x / tw, (pr.x + pb.x) / tw, (pr.x + pr.width - pb.z) / tw, (pr.x + pr.width) / tw};
  const float vs[4] = {pr.y / th, (pr.y + pb.y) / th, (pr.y + pr.height - pb.w) / th, (pr.y + pr.height) / th};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fill_center) continue;
      add_rect(out, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
               {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c, tex);
    }
}

void UiImage::populate_filled(std::vector<UiQuad>& out, Color c) const {
  Rect r = drawing_rect();
  Rect uv = sprite_uv();
  const TexturePtr tex = sprite ? sprite->texture : nullptr;
  const float f = fill_amount_;
  if (f <= 0) return;
  switch (fill_method) {
    case FillMethod::horizontal: {
      const float w = r.width * f, uw = uv.width * f;
      // Filling from the right moves the start of both rect and uv. At 0.25 a rect 200 wide starts
      // 150 further right and is 50 wide, showing the last quarter of the picture.
      if (fill_origin == fill_origin::right) r.x += r.width - w, uv.x += uv.width - uw;
      r.width = w, uv.width = uw;
      add_rect(out, r, uv, c, tex);
      return;
    }
    case FillMethod::vertical: {
      const float h = r.height * f, vh = uv.height * f;
      if (fill_origin == fill_origin::top) r.y += r.height - h, uv.y += uv.height - vh;
      r.height = h, uv.height = vh;
      add_rect(out, r, uv, c, tex);
      return;
    }
    case FillMethod::radial360:
      populate_radial(out, r, uv, c);
      return;
  }
}

void UiImage::populate_radial(std::vector<UiQuad>& out, const Rect& r, const Rect& uv, Color c) const {
  const TexturePtr tex = sprite ? sprite->texture : nullptr;
  if (fill_amount_ >= 1.0f) {
    add_rect(out, r, uv, c, tex);
    return;
  }
  const Vec2 center = r.center();
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  if (hw <= 0 || hh <= 0) return;
  // Degrees counterclockwise from the x axis, indexed by fill origin: bottom, right, top, left. An
  // origin outside 0..3 is clamped to the nearest.
  static constexpr float start_angles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  const float start = start_angles[std::clamp(fill_origin, 0, 3)];
  const float dir = fill_clockwise ? -1.0f : 1.0f;
  constexpr float inf = std::numeric_limits<float>::infinity();
  // Where a ray from the centre leaves the rect.
  auto edge = [&](Vec2 d) {
    // An axis the ray hardly moves along gets infinity, so the other axis decides where it leaves
    // and nothing is divided by zero.
    const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : inf;
    const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : inf;
    return center + d * std::min(tx, ty);
  };
  // The sweep covers up to four quarter sectors; each quarter is the quadrant
  // between the centre and one corner, cut at the sweep's end.
  const float swept = fill_amount_ * 360.0f;
  for (int k = 0; k < 4; ++k) {
    // Each quarter takes what is left of the sweep, at most 90 degrees. An amount of 0.6 sweeps
    // 216 degrees, which gives 90, 90 and 36, and the loop ends at the fourth.
    const float extent = std::clamp(swept - 90.0f * float(k), 0.0f, 90.0f);
    if (extent <= 0) break;
    const float a0 = start + dir * 90.0f * float(k);
    const Vec2 d0 = direction(a0);
    // The direction halfway through the quarter is used only for its signs, which pick the corner.
    const Vec2 cd = direction(a0 + dir * 45.0f);
    const Vec2 corner = center + Vec2(cd.x > 0 ? hw : -hw, cd.y > 0 ? hh : -hh);
    // The corner is at 45 degrees only in a square. With half sizes 100 and 50, a quarter starting
    // at the right reaches it after about 26.6 degrees.
    const float corner_angle =
        glm::degrees(std::acos(std::clamp(glm::dot(d0, glm::normalize(corner - center)), -1.0f, 1.0f)));
    const Vec2 p0 = edge(d0);
    const Vec2 p1 = edge(direction(a0 + dir * extent));
    UiQuad q;
    // Once the sweep has passed the corner, the shape needs it as a fourth point. Before that it
    // is a triangle, stored as a quad with p1 twice.
    if (extent >= corner_angle) {
      q.corners = {center, p0, corner, p1};
    } else {
      q.corners = {center, p0, p1, p1};
    }
    // Taking each uv from the corner's place in the rect keeps the picture still while the fill
    // changes.
    for (int i = 0; i < 4; ++i) q.uvs[size_t(i)] = map_rect_point(r, uv, q.corners[size_t(i)]);
    q.color = c;
    q.texture = tex;
    out.push_back(std::move(q));
  }
}

// ---------------------------------------------------------------- RawImage

void RawImage::set_native_size() {
  if (!texture) return;
  RectTransform& rt = rect_transform();
  rt.set_anchor_max(rt.anchor_min());
  // Only the part seen through uv_rect counts: a texture 256 wide with a uv width of 0.5 gives 128
  // units.
  rt.set_size_delta({float(texture->width()) * uv_rect.width, float(texture->height()) * uv_rect.height});
}

void RawImage::populate(std::vector<UiQuad>& out, const GraphicContext&) {
  add_rect(out, rect_transform().rect(), uv_rect, draw_color(), texture);
}

}  // namespace engine
