/*
 * Turns UTF-8 text into textured quads. Layout decodes the text, breaks it into lines and places a
 * pen for each code point; glyph_quads then picks a raster size and asks glyph for atlas entries,
 * and glyph rasterises what is missing and has insert copy it into a page found by place. The
 * glyph map and the pages belong to one font and grow as new looks are drawn. Pixels are written
 * to the page images first and applied together by apply_pending, so code that inserts glyphs must
 * end with that call.
 */
#include "engine/ui/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>
#include <limits>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {

struct Font::Info {
  stbtt_fontinfo font{};
  // Mutable because const calls such as advance and kerning fill it. There is no lock, so those
  // calls must not run on two threads at once for one font.
  mutable std::unordered_map<uint32_t, int> glyph_index;
  int index_of(uint32_t cp) const {
    auto it = glyph_index.find(cp);
    if (it != glyph_index.end()) return it->second;
    const int g = stbtt_FindGlyphIndex(&font, int(cp));
    // A missing character is cached as well, with stb's index 0, and so is searched for once.
    glyph_index.emplace(cp, g);
    return g;
  }
};

namespace {

// Texels left free on every side of a glyph, so that filtering at its edge does not pick up a
// neighbour: a 12 by 10 bitmap takes a 14 by 12 cell.
constexpr int atlas_padding = 1;
// Pages are small enough to be made within a frame's spare time; a glyph
// larger than one gets a page of its own.
constexpr int atlas_side = 512;

// A page of white with nothing covered (alpha 0).
TexturePtr blank_atlas_page(int side) {
  Image img;
  img.width = img.height = side;
  img.rgba.resize(size_t(side) * size_t(side) * 4);
  // The alpha bytes keep the zero that resize gave them. White under them keeps filtered glyph
  // edges from darkening.
  for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
  return Texture::make(std::move(img), "font atlas");
}

std::string& font_directory() {
  static std::string dir = "/usr/share/fonts/truetype/dejavu";
  return dir;
}

// Squared distances along one line to the nearest zero of f (f holds 0 or a
// large value), by the lower envelope of parabolas: linear in the length.
void distance_1d(const float* f, int n, float* d, int* v, float* z) {
  // Where the parabolas rooted at q and p cross. With f zero at both, q = 4 and p = 0 give 16 / 8
  // = 2, the midpoint. q must differ from p.
  const auto cut = [f](int q, int p) {
    return ((f[q] + float(q * q)) - (f[p] + float(p * p))) / float(2 * q - 2 * p);
  };
  // v[0..k] are the roots of the parabolas on the envelope, and v[k] is the lowest one between
  // z[k] and z[k + 1]. That closing bound is why z needs n + 1 entries.
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<float>::infinity();
  z[1] = std::numeric_limits<float>::infinity();
  for (int q = 1; q < n; ++q) {
    float sq = cut(q, v[k]);
    while (sq <= z[k]) sq = cut(q, v[--k]);  // z[0] is -inf: stops at k = 0
    ++k;
    v[k] = q;
    z[k] = sq;
    z[k + 1] = std::numeric_limits<float>::infinity();
  }
  // The second pass reads the envelope from left to right; k only moves forward, which keeps the
  // pass linear.
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < float(q)) ++k;
    const float dq = float(q - v[k]);
    d[q] = dq * dq + f[v[k]];
  }
}

