// The bubble wrap through the real program, headless: scripted taps and
// slides pop bubbles, and the screenshots show it. A whole bubble carries a
// bright white highlight; a popped one is flattened plastic without it.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

#include "tests/app/run_app.h"
#include "toys/pop/bubble_wrap_layout.h"

namespace app::testing {
namespace {

namespace layout = toys::bubble_wrap_layout;

// A screenshot read back, addressed in the 1080x1920 reference screen (origin bottom left).
class Screenshot {
 public:
  explicit Screenshot(const std::string& path) { pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels_, 3)); }
  [[nodiscard]] bool loaded() const { return pixels_ != nullptr; }

  // Pixels of the bubble's cell that are nearly pure white: the shine of a whole bubble.
  [[nodiscard]] int shine(int bubble) const {
    const engine::Vec2 c = layout::reference_point(bubble);
    constexpr float r = float(layout::kBubbleDiameterPx) * 0.5f;
    int n = 0;
    for (float y = c.y - r; y < c.y + r; y += 1920.0f / float(height_))
      for (float x = c.x - r; x < c.x + r; x += 1080.0f / float(width_)) {
        if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) > r * r) continue;
        const unsigned char* p = at(x, y);
        n += std::min({p[0], p[1], p[2]}) >= 240 ? 1 : 0;
      }
    return n;
  }

 private:
  [[nodiscard]] const unsigned char* at(float x, float y) const {
    const int px = std::clamp(int(x / 1080.0f * float(width_)), 0, width_ - 1);
    const int py = std::clamp(int((1920.0f - y) / 1920.0f * float(height_)), 0, height_ - 1);
    return pixels_.get() + (size_t(py) * size_t(width_) + size_t(px)) * 3;
  }
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> pixels_;
  int width_ = 0, height_ = 0, channels_ = 0;
};

// Screenshot pixels of shine: a whole bubble shows well over the first figure
// (about 150 to 250), a popped one well under the second (a handful of glints).
constexpr int kWholeShine = 80;
constexpr int kPoppedShine = 20;

std::string point(engine::Vec2 p) {
  std::ostringstream s;
  s << int(p.x) << " " << int(p.y);
  return s.str();
}

// A slide along a row, from beyond its first bubble to beyond its last.
std::string slide_row(double t, int row) {
  const int first = row * layout::kColumns, last = first + layout::kColumns - 1;
  std::ostringstream s;
  s << "at " << t << " drag " << point(layout::reference_point(first) - engine::Vec2(90, 0)) << " "
    << point(layout::reference_point(last) + engine::Vec2(90, 0)) << " 0.4\n";
  return s.str();
}

std::string tap(double t, int bubble) {
  std::ostringstream s;
  s << "at " << t << " tap " << point(layout::reference_point(bubble)) << "\n";
  return s.str();
}

class WrapProgram : public ::testing::Test {
 protected:
  // One headless run of the toy with the script; the run must end cleanly and quietly.
  void play(const std::string& script, const char* seconds) {
    write_file(tmp_.file("s.txt"), script);
    const AppResult r = run_app({"--headless", "--scene", "BubbleWrap", "--data-dir", (tmp_.path() / "data").string(),
                                 "--script", tmp_.file("s.txt"), "--seconds", seconds},
                                AppEnv{tmp_.path() / "data", false, true});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& line : r.err_lines()) {
      EXPECT_EQ(line.find("[warning]"), std::string::npos) << line;
      EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
    }
  }
  [[nodiscard]] std::string shot(const std::string& name) const { return tmp_.file(name + ".png"); }

  TempDir tmp_;
};

TEST_F(WrapProgram, TapsAndASlidePopJustTheBubblesTouched) {
  const std::set<int> tapped = {0, 7, 13, 21, 34};
  std::string script;
  double t = 1.0;
  for (int b : tapped) script += tap(t += 0.2, b);
  script += slide_row(2.4, 5);  // bubbles 25 to 29
  script += "at 3.2 screenshot " + shot("popped") + "\n";
  ASSERT_NO_FATAL_FAILURE(play(script, "3.4"));

  const Screenshot png(shot("popped"));
  ASSERT_TRUE(png.loaded());
  for (int b = 0; b < layout::kBubbles; ++b) {
    const bool hit = tapped.count(b) || (b >= 25 && b <= 29);
    if (hit)
      EXPECT_LT(png.shine(b), kPoppedShine) << "bubble " << b << " should be popped";
    else
      EXPECT_GT(png.shine(b), kWholeShine) << "bubble " << b << " should be whole";
  }
}

TEST_F(WrapProgram, SlidingEveryRowPopsTheSheetAndItIsRenewed) {
  std::string script;
  for (int row = 0; row < layout::kRows; ++row) script += slide_row(1.0 + 0.5 * row, row);
  // The last slide ends at 4.9 s, its air gone by 5.4 s; the fresh sheet comes 1.2 s after the last pop.
  script += "at 5.4 screenshot " + shot("all_popped") + "\n";
  script += "at 6.6 screenshot " + shot("renewed") + "\n";
  script += tap(6.7, 22);
  script += "at 6.9 screenshot " + shot("next_sheet") + "\n";
  ASSERT_NO_FATAL_FAILURE(play(script, "7"));

  const Screenshot all(shot("all_popped")), renewed(shot("renewed")), next(shot("next_sheet"));
  ASSERT_TRUE(all.loaded() && renewed.loaded() && next.loaded());
  for (int b = 0; b < layout::kBubbles; ++b) {
    EXPECT_LT(all.shine(b), kPoppedShine) << "bubble " << b << " should be popped";
    EXPECT_GT(renewed.shine(b), kWholeShine) << "bubble " << b << " should be fresh";
    if (b == 22)
      EXPECT_LT(next.shine(b), kPoppedShine) << "the fresh sheet pops again";
    else
      EXPECT_GT(next.shine(b), kWholeShine) << "bubble " << b;
  }
}

}  // namespace
}  // namespace app::testing
