// Writes a contact sheet of the art kit's sprites to a PNG, to look at them,
// and optionally a sheet of the sounds' waveforms (one row each, in the order
// pop, click, thud, squish, crack, whoosh, chime, splash, zap, hum):
//   art_contact_sheet sprites.png [sounds.png]
#include <stb/stb_image_write.h>

#include <cstdio>
#include <string>

#include "art/canvas.h"
#include "art/sounds.h"
#include "art/sprites.h"

namespace {

using namespace art;

// Blends src over the sheet so that its middle pixel lands on (cx, cy). Sprite bodies sit at their
// image centre, so callers give the body's position and need not know the shadow padding. A 220 by
// 200 picture placed at (110, 100) starts at (0, 0).
void place(Image& sheet, const Image& src, int cx, int cy) {
  const int x0 = cx - src.width / 2, y0 = cy - src.height / 2;
  for (int y = 0; y < src.height; ++y)
    for (int x = 0; x < src.width; ++x) sheet.blend(x0 + x, y0 + y, src.get(x, y));
}

// Returns false when the PNG can't be written; main turns that into its exit code. The pixels go
// out as four tightly packed bytes each, so a row's stride is width * 4.
bool save_png(const Image& img, const std::string& path) {
  stbi_flip_vertically_on_write(1);  // our row 0 is the bottom one
  return stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4) != 0;
}