// Grows a glyph's coverage by `outline` pixels with a soft band, from the
// exact Euclidean distance to the nearest covered pixel (two linear passes).
void grow_coverage(std::vector<unsigned char>& coverage, int w, int h, float outline, float soft) {
  // More than any squared distance inside the bitmap, yet finite: with infinity, cut would
  // subtract infinity from infinity and give NaN.
  const float far = float(w * w + h * h);
  std::vector<float> dist(coverage.size());
  // Pixels at least half covered count as inside the glyph, at distance 0.
  for (size_t i = 0; i < coverage.size(); ++i) dist[i] = coverage[i] >= 128 ? 0.0f : far;
  const int longest = std::max(w, h);
  const auto n = static_cast<size_t>(longest);
  std::vector<float> f(n), d(n), z(n + 1);
  std::vector<int> v(n);
  for (int y = 0; y < h; ++y) {
    float* row = &dist[size_t(y) * size_t(w)];
    // A row with nothing covered stays far (the padding rows): nearer rows win the column pass.
    if (std::find(row, row + w, 0.0f) == row + w) continue;
    distance_1d(row, w, d.data(), v.data(), z.data());
    std::copy(d.begin(), d.begin() + w, row);
  }
  // The column pass starts from the squared row distances, so its result is dx * dx + dy * dy for
  // the nearest covered pixel of the whole bitmap.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[size_t(y)] = dist[size_t(y) * size_t(w) + size_t(x)];
    distance_1d(f.data(), h, d.data(), v.data(), z.data());
    for (int y = 0; y < h; ++y) dist[size_t(y) * size_t(w) + size_t(x)] = d[size_t(y)];
  }
  // Beyond the soft band nothing is added.
  const float reach = outline + soft * 0.5f + 0.5f, reach_sq = reach * reach;
  // With outline 2 and soft 1, reach is 3. A pixel 2 away has outside 1.5 and becomes opaque; one
  // at the square root of 8 has outside 2.33 and gets 0.17, stored as 44.
  for (size_t i = 0; i < coverage.size(); ++i) {
    if (dist[i] >= reach_sq) continue;
    // The edge lies about half a pixel before the nearest covered pixel's centre.
    const float outside = std::max(0.0f, std::sqrt(dist[i]) - 0.5f);
    const float a = std::clamp((outline + soft * 0.5f - outside) / soft, 0.0f, 1.0f);
    // Taking the larger value keeps the glyph's own antialiased edge where it is already stronger.
    coverage[i] = std::max(coverage[i], uint8_t(a * 255.0f + 0.5f));
  }
}

// These are also the places where a line may break; a no-break space is not among them, so it
// holds its words together.
bool is_space(uint32_t cp) {
  return cp == ' ' || cp == '\t';
}

}  // namespace

// ---------------------------------------------------------------- loading

Font::Font(std::string path, std::vector<unsigned char> data)
    : path_(std::move(path)), data_(std::move(data)), info_(std::make_unique<Info>()) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::warning("font", "cannot open " + path);
    return nullptr;
  }
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The bytes must be in the Font before stbtt_InitFont runs, because stbtt_fontinfo keeps a
  // pointer into them. data_ must not change after that. The constructor is private, so
  // make_shared cannot be used.
  std::shared_ptr<Font> f(new Font(path, std::move(data)));
  const int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
  if (f->data_.empty() || offset < 0 || !stbtt_InitFont(&f->info_->font, f->data_.data(), offset)) {
    Log::warning("font", "not a TrueType font: " + path);
    return nullptr;
  }
  stbtt_GetFontVMetrics(&f->info_->font, &f->ascent_, &f->descent_, &f->line_gap_);
  // Em size in font units: the scale that maps one em to one unit.
  const float em = stbtt_ScaleForMappingEmToPixels(&f->info_->font, 1.0f);
  // Rounding undoes the float error of the reciprocal: a scale of 1/2048 gives back 2048.
  f->units_per_em_ = em > 0 ? int(std::lround(1.0f / em)) : 2048;
  return f;
}

namespace {

// The faces of the current font directory, by style: every text asks each
// frame, so the answer must not cost a path built and looked up.
struct DejavuFaces {
  std::array<std::shared_ptr<Font>, 2> face;
  // Kept apart from face because a null face can be a known answer, namely that loading failed.
  std::array<bool, 2> known{};
};

DejavuFaces& dejavu_faces() {
  static DejavuFaces faces;
  return faces;
}

}  // namespace

void Font::set_font_directory(std::string dir) {
  font_directory() = std::move(dir);
  // Forgets the two quick answers so that the next dejavu call uses the new folder. Fonts loaded
  // earlier stay in the cache there.
  dejavu_faces() = {};
}

// Answers from the slot for the style when it is known, and otherwise goes through the cache keyed
// by full path. Any style other than bold takes the regular slot.
std::shared_ptr<Font> Font::dejavu(FontStyle style) {
  const size_t slot = style == FontStyle::bold ? 1 : 0;
  DejavuFaces& faces = dejavu_faces();
  if (faces.known[slot]) return faces.face[slot];
  // Outlives a change of folder: going back to an earlier one returns the same Font with its
  // atlas. The entries are held until the program ends.
  static std::map<std::string, std::shared_ptr<Font>> cache;
  const std::string file = style == FontStyle::bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  const std::string path = font_directory() + "/" + file;
  auto it = cache.find(path);
  if (it == cache.end())
    it = cache.emplace(path, load(path)).first;  // a failure is remembered too, so it is reported once
  faces.face[slot] = it->second;
  faces.known[slot] = true;
  return it->second;
}

