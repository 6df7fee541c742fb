/*
 * Composes several frames into one labelled picture, working on pixels in memory without a
 * renderer. compose_contact_sheet paints a gradient and then, cell by cell, a shadow, the frame or
 * a placeholder, and the name. Frames go through scaled_image, names through draw_label, which
 * samples the font's glyph pages with coverage_at. y grows upwards in the sheet, while cells are
 * counted from the top row down.
 */
#include "app/contact_sheet.h"

#include <algorithm>
#include <cmath>

#include "art/palette.h"
#include "engine/ui/font.h"

namespace app {
namespace {

using engine::Color;
using engine::Image;

// The glyph page's coverage at a point of its texture (0..1 both ways), bilinear.
float coverage_at(const Image& page, glm::vec2 uv) {
  // Texel centres lie at half positions, hence the shift by 0.5. On a page 4 wide, uv.x 0.5 gives
  // x = 1.5, an even mix of texels 1 and 2.
  const float x = uv.x * float(page.width) - 0.5f, y = uv.y * float(page.height) - 0.5f;
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - float(x0), fy = y - float(y0);
  // Neighbours outside the page count as transparent, so sampling at the border stays in range.
  auto a = [&](int px, int py) { return page.contains(px, py) ? page.get(px, py).a : 0.0f; };
  return (a(x0, y0) * (1 - fx) + a(x0 + 1, y0) * fx) * (1 - fy) +
         (a(x0, y0 + 1) * (1 - fx) + a(x0 + 1, y0 + 1) * fx) * fy;
}

// Text in the game's font, centred in the area (pixels of the image, y up).
void draw_label(Image& img, const std::string& text, const engine::Rect& area, Color color) {
  const engine::FontPtr font = engine::Font::dejavu(engine::FontStyle::bold);
  if (!font) return;  // logged by the font loader; the sheet goes without names
  engine::TextStyle style;
  style.h_align = engine::HAlign::center;
  style.v_align = engine::VAlign::middle;
  style.wrap = false;
  style.best_fit = true;  // long names shrink to the cell's width
  style.min_size = 12;
  style.max_size = 26;
  for (const engine::GlyphQuad& q : font->quads(text, style, area, 1.0f)) {
    if (!q.texture) continue;
    // Corners 0 and 2 are taken as the lower and upper ends of an upright rectangle, with the
    // matching texture points at the same indices.
    const glm::vec2 p0 = q.corners[0], p1 = q.corners[2];
    const glm::vec2 uv0 = q.uvs[0], uv1 = q.uvs[2];
    // Rounding outwards visits pixels the quad only partly covers; the check on f then drops those
    // whose centre lies outside it.
    for (int y = int(std::floor(p0.y)); y < int(std::ceil(p1.y)); ++y)
      for (int x = int(std::floor(p0.x)); x < int(std::ceil(p1.x)); ++x) {
        const glm::vec2 f = (glm::vec2(float(x) + 0.5f, float(y) + 0.5f) - p0) / (p1 - p0);
        if (f.x < 0 || f.y < 0 || f.x > 1 || f.y > 1) continue;
        // Interpolating between the two texture corners also works when uv1 is smaller than uv0,
        // as on a flipped page.
        const float a = coverage_at(q.texture->image(), uv0 + (uv1 - uv0) * f);
        img.blend(x, y, Color(color.r, color.g, color.b, color.a * a));
      }
  }
}

void fill_rect(Image& img, int x0, int y0, int w, int h, Color c) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) img.blend(x, y, c);
}

}  // namespace

Image scaled_image(const Image& source, int width, int height) {
  Image out(width, height, Color(0, 0, 0, 1));
  // An empty source gives an opaque black image of the wanted size.
  if (source.empty() || width <= 0 || height <= 0) return out;
  const double sx = double(source.width) / width, sy = double(source.height) / height;
  for (int y = 0; y < height; ++y) {
    // Each output row covers the source rows from y0 up to, but not including, y1. Halving 960
    // rows to 480 makes output row 3 average source rows 6 and 7. When enlarging, the range could
    // be empty, so the maximum keeps at least one row: going from 2 rows to 4, output row 1 reads
    // source row 0.
    const int y0 = int(y * sy), y1 = std::max(y0 + 1, int((y + 1) * sy));
    for (int x = 0; x < width; ++x) {
      const int x0 = int(x * sx), x1 = std::max(x0 + 1, int((x + 1) * sx));
      unsigned sum[4] = {0, 0, 0, 0};
      unsigned n = 0;
      for (int v = y0; v < std::min(y1, source.height); ++v)
        for (int u = x0; u < std::min(x1, source.width); ++u, ++n) {
          const uint8_t* p = &source.rgba[(size_t(v) * size_t(source.width) + size_t(u)) * 4];
          for (int k = 0; k < 4; ++k) sum[k] += p[k];
        }
      uint8_t* q = &out.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
      // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 2, where plain
      // division would give 1.
      for (int k = 0; k < 4; ++k) q[k] = n ? uint8_t((sum[k] + n / 2) / n) : uint8_t(0);
      q[3] = 255;  // frames are opaque
    }
  }
  return out;
}

Image compose_contact_sheet(const std::vector<SheetCell>& cells) {
  using L = SheetLayout;
  const int count = int(cells.size());
  // No cells give an empty image rather than a sheet made of gaps.
  if (count == 0) return {};
  const int width = L::width(count), height = L::height(count);
  Image sheet(width, height);
  // A soft sky from top to bottom, as the game's backgrounds.
  const art::Gradient sky = art::backdrop(art::Backdrop::sky);
  for (int y = 0; y < height; ++y) {
    const Color c = art::mix(sky.bottom, sky.top, float(y) / float(std::max(1, height - 1)));
    for (int x = 0; x < width; ++x) sheet.set(x, y, c);
  }
  for (int i = 0; i < count; ++i) {
    const int column = i % L::columns, row = i / L::columns;
    const int x = L::gap + column * (L::frame_width + L::gap);
    // For a single cell the sheet is 548 high, so top is 536 and frame_y is 56. The label band
    // fills 12 to 56, leaving the 12 pixel gap below it.
    const int top = height - L::gap - row * (L::frame_height + L::label_height + L::gap);  // rows run top down
    const int frame_y = top - L::frame_height;
    // A shadow a little down and right, then the frame.
    fill_rect(sheet, x + 3, frame_y - 4, L::frame_width, L::frame_height, art::with_alpha(art::ink::shadow, 0.25f));
    if (cells[size_t(i)].frame.empty()) {
      fill_rect(sheet, x, frame_y, L::frame_width, L::frame_height, art::ink::silver);
      draw_label(sheet, "no picture", {float(x), float(frame_y), float(L::frame_width), float(L::frame_height)},
                 art::ink::slate);
    } else {
      const Image small = scaled_image(cells[size_t(i)].frame, L::frame_width, L::frame_height);
      for (int v = 0; v < small.height; ++v)
        for (int u = 0; u < small.width; ++u) {
          const size_t from = (size_t(v) * size_t(small.width) + size_t(u)) * 4;
          const size_t to = (size_t(frame_y + v) * size_t(width) + size_t(x + u)) * 4;
          // A plain copy is enough, as scaled_image makes the frame opaque and exactly the size of
          // the cell.
          std::copy_n(&small.rgba[from], 4, &sheet.rgba[to]);
        }
    }
    draw_label(sheet, cells[size_t(i)].label,
               {float(x), float(frame_y - L::label_height), float(L::frame_width), float(L::label_height)},
               art::ink::plum);
  }
  return sheet;
}

}  // namespace app
