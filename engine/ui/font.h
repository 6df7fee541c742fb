#pragma once
// Fonts in a real typeface: TrueType files rasterised on demand into glyph
// atlases (alpha coverage; one set of pages per font, shared by every size), and
// text layout into glyph quads in any 2D space (UI rectangles or the world).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/render/texture.h"

namespace engine {

enum class FontStyle { regular, bold };
enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

// How a block of text is set.
struct TextStyle {
  float size = 32;  // em height in layout units
  HAlign h_align = HAlign::left;
  VAlign v_align = VAlign::top;
  bool wrap = true;         // break lines at the area's width
  bool clip_lines = false;  // drop lines that do not fit the area's height
  float line_spacing = 1;   // multiplier of the font's line height
  bool best_fit = false;    // largest size in [min_size, max_size] that fits the area
  float min_size = 10;
  float max_size = 40;
};

// One glyph placed by layout: pen position on its baseline, in layout units.
struct PlacedGlyph {
  uint32_t codepoint = 0;
  int index = 0;  // code point index in the source string
  int line = 0;
  glm::vec2 pen{0.0f};
  float advance = 0;
};

struct TextLine {
  int first = 0, last = 0;  // code point index range [first, last)
  float width = 0;
  float x = 0, baseline = 0;
};

struct TextLayout {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;
  float font_size = 0;     // the size used (best fit may change it)
  glm::vec2 extent{0.0f};  // width of the widest line, height of the block
  int char_count = 0;
  // Where a caret before code point `index` stands: x and baseline, and its height.
  [[nodiscard]] glm::vec3 caret(int index, float ascent, float descent) const;
};

// A textured quad of one glyph; corners bottom-left, bottom-right, top-right, top-left.
struct GlyphQuad {
  std::array<glm::vec2, 4> corners;
  std::array<glm::vec2, 4> uvs;
  TexturePtr texture;
};

// The atlas entries of text set at one size, drawn at one scale, grown by one
// outline: what glyph_quads() looks up and prebake() makes.
struct GlyphLook {
  int bucket = 0;      // rasterisation size in pixels per em
  int outline_px = 0;  // growth in bucket pixels (0: the plain glyphs)
  friend auto operator<=>(const GlyphLook&, const GlyphLook&) = default;
};
[[nodiscard]] GlyphLook glyph_look(float font_size, float pixel_scale, float outline);

// A glyph's coverage made ahead of its place in the atlas (rows top-down).
struct GlyphBitmap {
  int w = 0, h = 0, xoff = 0, yoff = 0;
  std::vector<unsigned char> coverage;
};

class Font {
 public:
  // Reads a TrueType file; null (and a warning) when it cannot be read.
  static std::shared_ptr<Font> load(const std::string& path);
  // DejaVu Sans from the system's font folder, loaded once per process.
  static std::shared_ptr<Font> dejavu(FontStyle style = FontStyle::regular);
  // Where dejavu() looks (default /usr/share/fonts/truetype/dejavu).
  static void set_font_directory(std::string dir);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  [[nodiscard]] const std::string& path() const { return path_; }
  // Vertical metrics at an em size, y up: ascent > 0, descent < 0.
  [[nodiscard]] float ascent(float size) const { return float(ascent_) * em_scale(size); }
  [[nodiscard]] float descent(float size) const { return float(descent_) * em_scale(size); }
  [[nodiscard]] float line_height(float size) const { return float(ascent_ - descent_ + line_gap_) * em_scale(size); }
  [[nodiscard]] float advance(uint32_t codepoint, float size) const;
  [[nodiscard]] float kerning(uint32_t a, uint32_t b, float size) const;
  [[nodiscard]] bool has_glyph(uint32_t codepoint) const;

  // Lays text out in `area` (layout units, y up). With wrapping off, or an
  // area of zero width, lines break only at '\n'.
  [[nodiscard]] TextLayout layout(std::string_view utf8, const TextStyle& style, const Rect& area) const;
  // The same into `out`, reusing its room.
  void layout(std::string_view utf8, const TextStyle& style, const Rect& area, TextLayout& out) const;
  // The size the text takes unwrapped (max_width <= 0) or wrapped at max_width.
  [[nodiscard]] glm::vec2 measure(std::string_view utf8, float size, float max_width = 0, float line_spacing = 1) const;

