// The pea pods through the real program: a finger slid down each pod takes
// all five peas, both pods drop off and fresh full pods come in, and the
// counter over them moves on from 0.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

// Reference-space spots (1080 x 1920, origin bottom left): the pods' middles
// across, their top and bottom peas, and the counter.
constexpr double kLeftX = 169, kRightX = 919, kTopPea = 1158, kBottomPea = 698;
constexpr double kCounterX = 540, kCounterY = 1590;

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) { pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels_, 3)); }
  [[nodiscard]] bool loaded() const { return pixels_ != nullptr; }
  // The mean difference per channel from `other` over a square of `half` reference pixels around a spot.
  [[nodiscard]] double difference(const Screenshot& other, double rx, double ry, double half) const {
    const int cx = int(rx / 1080 * width_), cy = int((1 - ry / 1920) * height_), r = int(half / 1080 * width_);
    double sum = 0;
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x, ++n)
        for (int k = 0; k < 3; ++k) sum += std::abs(int(at(x, y, k)) - int(other.at(x, y, k)));
    return sum / (3.0 * n);
  }

 private:
  [[nodiscard]] unsigned char at(int x, int y, int k) const { return pixels_.get()[(y * width_ + x) * 3 + k]; }
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> pixels_;
  int width_ = 0, height_ = 0, channels_ = 0;
};

// One finger down a pod from its top pea to its bottom one; returns when it lifts.
double slide(std::ostringstream& script, double x, double t) {
  script << "at " << t << " down 0 " << x << " " << kTopPea << "\n";
  for (double y = kTopPea - 25; y > kBottomPea - 25; y -= 25) {
    t += 0.05;
    script << "at " << t << " move 0 " << x << " " << y << "\n";
  }
  t += 0.05;
  script << "at " << t << " up 0 " << x << " " << kBottomPea - 25 << "\n";
  return t;
}

TEST(PeaPodsProgram, SlidingDownBothPodsEmptiesThemAndBringsFreshOnes) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 1.0 screenshot " << tmp.file("idle.png") << "\n";
  double t = slide(script, kLeftX, 1.2);
  t = slide(script, kRightX, t + 0.1);
  script << "at " << t + 0.15 << " screenshot " << tmp.file("emptied.png") << "\n";
  script << "at " << t + 2.0 << " screenshot " << tmp.file("fresh.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const AppResult r = run_app({"--headless", "--data-dir", data, "--scene", "PeaPods", "--script", tmp.file("s.txt"),
                               "--seconds", std::to_string(int(t + 3)), "--fps", "30"},
                              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  const Screenshot idle(tmp.file("idle.png")), emptied(tmp.file("emptied.png")), fresh(tmp.file("fresh.png"));
  ASSERT_TRUE(idle.loaded() && emptied.loaded() && fresh.loaded());
  const double middle = (kTopPea + kBottomPea) / 2;
  for (double x : {kLeftX, kRightX}) {
    // Just after the last pea the emptied pod is on its way down: its place differs.
    EXPECT_GT(idle.difference(emptied, x, middle, 60), 15) << x;
    // The fresh pod stands where the first stood, every pea in it.
    EXPECT_LT(idle.difference(fresh, x, middle, 60), 4) << x;
  }
  // Two pods emptied: the counter no longer reads what it read at the start.
  EXPECT_GT(idle.difference(fresh, kCounterX, kCounterY, 70), 3);
}

}  // namespace
}  // namespace app::testing
