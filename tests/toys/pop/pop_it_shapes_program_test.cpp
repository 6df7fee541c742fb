// The pop-it shapes through the real program: a locked shape's card, its
// test ad watched to the end and closed, unlocks the heart for good; back on
// the star, a finger swept row by row over the whole board pops every dome,
// and the heart, the next unlocked shape, takes the star's place.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

// Reference-space spots (1080 x 1920, origin bottom left): the first two
// cards, the test ad's close button, the sweep over the star's domes, and a
// spot inside the star's top arm that lies in the heart's cleft.
constexpr const char* kStarCard = "188 300";
constexpr const char* kHeartCard = "364 300";
constexpr const char* kAdClose = "910 1800";
constexpr double kSweepLeft = 100, kSweepRight = 980, kTopRow = 1300, kRowPitch = 71;
constexpr int kRows = 9;
// A move every frame and a half, shorter than a dome: no frame sees two moves.
constexpr double kMoveStep = 40, kMoveEvery = 0.05;
constexpr double kStarTipX = 540, kStarTipY = 1400;

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) { pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels_, 3)); }
  [[nodiscard]] bool loaded() const { return pixels_ != nullptr; }
  // The mean colour of a small patch around a reference-space point.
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

// One finger sweeping the star's rows of domes from the top down; returns when it lifts.
double sweep(std::ostringstream& script, double t) {
  script << "at " << t << " down 0 " << kSweepLeft << " " << kTopRow << "\n";
  bool rightwards = true;
  for (int row = 0; row < kRows; ++row, rightwards = !rightwards) {
    const double y = kTopRow - kRowPitch * row;
    for (double s = 0; s <= kSweepRight - kSweepLeft; s += kMoveStep) {
      t += kMoveEvery;
      script << "at " << t << " move 0 " << (rightwards ? kSweepLeft + s : kSweepRight - s) << " " << y << "\n";
    }
  }
  t += kMoveEvery;
  script << "at " << t << " up 0 " << kSweepLeft << " " << kTopRow - kRowPitch * kRows << "\n";
  return t;
}

TEST(PopItShapesProgram, AWatchedAdUnlocksTheHeartAndAFullyPoppedStarMakesWayForIt) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 1.0 screenshot " << tmp.file("star.png") << "\n"
         << "at 1.2 tap " << kHeartCard << "\n"
         << "at 9.0 tap " << kAdClose << "\n"
         << "at 10.4 screenshot " << tmp.file("unlocked.png") << "\n"
         << "at 10.6 tap " << kStarCard << "\n"
         << "at 11.0 screenshot " << tmp.file("star_again.png") << "\n";
  const double lifted = sweep(script, 11.2);
  script << "at " << lifted + 1.2 << " screenshot " << tmp.file("next.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const AppResult r =
      run_app({"--headless", "--data-dir", data, "--scene", "PopItShapes", "--script", tmp.file("s.txt"), "--seconds",
               std::to_string(int(lifted + 2)), "--fps", "30"},
              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  const Screenshot star(tmp.file("star.png")), unlocked(tmp.file("unlocked.png")),
      star_again(tmp.file("star_again.png")), next(tmp.file("next.png"));
  ASSERT_TRUE(star.loaded() && unlocked.loaded() && star_again.loaded() && next.loaded());
  const auto tip = [](const Screenshot& s) { return s.patch(kStarTipX, kStarTipY); };
  // The reward shows the heart; its card brings the star back.
  EXPECT_GT(difference(tip(star), tip(unlocked)), 30);
  EXPECT_LT(difference(tip(star), tip(star_again)), 6);
  // Every dome popped: the heart came next, not the star again.
  EXPECT_LT(difference(tip(unlocked), tip(next)), 6);
  EXPECT_GT(difference(tip(star), tip(next)), 30);

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  EXPECT_EQ(prefs.value("PopItShapes0", 0), 1);
  EXPECT_EQ(prefs.value("PopItShapes1", 0), 1);
  EXPECT_EQ(prefs.value("PopItShapes2", 0), 0);
}

}  // namespace
}  // namespace app::testing