// ---------------------------------------------------------------- metrics

float Font::em_scale(float size) const {
  // Layout units per font unit: size 32 with 2048 units per em gives 1/64, so an advance of 1024
  // units becomes 16.
  return size / float(units_per_em_);
}

float Font::advance(uint32_t codepoint, float size) const {
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&info_->font, info_->index_of(codepoint), &adv, &lsb);
  return float(adv) * em_scale(size);
}

float Font::kerning(uint32_t a, uint32_t b, float size) const {
  return float(stbtt_GetGlyphKernAdvance(&info_->font, info_->index_of(a), info_->index_of(b))) * em_scale(size);
}

bool Font::has_glyph(uint32_t codepoint) const {
  // Index 0 is the font's missing-glyph shape.
  return info_->index_of(codepoint) != 0;
}

// ---------------------------------------------------------------- layout

namespace {

// Breaks text at one size. It only refers to the font and the code points, so both must outlive
// it.
struct LineBreaker {
  const Font& font;
  const std::vector<uint32_t>& cps;
  float size;

  // Width of [a, b) without its trailing spaces.
  float width(int a, int b) const {
    while (b > a && is_space(cps[size_t(b - 1)])) --b;
    float w = 0;
    for (int i = a; i < b; ++i) {
      // Kerning starts with the second character, since the pair across a line start is not drawn
      // side by side.
      if (i > a) w += font.kerning(cps[size_t(i - 1)], cps[size_t(i)], size);
      w += font.advance(cps[size_t(i)], size);
    }
    return w;
  }

  // Gives at least one line even for empty text, which block_height relies on, and a final '\n'
  // adds an empty last line. With advances of 10 and max_width 45, "ab cde" overflows at d: the
  // lines become "ab", 20 wide, and "cde", 30 wide.
  void split(float max_width, std::vector<TextLine>& lines) const {
    lines.clear();
    const int n = int(cps.size());
    auto finish = [&](int a, int b) { lines.push_back({a, b, width(a, b), 0, 0}); };
    int start = 0, last_space = -1;
    float pen = 0;
    for (int i = 0; i < n; ++i) {
      const uint32_t c = cps[size_t(i)];
      if (c == '\n') {
        finish(start, i);
        start = i + 1, last_space = -1, pen = 0;
        continue;
      }
      float adv = font.advance(c, size);
      if (i > start) adv += font.kerning(cps[size_t(i - 1)], c, size);
      // A space never forces a break, so it may hang past the edge. Asking for i > start leaves at
      // least one character on each broken line, so a width narrower than one glyph still makes
      // progress.
      if (pen + adv > max_width && !is_space(c) && i > start) {
        if (last_space >= start) {
          finish(start, last_space);
          // The space broken at belongs to neither line's range.
          start = last_space + 1;
        } else {
          finish(start, i);  // one word wider than the line: break inside it
          start = i;
        }
        last_space = -1;
        // The characters from start to i have moved to the new line, so the pen is measured again
        // there, with the kerning before c included.
        pen = width(start, i) + (i > start ? font.kerning(cps[size_t(i - 1)], c, size) : 0);
        // width() drops trailing spaces; count them back for the pen.
        for (int k = i - 1; k >= start && is_space(cps[size_t(k)]); --k) pen += font.advance(cps[size_t(k)], size);
        // Without kerning this time, because the pen already holds it.
        adv = font.advance(c, size);
      }
      pen += adv;
      if (is_space(c)) last_space = i;
    }
    finish(start, n);
  }
};

}  // namespace

glm::vec3 TextLayout::caret(int index, float ascent, float descent) const {
  if (lines.empty()) return {0, 0, ascent - descent};
  index = std::clamp(index, 0, char_count);
  // Used when no line covers the index, as can happen after clip_lines has dropped some.
  const TextLine* line = &lines.back();
  // Both ends count, so an index shared by two lines, as after a break inside a word, puts the
  // caret at the end of the upper one.
  for (const TextLine& l : lines)
    if (index >= l.first && index <= l.last) {
      line = &l;
      break;
    }
  float x = line->x;
  for (const PlacedGlyph& g : glyphs) {
    if (g.line != int(line - lines.data())) continue;
    // Follows the glyphs before the index, so that a caret after the last one stands at its right
    // edge.
    if (g.index < index) x = g.pen.x + g.advance;
    if (g.index == index) {
      x = g.pen.x;
      break;
    }
  }
  // The y given is the caret's lower end: descent is below zero, so it lies under the baseline.
  return {x, line->baseline + descent, ascent - descent};
}

