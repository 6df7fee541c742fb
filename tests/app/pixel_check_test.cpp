// What the program draws without a display: a small scene whose every piece
// is known, rendered to a PNG by the real binary and checked pixel by pixel,
// and the engine gallery, checked for having drawn all over.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/test_scenes.h"
#include "tests/app/run_app.h"

namespace app::testing {
namespace {

namespace L = pixel_check_layout;

struct Rgb {
  int r = 0, g = 0, b = 0;
  [[nodiscard]] float luminance() const { return (0.2126f * float(r) + 0.7152f * float(g) + 0.0722f * float(b)) / 255; }
  [[nodiscard]] int distance(const Rgb& o) const {
    return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)});
  }
  friend std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
  }
};

Rgb rgb(unsigned hex) {
  return {int(hex >> 16 & 0xFF), int(hex >> 8 & 0xFF), int(hex & 0xFF)};
}

// A screenshot read back, addressed in the 1080x1920 reference screen
// (origin bottom left) whatever size the picture was written at.
class Screenshot {
 public:
  explicit Screenshot(const std::string& path) {
    pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels_, 3));
  }
  [[nodiscard]] bool loaded() const { return pixels_ != nullptr; }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

  [[nodiscard]] Rgb at(float x, float y) const {
    const int px = std::clamp(int(x / 1080.0f * float(width_)), 0, width_ - 1);
    const int py = std::clamp(int((1920.0f - y) / 1920.0f * float(height_)), 0, height_ - 1);
    const unsigned char* p = pixels_.get() + (size_t(py) * size_t(width_) + size_t(px)) * 3;
    return {p[0], p[1], p[2]};
  }
  // The picture's pixels inside a reference-screen box, as a count of those that pass.
  template <class Pred>
  [[nodiscard]] int count(float x0, float y0, float x1, float y1, Pred pred) const {
    int n = 0;
    for (float y = y0; y < y1; y += 1920.0f / float(height_))
      for (float x = x0; x < x1; x += 1080.0f / float(width_)) n += pred(at(x, y)) ? 1 : 0;
    return n;
  }

 private:
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> pixels_;
  int width_ = 0, height_ = 0, channels_ = 0;
};

class Drawn : public ::testing::Test {
 protected:
  // Runs the scene headless for `frames` frames and reads its last frame.
  Screenshot render(const std::string& scene, int frames) {
    const std::string png = tmp_.file(scene + ".png");
    const AppResult r =
        run_app({"--headless", "--scene", scene, "--frames", std::to_string(frames), "--screenshot", png},
                AppEnv{tmp_.path() / "data", true, true});
    EXPECT_EQ(r.status, 0) << r.err;
    return Screenshot(png);
  }

 private:
  TempDir tmp_;
};

