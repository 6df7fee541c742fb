/*
 * Measures, lays out and rasterises text with real fonts and checks relations instead of fixed
 * pixel numbers: wider, taller, inside the area, the same as before. Layout turns a string into
 * lines and glyphs, and glyph_quads turns those into textured quads, filling the atlas pages as it
 * goes. The later tests read those pages back to see that the coverage is right and reused. UTF-8
 * decoding and the failure to load a file are checked on their own, without the fixture's fonts.
 */
#include "engine/ui/font.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

class FontTest : public ::testing::Test {
 protected:
  FontPtr regular = Font::dejavu(FontStyle::regular);
  FontPtr bold = Font::dejavu(FontStyle::bold);
  // A fatal failure here keeps the test body from running, so the tests may use both pointers
  // without checking them.
  void SetUp() override { ASSERT_TRUE(regular && bold) << "DejaVu Sans missing (fonts-dejavu-core)"; }
};

TEST_F(FontTest, LongerAndBolderTextMeasuresWider) {
  const float size = 40;
  const glm::vec2 short_text = regular->measure("Pop", size);
  const glm::vec2 long_text = regular->measure("Pop it again", size);
  EXPECT_GT(short_text.x, 0);
  EXPECT_GT(long_text.x, short_text.x);
  EXPECT_FLOAT_EQ(long_text.y, short_text.y);  // one line each
  EXPECT_GT(bold->measure("Pop it again", size).x, long_text.x);
  // Width grows in step with size; the half unit allows for rounding.
  EXPECT_NEAR(regular->measure("Pop it again", 2 * size).x, 2 * long_text.x, 0.5f);
  // Empty text has no height either, not even that of one line.
  EXPECT_EQ(regular->measure("", size), glm::vec2(0.0f));
}

// The text has 36 characters. Broken into three lines it may lose only the two spaces at the
// breaks, so at least 34 glyphs must remain; each further line allows one less.
TEST_F(FontTest, WrappingAddsLinesAndKeepsThemInsideTheWidth) {
  const std::string text = "a board of soft round bubbles to pop";
  TextStyle style;
  style.size = 40;
  const float one_line = regular->measure(text, style.size).x;
  // The extra 10 keeps rounding from wrapping a line that should just fit.
  const TextLayout wide = regular->layout(text, style, Rect{0, 0, one_line + 10, 500});
  const TextLayout narrow = regular->layout(text, style, Rect{0, 0, one_line / 3, 500});
  EXPECT_EQ(wide.lines.size(), 1u);
  // A third of the width cannot hold the text in fewer than three lines, and breaking at words can
  // only add more.
  EXPECT_GE(narrow.lines.size(), 3u);
  EXPECT_GT(narrow.extent.y, wide.extent.y);
  for (const TextLine& l : narrow.lines) EXPECT_LE(l.width, one_line / 3 + 0.01f);
  // Wrapping breaks between words: every character is still laid out once, spaces at breaks aside.
  EXPECT_GE(int(narrow.glyphs.size()), int(text.size()) - int(narrow.lines.size()) + 1);

  style.wrap = false;
  // With wrapping off the width is ignored, but the line breaks written in the text still count,
  // as the next check shows.
  EXPECT_EQ(regular->layout(text, style, Rect{0, 0, 50, 500}).lines.size(), 1u);
  EXPECT_EQ(regular->layout("one\ntwo\nthree", style, Rect{0, 0, 50, 500}).lines.size(), 3u);
  // A word wider than the line breaks inside the word.
  style.wrap = true;
  EXPECT_GE(regular->layout("Supercalifragilistic", style, Rect{0, 0, 100, 500}).lines.size(), 3u);
}

