/*
 * Lays out a block of text in local units and draws its glyphs as world-space quads. Size queries,
 * bounds and drawing call relayout() first, which keeps the cached layout until one of its inputs
 * changes. Colours and outline settings are not among those inputs, so changing them costs no new
 * layout. The glyph quads are asked for again at each draw, since their pixel scale depends on the
 * camera.
 */
#include "engine/render/text/text_mesh.h"

#include "engine/core/transform.h"

namespace engine {

// The layout cache is left out: laid_font_ starts null in the copy, which makes its first
// relayout() with a usable font do the work.
TextMesh::TextMesh(const TextMesh& o)
    : Cloneable(o),
      text(o.text),
      font(o.font),
      bold(o.bold),
      character_size(o.character_size),
      color(o.color),
      anchor(o.anchor),
      alignment(o.alignment),
      line_spacing(o.line_spacing),
      max_width(o.max_width),
      outline_width(o.outline_width),
      outline_color(o.outline_color) {}

Font* TextMesh::used_font() const {
  if (font) return font.get();
  return Font::dejavu(bold ? FontStyle::bold : FontStyle::regular).get();
}

void TextMesh::relayout() const {
  Font* f = used_font();
  if (!f) return;
  if (f == laid_font_ && text == laid_text_ && character_size == laid_size_ && line_spacing == laid_spacing_ &&
      max_width == laid_width_ && anchor == laid_anchor_ && alignment == laid_alignment_)
    return;
  laid_font_ = f, laid_text_ = text, laid_size_ = character_size, laid_spacing_ = line_spacing;
  laid_width_ = max_width, laid_anchor_ = anchor, laid_alignment_ = alignment;
  const Vec2 ext = f->measure(text, character_size, max_width, line_spacing);
  const int column = int(anchor) % 3, row = int(anchor) / 3;  // row 0 is the top
  // When wrapping, the block is as wide as max_width even if the text is shorter, so anchor and
  // alignment refer to that width.
  const float w = max_width > 0 ? max_width : ext.x;
  // For middle_right, value 5, column is 2 and row is 1, so x is -w and y is minus half the
  // height: the origin sits midway up the right edge.
  area_ = Rect{-float(column) * 0.5f * w, -(1.0f - float(row) * 0.5f) * ext.y, w, ext.y};
  TextStyle style;
  style.size = character_size;
  style.h_align = alignment;
  style.v_align = VAlign::top;
  style.wrap = max_width > 0;
  style.line_spacing = line_spacing;
  layout_ = f->layout(text, style, area_);
}

Vec2 TextMesh::extent() const {
  relayout();
  return layout_.extent;
}

Bounds TextMesh::bounds() const {
  relayout();
  const float grow = outline_width;
  const Bounds local = Bounds::from_min_max(Vec3(area_.x - grow, area_.y - grow, 0),
                                            Vec3(area_.x + area_.width + grow, area_.y + area_.height + grow, 0));
  return local.transformed(transform().local_to_world());
}

void TextMesh::draw(FrameBuilder& out) const {
  relayout();
  Font* f = used_font();
  if (!f || layout_.glyphs.empty()) return;
  const Mat4& m = transform().local_to_world();
  // The larger of the two axis scales is used, so unevenly stretched text gets enough pixels along
  // its longer direction.
  const Vec3 scale = glm::abs(transform().lossy_scale());
  // Rasterise at the size the text shows in this camera.
  const float pixel_scale = out.view().pixels_per_unit_at(transform().position()) * std::max(scale.x, scale.y);
  auto emit = [&](float outline, Color c) {
    quads_.clear();
    f->glyph_quads(layout_, pixel_scale, outline, quads_);
    const uint32_t rgba = pack_rgba8(c);
    for (const GlyphQuad& q : quads_) {
      Vec3 corners[4];
      for (int i = 0; i < 4; ++i) corners[i] = Vec3(m * Vec4(q.corners[size_t(i)], 0, 1));
      out.quad(q.texture, BlendMode::alpha, corners, q.uvs.data(), rgba, true);
    }
  };
  // The outline goes out first so that the glyphs are drawn over it.
  if (outline_width > 0 && outline_color.a > 0) emit(outline_width, outline_color);
  emit(0, color);
}

}  // namespace engine
