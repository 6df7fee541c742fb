#pragma once
// A text label in a UI rectangle, set in DejaVu Sans (or a font of its own).
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace engine {

// One glyph to make before it is drawn.
struct GlyphJob {
  FontPtr font;
  uint32_t codepoint = 0;
  GlyphLook look;
};

class Text final : public Cloneable<Text, Graphic> {
 public:
  Text() { color = rgb(0x323232); }
  explicit Text(std::string s) : Text() { text = std::move(s); }

  std::string text;
  float font_size = 40;
  bool bold = false;
  FontPtr font;  // overrides the DejaVu face chosen by `bold`
  HAlign h_align = HAlign::left;
  VAlign v_align = VAlign::top;
  bool wrap = true;         // break lines at the rect's width
  bool clip_lines = false;  // drop lines that fall outside the rect's height
  float line_spacing = 1.0f;
  bool best_fit = false;
  float min_size = 10, max_size = 40;

  // Outline and drop shadow, drawn under the glyphs (width 0: none).
  Color outline_color = Color(0.08f, 0.06f, 0.12f, 0.75f);
  float outline_width = 0;
  Color shadow_color = Color(0, 0, 0, 0.3f);
  Vec2 shadow_offset{0.0f};  // none when zero
  float shadow_softness = 0;

  // The caret an input field shows: before code point `caret_index` (-1: none).
  int caret_index = -1;
  Color caret_color = rgb(0x323232);
  float caret_width = 3;

  // Characters the text will show later (a counter's digits, say): their
  // glyphs, in every look the text draws, are made with those of `text` when
  // its canvas starts (see TextPrebake), or at its first draw without one,
  // rather than in the frame they first appear, where rasterising costs a hitch.
  std::string prepared_glyphs;

  void set_alignment(HAlign h, VAlign v) { h_align = h, v_align = v; }
  // White bold text with a dark soft outline and a soft shadow, for labels over busy art.
  void use_outlined_look();

  [[nodiscard]] Font* resolved_font() const;
  [[nodiscard]] FontPtr resolved_font_ptr() const;
  [[nodiscard]] TextStyle style() const;
  // The layout at the rect's current size.
  [[nodiscard]] const TextLayout& layout();
  // Unwrapped width, and the height when wrapped at the rect's width.
  [[nodiscard]] Vec2 preferred_size();
  // The glyphs of `text` and `prepared_glyphs`, in every look the text draws,
  // when drawn at pixel_scale screen pixels per unit (the caller makes them,
  // so the first draw does not); and making them now.
  void glyphs_needed(float pixel_scale, std::vector<GlyphJob>& out);
  void prebake_glyphs(float pixel_scale);

  void populate(std::vector<UiQuad>& out, const GraphicContext& ctx) override;

 private:
  // What the layout depends on besides the text itself (kept apart, so that
  // checking the cache each frame copies no string).
  struct Key {
    const Font* font = nullptr;
    float size = 0, line_spacing = 0, min_size = 0, max_size = 0;
    HAlign h{};
    VAlign v{};
    bool wrap = false, clip = false, best = false;
    Rect area;
    bool operator==(const Key& o) const {
      return font == o.font && size == o.size && line_spacing == o.line_spacing &&
             min_size == o.min_size && max_size == o.max_size && h == o.h && v == o.v && wrap == o.wrap &&
             clip == o.clip && best == o.best && area.x == o.area.x && area.y == o.area.y &&
             area.width == o.area.width && area.height == o.area.height;
    }
  };
  [[nodiscard]] Key key() const;
  void emit(std::vector<UiQuad>& out, Font& f, float pixel_scale, float grow, Vec2 offset, Color c);
  // The glyph growths the text draws with: shadow, outline, fill.
  [[nodiscard]] std::vector<float> looks() const;

  Key cached_key_;
  std::string cached_text_;
  TextLayout cached_;
  bool has_cache_ = false;
  bool prepared_ = false;
  std::vector<GlyphQuad> scratch_;
};

}  // namespace engine
