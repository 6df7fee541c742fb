// The balloon pop through the real program: one finger slides through all
// twelve balloons of the sky and bursts every one; the places stand empty
// until the new set floats in, and then hold balloons again.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <vector>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

// The balloons' places in reference pixels (1080 x 1920, origin bottom
// left), in the order the finger visits them.
const std::vector<std::array<double, 2>> kRoute = {
    {220, 1340}, {550, 1380}, {870, 1330}, {930, 1010}, {710, 1070}, {370, 1040},
    {150, 1000}, {250, 690},  {560, 730},  {850, 680},  {720, 410},  {390, 390}};
// A move every frame and a half, far shorter than a balloon.
constexpr double kMoveStep = 60, kMoveEvery = 0.05;

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) { pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels_, 3)); }
  [[nodiscard]] bool loaded() const { return pixels_ != nullptr; }
  [[nodiscard]] std::array<double, 3> patch(double rx, double ry) const {
    const int cx = int(rx / 1080 * width_), cy = int((1 - ry / 1920) * height_);
    std::array<double, 3> sum{0, 0, 0};
    int n = 0;
    for (int y = cy - 3; y <= cy + 3; ++y)
      for (int x = cx - 3; x <= cx + 3; ++x, ++n)
        for (int k = 0; k < 3; ++k) sum[size_t(k)] += pixels_.get()[(y * width_ + x) * 3 + k];
    for (double& s : sum) s /= n;
    return sum;
  }

 private:
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> pixels_;
  int width_ = 0, height_ = 0, channels_ = 0;
};

double difference(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// One stroke from place to place; returns when it lifts.
double stroke(std::ostringstream& script, double t) {
  script << "at " << t << " down 0 " << kRoute[0][0] << " " << kRoute[0][1] << "\n";
  for (size_t i = 1; i < kRoute.size(); ++i) {
    const double dx = kRoute[i][0] - kRoute[i - 1][0], dy = kRoute[i][1] - kRoute[i - 1][1];
    const int steps = std::max(1, int(std::ceil(std::hypot(dx, dy) / kMoveStep)));
    for (int s = 1; s <= steps; ++s) {
      t += kMoveEvery;
      const double f = double(s) / steps;
      script << "at " << t << " move 0 " << kRoute[i - 1][0] + dx * f << " " << kRoute[i - 1][1] + dy * f << "\n";
    }
  }
  t += kMoveEvery;
  script << "at " << t << " up 0 " << kRoute.back()[0] << " " << kRoute.back()[1] << "\n";
  return t;
}

TEST(BalloonPopProgram, AFingerThroughTheWholeSkyBurstsTheSetAndANewOneFloatsIn) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 1.0 screenshot " << tmp.file("idle.png") << "\n";
  const double lifted = stroke(script, 1.2);
  script << "at " << lifted + 0.45 << " screenshot " << tmp.file("empty.png") << "\n"
         << "at " << lifted + 1.6 << " screenshot " << tmp.file("again.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const AppResult r = run_app({"--headless", "--data-dir", data, "--scene", "BalloonPop", "--script",
                               tmp.file("s.txt"), "--seconds", std::to_string(int(lifted + 3)), "--fps", "30"},
                              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  const Screenshot idle(tmp.file("idle.png")), empty(tmp.file("empty.png")), again(tmp.file("again.png"));
  ASSERT_TRUE(idle.loaded() && empty.loaded() && again.loaded());
  for (const auto& [x, y] : kRoute) {
    // A balloon at every place, then sky only, then a balloon again.
    EXPECT_GT(difference(idle.patch(x, y), empty.patch(x, y)), 40) << x << " " << y;
    EXPECT_GT(difference(again.patch(x, y), empty.patch(x, y)), 40) << x << " " << y;
  }
}

}  // namespace
}  // namespace app::testing
