// The rising bubbles through the real program: five fingers held across the
// middle of the screen pop every bubble that rises into them, so nothing shows
// above them and the counter goes up; once they lift, bubbles rise past.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

// Reference-space spots (1080 x 1920, origin bottom left): one finger on each
// lane at mid-height, the band above them, and the counter at the top.
constexpr double kLanes[] = {160, 350, 540, 730, 920};
constexpr double kFingersY = 960;
constexpr double kBandBottom = 1150, kBandTop = 1550;
constexpr double kCounterBottom = 1560, kCounterTop = 1760, kCounterLeft = 390, kCounterRight = 690;

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) { pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels_, 3)); }
  [[nodiscard]] bool loaded() const { return pixels_ != nullptr; }
  // The share of pixels in a reference-space box that clearly differ from `other`.
  [[nodiscard]] double changed(const Screenshot& other, double left, double bottom, double right, double top) const {
    const int x0 = int(left / 1080 * width_), x1 = int(right / 1080 * width_);
    const int y0 = int((1 - top / 1920) * height_), y1 = int((1 - bottom / 1920) * height_);
    int n = 0, differ = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++n) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d += std::abs(int(at(x, y)[k]) - int(other.at(x, y)[k]));
        differ += d > 40 ? 1 : 0;
      }
    return n > 0 ? double(differ) / n : 0;
  }

 private:
  [[nodiscard]] const unsigned char* at(int x, int y) const { return pixels_.get() + (size_t(y) * size_t(width_) + size_t(x)) * 3; }
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> pixels_;
  int width_ = 0, height_ = 0, channels_ = 0;
};

TEST(RisingBubblesProgram, FingersAcrossTheStreamPopEveryBubbleAndTheCountGoesUp) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 0.8 screenshot " << tmp.file("idle.png") << "\n";
  for (int f = 0; f < 5; ++f) script << "at 1.0 down " << f << " " << kLanes[f] << " " << kFingersY << "\n";
  script << "at 5.0 screenshot " << tmp.file("mid.png") << "\n"
         << "at 9.0 screenshot " << tmp.file("held.png") << "\n";
  for (int f = 0; f < 5; ++f) script << "at 9.1 up " << f << " " << kLanes[f] << " " << kFingersY << "\n";
  script << "at 15.5 screenshot " << tmp.file("after.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const AppResult r = run_app({"--headless", "--data-dir", data, "--scene", "RisingBubbles", "--script",
                               tmp.file("s.txt"), "--seconds", "16", "--fps", "30", "--seed", "5"},
                              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  const Screenshot idle(tmp.file("idle.png")), held(tmp.file("held.png")), after(tmp.file("after.png"));
  ASSERT_TRUE(idle.loaded() && held.loaded() && after.loaded());
  // Held: nothing rose past the fingers, and the counter no longer reads "00".
  EXPECT_LT(held.changed(idle, 0, kBandBottom, 1080, kBandTop), 0.005);
  EXPECT_GT(held.changed(idle, kCounterLeft, kCounterBottom, kCounterRight, kCounterTop), 0.02);
  // Lifted: bubbles rise on through the band.
  EXPECT_GT(after.changed(idle, 0, kBandBottom, 1080, kBandTop), 0.02);
}

}  // namespace
}  // namespace app::testing