TEST_F(FontTest, AlignmentPlacesLinesInTheArea) {
  const Rect area{100, 200, 600, 300};
  TextStyle s;
  s.size = 40;
  struct Case {
    HAlign h;
    VAlign v;
  };
  const float width = regular->measure("Hello", s.size).x;
  for (Case c :
       {Case{HAlign::left, VAlign::top}, Case{HAlign::center, VAlign::middle}, Case{HAlign::right, VAlign::bottom}}) {
    s.h_align = c.h;
    s.v_align = c.v;
    const TextLayout l = regular->layout("Hello", s, area);
    ASSERT_EQ(l.lines.size(), 1u);
    // The area runs from x 100 to 700, so the line starts at 100, at 400 less half its width, or
    // at 700 less its width.
    const float want_x = c.h == HAlign::left     ? area.x
                         : c.h == HAlign::center ? area.x + (area.width - width) / 2
                                                 : area.x + area.width - width;
    EXPECT_NEAR(l.lines[0].x, want_x, 0.01f);
    // The y axis points up: the top edge of the area is at 500 and the bottom at 200. The descent
    // is added, not subtracted, because it is already negative.
    const float top = l.lines[0].baseline + regular->ascent(s.size);
    const float bottom = l.lines[0].baseline + regular->descent(s.size);
    if (c.v == VAlign::top) {
      EXPECT_NEAR(top, area.y + area.height, 0.01f);
    }
    if (c.v == VAlign::middle) {
      EXPECT_NEAR((top + bottom) / 2, area.center().y, 0.01f);
    }
    if (c.v == VAlign::bottom) {
      EXPECT_NEAR(bottom, area.y, 0.01f);
    }
  }
}

TEST_F(FontTest, BestFitShrinksTextToTheArea) {
  TextStyle s;
  s.best_fit = true;
  s.min_size = 10;
  s.max_size = 80;
  // Wrapping is off so that a long label has to shrink; otherwise it could break into more lines.
  s.wrap = false;
  const Rect area{0, 0, 300, 100};
  const TextLayout short_fit = regular->layout("Hi", s, area);
  const TextLayout long_fit = regular->layout("A much longer label", s, area);
  // The short text would fit at a larger size still, so the upper limit decides.
  EXPECT_EQ(short_fit.font_size, 80);
  EXPECT_LT(long_fit.font_size, 40);
  EXPECT_LE(long_fit.extent.x, area.width);
  // One size up no longer fits: the result is the largest size that does, not just a small enough
  // one.
  EXPECT_GT(regular->measure("A much longer label", long_fit.font_size + 1).x, area.width);
}

TEST_F(FontTest, CaretStandsBetweenCharacters) {
  TextStyle s;
  const TextLayout l = regular->layout("abc", s, Rect{0, 0, 500, 100});
  const float asc = regular->ascent(s.size), desc = regular->descent(s.size);
  // Starts below zero so that the first caret, at the left edge, passes the same check as the
  // others.
  float last = -1;
  // Three characters have four caret places, the last one after the end, where x equals the
  // measured width.
  for (int i = 0; i <= 3; ++i) {
    const glm::vec3 c = l.caret(i, asc, desc);
    EXPECT_GT(c.x, last);
    last = c.x;
  }
  EXPECT_NEAR(l.caret(3, asc, desc).x, regular->measure("abc", s.size).x, 0.01f);
}

TEST_F(FontTest, GlyphQuadsSampleCoverageAndOutlinesGrowThem) {
  TextStyle s;
  s.size = 48;
  const TextLayout l = regular->layout("O", s, Rect{0, 0, 200, 100});
  std::vector<GlyphQuad> fill, outline;
  regular->glyph_quads(l, 1.0f, 0, fill);
  regular->glyph_quads(l, 1.0f, 4, outline);
  ASSERT_EQ(fill.size(), 1u);
  ASSERT_EQ(outline.size(), 1u);
  const float fill_w = fill[0].corners[1].x - fill[0].corners[0].x;
  const float outline_w = outline[0].corners[1].x - outline[0].corners[0].x;
  // An outline of 4 adds about 4 on each side, 8 in all; asking for more than 6 leaves room for
  // rounding.
  EXPECT_GT(outline_w, fill_w + 6);

  // The ring of the "O" is covered, its hole is not.
  const TexturePtr page = fill[0].texture;
  ASSERT_TRUE(page);
  const auto& uv = fill[0].uvs;
  auto alpha_at = [&](float fx, float fy) {
    // Turns fractions of the quad into a texel: corner 1 lies to the right of corner 0 and corner
    // 3 above it, so 0.5, 0.5 is the middle of the hole.
    const float u = uv[0].x + (uv[1].x - uv[0].x) * fx, v = uv[0].y + (uv[3].y - uv[0].y) * fy;
    return page->get_pixel(int(u * float(page->width())), int(v * float(page->height()))).a;
  };
  EXPECT_LT(alpha_at(0.5f, 0.5f), 0.1f);
  EXPECT_GT(alpha_at(0.5f, 0.97f), 0.5f);  // the top of the ring (the atlas is bottom-up)
  EXPECT_GT(alpha_at(0.03f, 0.5f), 0.5f);
  // A second layout reuses the rasterised glyph.
  const uint64_t version = page->version();
  std::vector<GlyphQuad> again;
  regular->glyph_quads(l, 1.0f, 0, again);
  // An unchanged version means that nothing was written to the page, and equal UVs that the same
  // spot was used.
  EXPECT_EQ(page->version(), version);
  EXPECT_EQ(again[0].uvs, fill[0].uvs);
}