TextLayout Font::layout(std::string_view utf8, const TextStyle& style, const Rect& area) const {
  TextLayout out;
  layout(utf8, style, area, out);
  return out;
}

void Font::layout(std::string_view utf8, const TextStyle& style, const Rect& area, TextLayout& out) const {
  // The decoded text, kept per thread: a label whose text changes each frame lays out without allocating.
  thread_local std::vector<uint32_t> decoded;
  // The next layout on this thread, by any font, overwrites this buffer. The result keeps code
  // points by value, so nothing points into it afterwards.
  std::vector<uint32_t>& cps = decoded;
  utf8_decode(utf8, cps);
  const bool wraps = style.wrap && area.width > 0;
  const float max_width = wraps ? area.width : std::numeric_limits<float>::infinity();

  // Line steps between baselines plus one ascent-to-descent span. Three lines with a step of 40,
  // ascent 30 and descent -8 take 80 + 38 = 118.
  auto block_height = [&](size_t lines, float size) {
    return float(lines - 1) * line_height(size) * style.line_spacing + ascent(size) - descent(size);
  };

  float size = style.size;
  if (style.best_fit) {
    // Largest whole size that fits the area; the smallest allowed when none does.
    int lo = int(std::ceil(style.min_size)), hi = int(std::floor(style.max_size));
    // A binary search that counts on larger text not fitting where smaller text fails. For 10 to
    // 40 it tries 25 first, then 33 if that fits or 17 if not. style.size plays no part here.
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const LineBreaker lb{*this, cps, float(mid)};
      std::vector<TextLine>& lines = out.lines;  // room for the trial, set again below
      lb.split(max_width, lines);
      float widest = 0;
      for (const auto& l : lines) widest = std::max(widest, l.width);
      // The small margin absorbs float rounding. When wrapping, height alone decides.
      const bool fits =
          block_height(lines.size(), float(mid)) <= area.height + 0.01f && (wraps || widest <= area.width + 0.01f);
      if (fits) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = float(best);
  }

  out.glyphs.clear();
  out.font_size = size;
  out.char_count = int(cps.size());
  const LineBreaker lb{*this, cps, size};
  lb.split(max_width, out.lines);

  const float asc = ascent(size), desc = descent(size);
  const float lh = line_height(size) * style.line_spacing;
  const float height = block_height(out.lines.size(), size);
  // y points up, so the block hangs down from top. In an area from 0 to 100, a block 40 high set
  // in the middle has its top at 50 + 20 = 70.
  float top = area.y + area.height;
  if (style.v_align == VAlign::middle) top = area.y + area.height * 0.5f + height * 0.5f;
  if (style.v_align == VAlign::bottom) top = area.y + height;

  float widest = 0;
  for (size_t k = 0; k < out.lines.size(); ++k) {
    TextLine& l = out.lines[k];
    l.baseline = top - asc - float(k) * lh;
    l.x = area.x;
    if (style.h_align == HAlign::center) l.x = area.x + (area.width - l.width) * 0.5f;
    if (style.h_align == HAlign::right) l.x = area.x + area.width - l.width;
    widest = std::max(widest, l.width);
  }
  // Runs after alignment and after widest and height are taken, so the remaining lines stay where
  // they were and extent still counts the dropped ones.
  if (style.clip_lines) {
    const float bottom = area.y - 0.5f, ceiling = area.y + area.height + 0.5f;
    std::erase_if(out.lines,
                  [&](const TextLine& l) { return l.baseline + desc < bottom || l.baseline + asc > ceiling; });
  }
  // Glyphs are placed after clipping because their line number must index the final out.lines;
  // caret compares the two. Spaces inside a line are placed too, for the caret, and skipped when
  // quads are made.
  for (size_t k = 0; k < out.lines.size(); ++k) {
    const TextLine& l = out.lines[k];
    float pen = l.x;
    for (int i = l.first; i < l.last; ++i) {
      const uint32_t c = cps[size_t(i)];
      if (i > l.first) pen += kerning(cps[size_t(i - 1)], c, size);
      const float adv = advance(c, size);
      out.glyphs.push_back({c, i, int(k), {pen, l.baseline}, adv});
      pen += adv;
    }
  }
  out.extent = cps.empty() ? glm::vec2(0.0f) : glm::vec2(widest, height);
}