  // Quads for a laid-out text. pixel_scale is how many screen pixels one layout
  // unit covers (picks the atlas size bucket); outline > 0 gives the glyphs
  // grown by that many layout units with a soft edge, for outlines and shadows.
  void glyph_quads(const TextLayout& layout, float pixel_scale, float outline, std::vector<GlyphQuad>& out);
  // Layout and quads in one call, for text drawn in the world: `area` is in
  // the caller's space (world units, say) and pixel_scale its pixels per unit.
  // The atlas pages hold white with the coverage in alpha, so a quad drawn
  // as colour times texture comes out in the text's colour.
  [[nodiscard]] std::vector<GlyphQuad> quads(std::string_view utf8, const TextStyle& style, const Rect& area,
                                             float pixel_scale, float outline = 0);

  // Makes a glyph before it is first drawn (spaces have none); true when it
  // had not been made yet. The costly half, rasterize(), may run on another
  // thread (it touches nothing the font changes); the second prebake() then
  // puts its result into the atlas.
  bool prebake(uint32_t codepoint, GlyphLook look);
  [[nodiscard]] GlyphBitmap rasterize(uint32_t codepoint, GlyphLook look) const;
  bool prebake(uint32_t codepoint, GlyphLook look, const GlyphBitmap& bitmap);
  // A blank atlas page made ahead (on any thread) and handed over, so that
  // filling the last page does not stall the frame that makes the next.
  [[nodiscard]] static TexturePtr make_spare_page();
  [[nodiscard]] bool wants_spare_page() const { return !spare_page_; }
  void give_spare_page(TexturePtr page);
  // Whether a character is drawn with a glyph (spaces and line breaks are not).
  [[nodiscard]] static bool needs_glyph(uint32_t codepoint);
  [[nodiscard]] bool is_baked(uint32_t codepoint, GlyphLook look) const;

  // Atlas pages made so far (for tests and debugging views).
  [[nodiscard]] std::vector<TexturePtr> atlas_pages() const;
  // Glyphs rasterised so far, over every size and growth (for tests).
  [[nodiscard]] size_t glyph_count() const { return glyphs_.size(); }

 private:
  struct Glyph {
    TexturePtr page;
    Rect uv;              // in the page, 0..1
    glm::vec2 offset{0};  // bottom-left of the bitmap from the pen, in bucket pixels (y up)
    glm::vec2 size{0};    // bitmap size in bucket pixels
  };
  // A row of glyphs of about one height, filled from the left.
  struct Shelf {
    int y = 0, h = 0, x = 0;
  };
  struct Page {
    TexturePtr texture;
    std::vector<Shelf> shelves;
    int free_y = 0;  // where the next shelf starts
    bool pending = false;
  };
  struct GlyphKey {
    uint32_t codepoint;
    int bucket;
    int outline;
    friend auto operator<=>(const GlyphKey&, const GlyphKey&) = default;
  };

  Font(std::string path, std::vector<unsigned char> data);
  [[nodiscard]] float em_scale(float size) const;
  const Glyph* glyph(uint32_t codepoint, int bucket, int outline);
  bool insert(uint32_t codepoint, GlyphLook look, const GlyphBitmap& bitmap);
  bool place(int w, int h, Page*& page, int& x, int& y);
  void apply_pending();

  std::string path_;
  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
  int ascent_ = 0, descent_ = 0, line_gap_ = 0, units_per_em_ = 1;
  std::map<GlyphKey, Glyph> glyphs_;
  std::vector<Page> pages_;  // shared by every size and growth
  TexturePtr spare_page_;
};

using FontPtr = std::shared_ptr<Font>;

// The rasterisation size for text drawn at `pixels` screen pixels per em.
[[nodiscard]] int font_size_bucket(float pixels);

// UTF-8 helpers; malformed bytes read as U+FFFD.
[[nodiscard]] std::vector<uint32_t> utf8_decode(std::string_view s);
void utf8_decode(std::string_view s, std::vector<uint32_t>& out);  // into out, reusing its room
[[nodiscard]] std::string utf8_encode(const std::vector<uint32_t>& cps);
void utf8_append(std::string& out, uint32_t cp);

}  // namespace engine