// Each clip as a band of its per-column peaks, on a shared time scale (the
// click is drawn stretched so its 5 ms can be seen).
Image sound_sheet() {
  // The order matters: the loop below treats index 1 as the click and counts on exactly ten clips.
  const engine::ClipPtr clips[] = {pop_sound(),  click_sound(), thud_sound(),   squish_sound(), crack_sound(),
                                   whoosh_sound(), chime_sound(), splash_sound(), zap_sound(),    hum_loop()};
  const int W = 1200, row = 110, H = row * 10 + 20;
  Image img = gradient_image(W, H, backdrop(Backdrop::mint));
  for (int k = 0; k < 10; ++k) {
    const auto& s = clips[k]->samples();
    // Row 0 of an image is its bottom, so subtracting puts the first clip on top: with H = 1120,
    // mid runs from 1055 for k = 0 down to 65 for k = 9.
    const int mid = H - 10 - row * k - row / 2;
    // A clip longer than the span is cut off at the right edge; a shorter one leaves the rest of
    // its band empty.
    const double span = k == 1 ? 0.006 : 1.25;  // seconds across the sheet
    const Tone t = tone(candy(k));
    fill(img, rounded_rect(Vec2(float(W) / 2, float(mid)), Vec2(float(W) / 2 - 8, float(row) / 2 - 6), 14),
         with_alpha(ink::white, 0.6f));
    for (int x = 0; x < W - 40; ++x) {
      // Column x covers samples a up to b. The 1160 columns share the span, so one is about 1.1 ms
      // wide, or about 5 µs for the click.
      const size_t a = size_t(double(x) / (W - 40) * span * sound_rate), b = size_t(double(x + 1) / (W - 40) * span * sound_rate);
      // Both peaks start at zero, so each bar touches the centre line even where the samples all
      // have one sign.
      float lo = 0, hi = 0;
      // On the stretched click, neighbouring columns can fall on the same sample and make a equal
      // b; a + 1 still reads one sample, so no gap appears.
      for (size_t i = a; i < std::max(b, a + 1) && i < s.size(); ++i) lo = std::min(lo, s[i]), hi = std::max(hi, s[i]);
      if (a >= s.size()) break;
      const float half = float(row) * 0.45f;
      fill(img, capsule(Vec2(float(x + 20), float(mid) + lo * half), Vec2(float(x + 20), float(mid) + hi * half), 0.8f),
           t.rim);
    }
    // The 0.9 ceiling.
    for (int x = 20; x < W - 20; x += 6) {
      // Uses the same scale as the bars, where 1.0 is 49.5 px, so the dotted lines lie 44 px
      // either side of the centre.
      img.blend(x, mid + int(0.9f * float(row) * 0.45f), with_alpha(ink::plum, 0.4f));
      img.blend(x, mid - int(0.9f * float(row) * 0.45f), with_alpha(ink::plum, 0.4f));
    }
  }
  return img;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "art_contact_sheet.png";
  const int W = 1080, H = 1700;
  Image sheet = gradient_image(W, H, backdrop(Backdrop::sky));
  const int n = int(Candy::count);
  const int col = W / n;
  auto cx = [&](int i) { return col / 2 + i * col; };
  // y is the centre line of the current row. It starts near the top and each section lowers it, so
  // changing one step moves all the rows after it.
  int y = H - 110;

  // Palette: each tone's highlight, base and rim, and the backdrops.
  for (int i = 0; i < n; ++i) {
    const Tone t = tone(Candy(i));
    const Color shades[] = {t.highlight, t.base, t.rim};
    for (int k = 0; k < 3; ++k)
      fill(sheet, rounded_rect(Vec2(float(cx(i) - 44 + k * 44), float(y + 40)), Vec2(20, 20), 8), shades[k]);
  }
  for (int b = 0; b < int(Backdrop::count); ++b) {
    const Gradient g = backdrop(Backdrop(b));
    // Five slots of 216 px across the sheet: centres at 108, 324, 540 and so on.
    const Vec2 c(float(W) * (0.5f + float(b)) / 5.0f, float(y - 30));
    soft_shadow(sheet, rounded_rect(c, Vec2(80, 26), 14), {{0, -4}, 8, 0.2f, ink::shadow});
    // The gradient's ends are the swatch's own bottom and top edges, so the small swatch shows the
    // whole range of colours.
    fill(sheet, rounded_rect(c, Vec2(80, 26), 14), vertical(c.y - 26, g.bottom, c.y + 26, g.top));
  }
  y -= 150;

  for (int i = 0; i < n; ++i) place(sheet, circle_sprite(120, tone(Candy(i))), cx(i), y);
  y -= 170;
  for (int i = 0; i < n; ++i) {
    const SpriteStyle matte{Finish::matte, true, 0, ink::plum};
    // Odd columns get a star in the default glossy finish, even ones a matte heart.
    place(sheet, i % 2 ? star_sprite(130, 5, 0.5f, tone(Candy(i))) : heart_sprite(124, tone(Candy(i)), matte), cx(i),
          y);
  }
  y -= 170;
  for (int i = 0; i < n; ++i) {
    const Tone t = tone(Candy(i));
    if (i < 2)
      place(sheet, rounded_rect_sprite(120, 120, 30, t), cx(i), y);
    else if (i < 4)
      place(sheet, ring_sprite(124, 34, t), cx(i), y);
    else
      place(sheet, polygon_sprite(124, i == 4 ? 6 : 3, t), cx(i), y);
  }
  y -= 190;
  place(sheet, glossy_button(300, 110, tone(Candy::green)), W / 4, y);
  // The pressed button goes right under its unpressed twin for comparison.
  place(sheet, glossy_button(300, 110, tone(Candy::green), true), W / 4, y - 150);
  place(sheet, glossy_button(300, 110, tone(Candy::pink)), 3 * W / 4, y);
  place(sheet, glossy_button(300, 110, tone(Candy::blue)), 3 * W / 4, y - 150);
  // The lower buttons reach 205 px below the old y, and the card pictures start 219 px below it
  // (395 less half of 352).
  y -= 395;

  // Menu cards with a thumbnail on them.
  for (int k = 0; k < 3; ++k) {
    Image card = card_image(260, 300, 30);
    const Gradient g = backdrop(Backdrop(k + 1));
    Image thumb = gradient_image(220, 200, g);
    place(thumb, circle_sprite(90, tone(Candy(k * 2))), 110, 100);
    Image rounded(220, 200);
    // Copies the thumbnail only inside the rounded rectangle, which trims its square corners
    // before it goes on the card.
    fill(rounded, rounded_rect(Vec2(110, 100), Vec2(110, 100), 20), [&](Vec2 p) {
      return thumb.get(int(p.x), int(p.y));
    });
    // Raised by 30 to make room for the bar: in the 352 px high picture the thumbnail spans 106 to
    // 306 and the bar 50 to 74.
    place(card, rounded, card.width / 2, card.height / 2 + 30);
    fill(card, rounded_rect(Vec2(float(card.width) / 2, 62), Vec2(70, 12), 12), with_alpha(ink::slate, 0.35f));
    place(sheet, card, W / 6 + k * W / 3, y);
  }
  y -= 250;

  // Finishes: glossy plastic, matte silicone, brushed metal, glass.
  {
    const Finish finishes[] = {Finish::glossy, Finish::matte, Finish::metal, Finish::glass, Finish::metal,
                               Finish::glass};
    for (int i = 0; i < 6; ++i) {
      const SpriteStyle st{finishes[i], true, 0, ink::plum};
      // The modulo keeps the shifted index within the palette.
      const Tone t = tone(Candy((i + 3) % n));
      place(sheet, i < 4 ? circle_sprite(110, t, st) : rounded_rect_sprite(110, 110, 26, t, st), cx(i), y);
    }
  }
  y -= 160;

  // Particles, light and shadow pieces.
  place(sheet, soft_shadow_image(220, 70), W / 6, y - 40);
  // Drawn without its own shadow, and after the separate shadow piece, so that piece shows beneath
  // the ball.
  place(sheet, circle_sprite(100, tone(Candy::orange), {Finish::glossy, false, 0, ink::plum}), W / 6, y + 15);
  for (int k = 0; k < 6; ++k) place(sheet, soft_dot_image(28 + 8 * k, tone(Candy(k)).base), W / 3 + 40 + k * 52, y);
  place(sheet, highlight_image(160, 90), 5 * W / 6, y);
  {
    const Image glow = radial_gradient_image(110, tone(Candy::violet).highlight, tone(Candy::violet).base);
    Image round(110, 110);
    // Radius 54 in a 110 px image leaves a pixel of margin round the disc.
    fill(round, circle(Vec2(55, 55), 54), [&](Vec2 p) { return glow.get(int(p.x), int(p.y)); });
    place(sheet, round, 2 * W / 3 + 20, y);
  }

  if (!save_png(sheet, path)) {
    std::fprintf(stderr, "art_contact_sheet: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  if (argc > 2) {
    // The sounds are made only when a second path is given. If this write fails, the sprite sheet
    // is already on disk.
    if (!save_png(sound_sheet(), argv[2])) {
      std::fprintf(stderr, "art_contact_sheet: cannot write %s\n", argv[2]);
      return 1;
    }
    std::printf("%s\n", argv[2]);
  }
  return 0;
}