glm::vec2 Font::measure(std::string_view utf8, float size, float max_width, float line_spacing) const {
  TextStyle s;
  s.size = size;
  s.wrap = max_width > 0;
  s.line_spacing = line_spacing;
  // Layout does not clip here, so an area of height 0 does no harm to the extent.
  return layout(utf8, s, Rect{0, 0, std::max(0.0f, max_width), 0}).extent;
}

// ---------------------------------------------------------------- atlas

int font_size_bucket(float pixels) {
  // Few fixed sizes let nearby text sizes share glyphs. Rounding up means glyphs are shrunk when
  // drawn: 17 pixels uses 20. Above 256 they are enlarged instead.
  static constexpr std::array<int, 20> buckets{8,  10, 12, 14, 16, 20,  24,  28,  32,  40,
                                               48, 56, 64, 80, 96, 112, 128, 160, 192, 256};
  for (int b : buckets)
    if (float(b) >= pixels) return b;
  return buckets.back();
}

// Finds a padded cell and reserves it; x and y are the glyph's corner inside the padding. The page
// pointer goes stale when pages_ next grows, so it must be used at once.
bool Font::place(int w, int h, Page*& page, int& x, int& y) {
  const int need_w = w + atlas_padding * 2, need_h = h + atlas_padding * 2;
  if (need_w > atlas_side || need_h > atlas_side) {
    const int side = int(std::bit_ceil(unsigned(std::max(need_w, need_h))));
    // A cell of 600 gets a side of 1024. free_y starts at side, so no shelf can be added, and the
    // single shelf is too tall to match a glyph of ordinary size.
    pages_.push_back({blank_atlas_page(side), {{0, side, need_w}}, side, false});
    page = &pages_.back();
    x = y = atlas_padding;
    return true;
  }
  // The first round tries the existing pages. The second adds an empty page, the spare one if
  // there is one, where any cell of up to atlas_side fits.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt == 1) pages_.push_back({spare_page_ ? std::exchange(spare_page_, nullptr) : blank_atlas_page(atlas_side), {}, 0, false});
    for (Page& p : pages_) {
      const int side = p.texture->width();
      // The lowest shelf with room that wastes little of its height, else a new one.
      Shelf* best = nullptr;
      // A shelf may be about a third taller than the cell: for need_h 20, heights from 20 to 28
      // are accepted.
      for (Shelf& s : p.shelves)
        if (s.h >= need_h && s.h * 3 <= need_h * 4 + 6 && s.x + need_w <= side && (!best || s.h < best->h))
          best = &s;
      if (!best && p.free_y + need_h <= side) {
        // A little taller than the glyph, for the taller letters of its size.
        const int shelf_h = std::min(need_h + need_h / 8, side - p.free_y);
        // For need_h 20 the shelf is 22 high, or less when the page has less left.
        p.shelves.push_back({p.free_y, shelf_h, 0});
        p.free_y += shelf_h;
        // Taken after push_back, which may move the shelves.
        best = &p.shelves.back();
      }
      if (!best) continue;
      x = best->x + atlas_padding;
      y = best->y + atlas_padding;
      best->x += need_w;
      page = &p;
      return true;
    }
  }
  return false;
}