TEST_F(Drawn, ThePixelCheckSceneLooksExactlyAsBuilt) {
  const Screenshot shot = render("PixelCheck", 60);
  ASSERT_TRUE(shot.loaded());
  EXPECT_EQ(shot.width(), 540);  // the headless frame: half the reference screen
  EXPECT_EQ(shot.height(), 960);
  const Rgb bg = rgb(L::background);
  auto is_bg = [&](const Rgb& c) { return c.distance(bg) <= 3; };
  EXPECT_TRUE(is_bg(shot.at(40, 1880))) << shot.at(40, 1880);
  EXPECT_TRUE(is_bg(shot.at(1040, 40))) << shot.at(1040, 40);

  // The red square: red across its middle, background just beyond each edge.
  const float half = L::sprite_size / 2;
  for (auto [dx, dy] : {std::pair{0.0f, 0.0f}, {-0.8f, -0.8f}, {0.8f, 0.8f}, {-0.8f, 0.8f}, {0.8f, -0.8f}}) {
    const Rgb c = shot.at(L::sprite_x + dx * half, L::sprite_y + dy * half);
    EXPECT_LE(c.distance(rgb(0xFF0000)), 3) << c << " at " << dx << ", " << dy;
  }
  for (auto [dx, dy] : {std::pair{-1.2f, 0.0f}, {1.2f, 0.0f}, {0.0f, -1.2f}, {0.0f, 1.2f}}) {
    const Rgb c = shot.at(L::sprite_x + dx * half, L::sprite_y + dy * half);
    EXPECT_TRUE(is_bg(c)) << c << " at " << dx << ", " << dy;
  }

  // The sphere: lit from the upper left, blue all over, never black, and round.
  const float r = L::sphere_radius, d = r * 0.5f;
  const Rgb upper_left = shot.at(L::sphere_x - d, L::sphere_y + d);
  const Rgb lower_right = shot.at(L::sphere_x + d, L::sphere_y - d);
  EXPECT_GT(upper_left.luminance(), lower_right.luminance() + 0.15f) << upper_left << " vs " << lower_right;
  for (float a = 0; a < 6.28f; a += 0.5f) {
    const Rgb c = shot.at(L::sphere_x + std::cos(a) * r * 0.85f, L::sphere_y + std::sin(a) * r * 0.85f);
    EXPECT_GT(std::max({c.r, c.g, c.b}), 40) << c << " at angle " << a;
    EXPECT_GT(c.b, c.r + 40) << c << " at angle " << a;
    EXPECT_TRUE(is_bg(shot.at(L::sphere_x + std::cos(a) * r * 1.15f, L::sphere_y + std::sin(a) * r * 1.15f)))
        << "outside the sphere at angle " << a;
  }

  // The label: dark glyph pixels and light gaps inside its box, nothing dark around it.
  auto dark = [](const Rgb& c) { return c.luminance() < 0.35f; };
  const float lx0 = L::label_x - L::label_width / 2, lx1 = L::label_x + L::label_width / 2;
  const float ly0 = L::label_y - L::label_height / 2, ly1 = L::label_y + L::label_height / 2;
  const int ink = shot.count(lx0, ly0, lx1, ly1, dark);
  const int gaps = shot.count(lx0, ly0, lx1, ly1, is_bg);
  const int box_pixels = shot.count(lx0, ly0, lx1, ly1, [](const Rgb&) { return true; });
  EXPECT_GT(ink, box_pixels / 12) << "too little glyph coverage";
  EXPECT_GT(gaps, box_pixels / 3) << "the label is a solid block";
  EXPECT_EQ(shot.count(lx0 - 60, ly1, lx1 + 60, ly1 + 60, dark) + shot.count(lx0 - 60, ly0 - 60, lx1 + 60, ly0, dark),
            0)
      << "ink above or below the label";

  // The button: its colour away from the caption, white glyphs in its middle, background beyond it.
  const Rgb button = rgb(L::button_color);
  for (auto [dx, dy] : {std::pair{-0.85f, 0.0f}, {0.85f, 0.0f}, {0.0f, 0.8f}, {0.0f, -0.8f}, {-0.8f, -0.8f}}) {
    const Rgb c = shot.at(L::button_x + dx * L::button_width / 2, L::button_y + dy * L::button_height / 2);
    EXPECT_LE(c.distance(button), 3) << c << " at " << dx << ", " << dy;
  }
  const int white = shot.count(L::button_x - 150, L::button_y - 40, L::button_x + 150, L::button_y + 40,
                               [](const Rgb& c) { return c.r > 240 && c.g > 240 && c.b > 240; });
  EXPECT_GT(white, 100) << "no caption on the button";
  EXPECT_TRUE(is_bg(shot.at(L::button_x - L::button_width / 2 - 30, L::button_y)));

  // The burst, a second after it went off: many particles around its origin, none far away.
  const float br = L::burst_radius;
  auto not_bg = [&](const Rgb& c) { return c.distance(bg) > 12; };
  const int fx = shot.count(L::burst_x - br, L::burst_y - br, L::burst_x + br, L::burst_y + br, not_bg);
  const int box =
      shot.count(L::burst_x - br, L::burst_y - br, L::burst_x + br, L::burst_y + br, [](const Rgb&) { return true; });
  EXPECT_GT(fx, box / 5) << "the burst is missing or has faded";
  const int warm = shot.count(L::burst_x - br, L::burst_y - br, L::burst_x + br, L::burst_y + br,
                              [](const Rgb& c) { return c.r > 220 && c.b < 150; });
  EXPECT_GT(warm, box / 10) << "the particles lost their yellow";
  EXPECT_EQ(shot.count(0, 0, 1080, L::burst_y - 2 * br, not_bg), 0) << "particles far below the burst";
}

TEST_F(Drawn, TheEngineGalleryFillsEveryPartOfTheScreen) {
  const Screenshot shot = render("EngineGallery", 10);
  ASSERT_TRUE(shot.loaded());
  // A 4 x 6 grid over the screen: every cell holds several colours (cards, art,
  // labels), none is flat background, and nothing anywhere is pure black.
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 4; ++col) {
      const float x0 = float(col) * 270, y0 = 60 + float(row) * 300;
      const Rgb first = shot.at(x0 + 5, y0 + 5);
      const int differing =
          shot.count(x0, y0, x0 + 270, y0 + 300, [&](const Rgb& c) { return c.distance(first) > 24; });
      EXPECT_GT(differing, 200) << "cell " << col << ", " << row << " is nearly flat";
    }
  EXPECT_EQ(shot.count(0, 0, 1080, 1920,
                       [](const Rgb& c) {
                         return std::max({c.r, c.g, c.b}) < 10;
                       }),
            0)
      << "pure black pixels";
  // The UI cards at the bottom drew their UI: the candy button on the right,
  // the film's sky on the left.
  EXPECT_GT(shot.count(540, 60, 1080, 370, [](const Rgb& c) { return c.r > 200 && c.g < 140 && c.b < 170; }), 300)
      << "no button";
  EXPECT_GT(shot.count(0, 60, 540, 370, [](const Rgb& c) { return c.b > 220 && c.r < 200 && c.g > 180; }), 1000)
      << "no video";
}

}  // namespace
}  // namespace app::testing
