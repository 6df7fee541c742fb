#pragma once
// Text in the world: a block of text in a real font on the object's XY plane,
// sized in world units and rasterised at the size it shows on screen.
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/font.h"

namespace engine {

// Which point of the text block sits at the object's origin.
enum class TextAnchor : uint8_t {
  upper_left, upper_center, upper_right,
  middle_left, middle_center, middle_right,
  lower_left, lower_center, lower_right,
};

class TextMesh final : public Cloneable<TextMesh, Renderer> {
 public:
  TextMesh() = default;
  TextMesh(const TextMesh& o);
  explicit TextMesh(std::string t) : text(std::move(t)) {}

  std::string text;  // UTF-8; '\n' breaks lines
  FontPtr font;      // null: DejaVu Sans (Bold when `bold`)
  bool bold = false;
  float character_size = 0.5f;  // em height in world units
  Color color{1.0f};
  TextAnchor anchor = TextAnchor::middle_center;
  HAlign alignment = HAlign::center;  // of lines within the block
  float line_spacing = 1.0f;
  float max_width = 0;           // wraps lines longer than this (world units); 0: no wrapping
  float outline_width = 0;       // a soft outline this wide (world units) behind the glyphs
  Color outline_color{0.1f, 0.1f, 0.15f, 0.65f};

  // Size of the laid-out block in world units (before the object's scale).
  [[nodiscard]] Vec2 extent() const;
  [[nodiscard]] Bounds bounds() const override;

 protected:
  void draw(FrameBuilder& out) const override;

 private:
  void relayout() const;
  [[nodiscard]] Font* used_font() const;
  // Layout, redone when what it depends on changes.
  mutable TextLayout layout_;
  mutable Rect area_;
  mutable std::string laid_text_;
  mutable float laid_size_ = -1, laid_spacing_ = -1, laid_width_ = -1;
  mutable TextAnchor laid_anchor_ = TextAnchor::middle_center;
  mutable HAlign laid_alignment_ = HAlign::center;
  mutable const Font* laid_font_ = nullptr;
  mutable std::vector<GlyphQuad> quads_;
};

}  // namespace engine