GlyphBitmap Font::rasterize(uint32_t codepoint, GlyphLook look) const {
  GlyphBitmap out;
  // Not through the index cache: this may run on another thread.
  const int index = stbtt_FindGlyphIndex(&info_->font, int(codepoint));
  const float scale = stbtt_ScaleForMappingEmToPixels(&info_->font, float(look.bucket));
  int x0, y0, x1, y1;
  // The box is relative to the pen with y pointing down, so y0 is negative for a glyph that rises
  // above the baseline.
  stbtt_GetGlyphBitmapBox(&info_->font, index, scale, scale, &x0, &y0, &x1, &y1);
  // A glyph with no shape gives an empty bitmap, which insert records without a page.
  if (x1 <= x0 || y1 <= y0) return out;
  if (look.outline_px <= 0) {
    out.w = x1 - x0, out.h = y1 - y0, out.xoff = x0, out.yoff = y0;
    out.coverage.resize(size_t(out.w) * size_t(out.h));
    stbtt_MakeGlyphBitmap(&info_->font, out.coverage.data(), out.w, out.h, out.w, scale, scale, index);
    return out;
  }
  // Grown glyphs: the plain bitmap in a padded box, then opaque up to
  // `outline` pixels outside the edge and fading over a soft band.
  const float soft = std::max(1.0f, float(look.outline_px) * 0.5f);
  // Room for the outline, the soft band and one more pixel. An outline of 4 gives soft 2 and pad
  // 7, while coverage ends 5.5 pixels out, so the growth is not cut off.
  const int pad = look.outline_px + int(std::ceil(soft)) + 1;
  out.w = x1 - x0 + 2 * pad, out.h = y1 - y0 + 2 * pad, out.xoff = x0 - pad, out.yoff = y0 - pad;
  out.coverage.assign(size_t(out.w) * size_t(out.h), 0);
  // Starts pad rows down and pad columns in, with the full padded width as the stride.
  stbtt_MakeGlyphBitmap(&info_->font, &out.coverage[size_t(pad) * size_t(out.w) + size_t(pad)], x1 - x0, y1 - y0,
                        out.w, scale, scale, index);
  grow_coverage(out.coverage, out.w, out.h, float(look.outline_px), soft);
  return out;
}

bool Font::insert(uint32_t codepoint, GlyphLook look, const GlyphBitmap& bitmap) {
  const GlyphKey key{codepoint, look.bucket, look.outline_px};
  // A bitmap made ahead may arrive after the glyph was made by drawing; the first entry stays and
  // quads keep their place in the atlas.
  if (glyphs_.contains(key)) return false;
  Glyph g;
  const int w = bitmap.w, h = bitmap.h;
  if (w > 0 && h > 0) {
    Page* page = nullptr;
    int px = 0, py = 0;
    if (place(w, h, page, px, py)) {
      Image& img = page->texture->pixels();
      for (int r = 0; r < h; ++r) {
        const int ay = py + (h - 1 - r);  // bitmaps run top-down, the atlas bottom-up
        uint8_t* row = &img.rgba[(size_t(ay) * size_t(img.width) + size_t(px)) * 4];
        for (int c = 0; c < w; ++c) row[size_t(c) * 4 + 3] = bitmap.coverage[size_t(r) * size_t(w) + size_t(c)];
      }
      page->texture->touch(px, py, w, h);
      page->pending = true;
      const float side = float(img.width);
      g.page = page->texture;
      g.uv = {float(px) / side, float(py) / side, float(w) / side, float(h) / side};
      // yoff is the top edge measured downward, so yoff + h is the bottom edge, and the minus sign
      // turns it upward: yoff -20 with h 25 gives -5, which is 5 below the baseline.
      g.offset = {float(bitmap.xoff), float(-(bitmap.yoff + h))};
      g.size = {float(w), float(h)};
    } else {
      Log::warning("font", "glyph " + std::to_string(codepoint) + " does not fit an atlas page");
    }
  }
  // Stored even when empty or not placed, so that it is not rasterised again and the lookup at the
  // end of glyph finds it.
  glyphs_.emplace(key, std::move(g));
  return true;
}

// The returned pointer stays valid while more glyphs are added, since std::map does not move its
// nodes.
const Font::Glyph* Font::glyph(uint32_t codepoint, int bucket, int outline) {
  const GlyphKey key{codepoint, bucket, outline};
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  const GlyphLook look{bucket, outline};
  insert(codepoint, look, rasterize(codepoint, look));
  return &glyphs_.find(key)->second;
}

void Font::apply_pending() {
  for (Page& p : pages_)
    if (p.pending) {
      p.texture->apply();
      p.pending = false;
    }
}

TexturePtr Font::make_spare_page() {
  return blank_atlas_page(atlas_side);
}

void Font::give_spare_page(TexturePtr page) {
  // A page is let go when a spare is already held or its side differs, because place counts on a
  // new page having room for any ordinary cell.
  if (!spare_page_ && page && page->width() == atlas_side) spare_page_ = std::move(page);
}