// Glyphs of every size and growth share the atlas pages, and one too big for
// a page gets its own: whatever a font made before, a text draws the same
// quads over the same coverage as in a font that made nothing else.
TEST_F(FontTest, SharedAtlasPagesDrawTheSameGlyphs) {
  // Two separate loads of one file give two fonts with atlases of their own, so what is baked into
  // one cannot help the other.
  const FontPtr busy = Font::load(regular->path()), fresh = Font::load(regular->path());
  ASSERT_TRUE(busy && fresh);
  // 94 printable characters at four sizes and three outlines make 1128 glyphs, enough to spread
  // over several pages before the comparison starts.
  for (int bucket : {12, 28, 56, 112})
    for (int outline : {0, 3, 9})
      for (uint32_t c = '!'; c <= '~'; ++c) busy->prebake(c, {bucket, outline});
  busy->prebake('W', {256, 120});
  EXPECT_GT(busy->atlas_pages().size(), 2u);

  const struct {
    const char* text;
    float size, outline;
  } cases[] = {{"Quick 0189", 40, 0}, {"Quick 0189", 40, 4}, {"W", 256, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + std::string(" at ") + std::to_string(int(c.size)));
    TextStyle s;
    s.size = c.size;
    // Both fonts draw from this one layout, so any difference below comes from their atlases.
    const TextLayout l = regular->layout(c.text, s, Rect{0, 0, 2000, 1000});
    std::vector<GlyphQuad> a, b;
    busy->glyph_quads(l, 1.0f, c.outline, a);
    fresh->glyph_quads(l, 1.0f, c.outline, b);
    // Must stop the test on a mismatch, because the loop indexes b by the size of a.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].corners, b[i].corners);
      // The texels under each quad, byte for byte.
      const auto texels = [](const GlyphQuad& q) {
        const Image& img = q.texture->image();
        // Glyphs may sit at different places in the two atlases, so their texels are compared and
        // not their UVs. UVs times the image size give whole texel edges, rounded so that a tiny
        // float error does not shift the window by one.
        const int x0 = int(std::lround(q.uvs[0].x * float(img.width))), y0 = int(std::lround(q.uvs[0].y * float(img.height)));
        const int x1 = int(std::lround(q.uvs[2].x * float(img.width))), y1 = int(std::lround(q.uvs[2].y * float(img.height)));
        std::vector<uint8_t> alpha;
        for (int y = y0; y < y1; ++y)
          for (int x = x0; x < x1; ++x) alpha.push_back(img.rgba[(size_t(y) * size_t(img.width) + size_t(x)) * 4 + 3]);
        return alpha;
      };
      EXPECT_EQ(texels(a[i]), texels(b[i])) << "glyph " << i;
    }
  }
}

TEST(Utf8, RoundTripsAndReplacesBrokenBytes) {
  const std::string s = "h\xC3\xA9llo \xE2\x9C\x93 \xF0\x9F\x8E\x88";
  const auto cps = utf8_decode(s);
  // Fifteen bytes make nine code points: five in the first word, two spaces, the tick and the
  // balloon.
  ASSERT_EQ(cps.size(), 9u);
  EXPECT_EQ(cps[1], 0xE9u);
  EXPECT_EQ(cps[6], 0x2713u);
  EXPECT_EQ(cps[8], 0x1F388u);
  EXPECT_EQ(utf8_encode(cps), s);
  // A sequence cut off at the end becomes one replacement character, and the text before it is
  // kept.
  EXPECT_EQ(utf8_decode("a\xC3"), (std::vector<uint32_t>{'a', 0xFFFD}));
  // The literal is split because b is a hex digit: written in one piece it would be read as part
  // of the escape.
  EXPECT_EQ(utf8_decode("\xFF"
                        "b"),
            (std::vector<uint32_t>{0xFFFD, 'b'}));
}

TEST(FontLoad, MissingFileLogsAndReturnsNull) {
  // The capture has to exist before the load, or the message would be missed.
  LogCapture log;
  EXPECT_EQ(Font::load("/nonexistent/font.ttf"), nullptr);
  EXPECT_TRUE(log.contains("cannot open"));
}

}  // namespace
}  // namespace engine