GlyphLook glyph_look(float font_size, float pixel_scale, float outline) {
  GlyphLook look;
  look.bucket = font_size_bucket(font_size * std::max(pixel_scale, 1e-4f));
  // Size 20 at scale 1.5 is 30 pixels, so bucket 32 and k = 0.625. An outline of 2 becomes 3.2 and
  // rounds to 3; a thin one still gets 1 pixel, since 0 would mean the plain glyph.
  const float k = font_size / float(look.bucket);  // layout units per bucket pixel
  look.outline_px = outline > 0 ? std::max(1, int(std::lround(outline / k))) : 0;
  return look;
}

bool Font::prebake(uint32_t codepoint, GlyphLook look) {
  if (!needs_glyph(codepoint) || is_baked(codepoint, look)) return false;
  glyph(codepoint, look.bucket, look.outline_px);
  apply_pending();
  return true;
}

bool Font::prebake(uint32_t codepoint, GlyphLook look, const GlyphBitmap& bitmap) {
  // insert's false means the glyph was there already, so no page changed and nothing needs
  // applying.
  if (!needs_glyph(codepoint) || !insert(codepoint, look, bitmap)) return false;
  apply_pending();
  return true;
}

bool Font::needs_glyph(uint32_t codepoint) {
  return !is_space(codepoint) && codepoint != '\n';
}

bool Font::is_baked(uint32_t codepoint, GlyphLook look) const {
  return glyphs_.contains(GlyphKey{codepoint, look.bucket, look.outline_px});
}

// Adds to out without clearing it, so quads of several texts can be gathered in one vector.
void Font::glyph_quads(const TextLayout& layout, float pixel_scale, float outline, std::vector<GlyphQuad>& out) {
  if (layout.glyphs.empty() || layout.font_size <= 0) return;
  const GlyphLook look = glyph_look(layout.font_size, pixel_scale, outline);
  const float k = layout.font_size / float(look.bucket);  // layout units per bucket pixel
  for (const PlacedGlyph& pg : layout.glyphs) {
    if (is_space(pg.codepoint)) continue;
    const Glyph* g = glyph(pg.codepoint, look.bucket, look.outline_px);
    // Glyphs with no shape, or with no place in the atlas, have no page and draw nothing.
    if (!g || !g->page) continue;
    const glm::vec2 p0 = pg.pen + g->offset * k;
    const glm::vec2 p1 = p0 + g->size * k;
    GlyphQuad q;
    q.corners = {glm::vec2{p0.x, p0.y}, {p1.x, p0.y}, {p1.x, p1.y}, {p0.x, p1.y}};
    const Rect& uv = g->uv;
    q.uvs = {
        glm::vec2{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
    q.texture = g->page;
    out.push_back(std::move(q));
  }
  // Once after the loop, so a page that took many new glyphs is applied a single time.
  apply_pending();
}

std::vector<GlyphQuad> Font::quads(std::string_view utf8, const TextStyle& style, const Rect& area, float pixel_scale,
                                   float outline) {
  std::vector<GlyphQuad> out;
  glyph_quads(layout(utf8, style, area), pixel_scale, outline, out);
  return out;
}

std::vector<TexturePtr> Font::atlas_pages() const {
  std::vector<TexturePtr> out;
  for (const Page& p : pages_) out.push_back(p.texture);
  return out;
}

// ---------------------------------------------------------------- UTF-8

std::vector<uint32_t> utf8_decode(std::string_view s) {
  std::vector<uint32_t> out;
  utf8_decode(s, out);
  return out;
}

void utf8_decode(std::string_view s, std::vector<uint32_t>& out) {
  out.clear();
  // A code point takes at least one byte, so this is enough room for the whole text.
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b0 = uint8_t(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (b0 < 0x80) {
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      cp = b0 & 0x1Fu, extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
      cp = b0 & 0x0Fu, extra = 2;
    } else if ((b0 & 0xF8) == 0xF0) {
      cp = b0 & 0x07u, extra = 3;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + size_t(k) >= s.size() || (uint8_t(s[i + size_t(k)]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each further byte adds six bits: E2 82 AC goes 2, 0x82, 0x20AC.
      cp = (cp << 6) | (uint8_t(s[i + size_t(k)]) & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips the lead byte alone, so a character that follows a cut sequence is not lost: E2 82
      // 41 reads as two U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
}

void utf8_append(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    // The lead byte carries the top bits and the next one the low six: U+00E9 becomes C3 A9.
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

std::string utf8_encode(const std::vector<uint32_t>& cps) {
  std::string out;
  for (uint32_t cp : cps) utf8_append(out, cp);
  return out;
}

}  // namespace engine
