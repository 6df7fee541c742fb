// Puzzle pop through the real program: the four pieces of the first stage
// dragged from the tray into their slots assemble the pop-it, a tap on each
// of its bubbles finishes the stage, and the second character, a violet
// alien, takes the green one's place.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cmath>
#include <memory>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

// Reference-space spots (1080 x 1920, origin bottom left).
constexpr std::array<std::array<double, 2>, 4> kSlots = {{{375, 1045}, {705, 1045}, {375, 715}, {705, 715}}};
// The tray's places from the left and the piece lying in each on the first stage.
constexpr std::array<double, 4> kTrayX = {172.5, 417.5, 662.5, 907.5};
constexpr double kTrayY = 300;
constexpr std::array<int, 4> kPieceAt = {3, 0, 2, 1};
// The first board's bubbles lie on a 4 x 4 grid.
constexpr std::array<double, 4> kBubbleX = {303.5, 446.5, 633.5, 776.5};
constexpr std::array<double, 4> kBubbleY = {1116.5, 973.5, 786.5, 643.5};
// The character's forehead.
constexpr double kHeadX = 540, kHeadY = 1430;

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

// A finger carries the piece in tray place `at` to its slot; returns when it lifts.
double carry(std::ostringstream& script, double t, int at) {
  const double x0 = kTrayX[size_t(at)], y0 = kTrayY;
  const auto& to = kSlots[size_t(kPieceAt[size_t(at)])];
  script << "at " << t << " down 0 " << x0 << " " << y0 << "\n";
  t += 0.1;
  for (int i = 1; i <= 12; ++i, t += 0.05)
    script << "at " << t << " move 0 " << x0 + (to[0] - x0) * i / 12 << " " << y0 + (to[1] - y0) * i / 12 << "\n";
  script << "at " << t << " up 0 " << to[0] << " " << to[1] << "\n";
  return t + 0.7;
}

TEST(PuzzlePopProgram, PlacingThePiecesAndPoppingEveryBubbleBringsTheNextStage) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 1.0 screenshot " << tmp.file("idle.png") << "\n";
  double t = 1.2;
  for (int at = 0; at < 4; ++at) {
    t = carry(script, t, at);
    if (at == 1) script << "at " << t << " screenshot " << tmp.file("placing.png") << "\n";
  }
  script << "at " << t << " screenshot " << tmp.file("assembled.png") << "\n";
  t += 0.2;
  for (double y : kBubbleY)
    for (double x : kBubbleX) {
      script << "at " << t << " tap " << x << " " << y << "\n";
      t += 0.12;
    }
  script << "at " << t + 0.1 << " screenshot " << tmp.file("confetti.png") << "\n";
  script << "at " << t + 1.6 << " screenshot " << tmp.file("next.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const AppResult r =
      run_app({"--headless", "--data-dir", data, "--scene", "PuzzlePop", "--script", tmp.file("s.txt"), "--seconds",
               std::to_string(int(t + 3)), "--fps", "30"},
              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  const Screenshot idle(tmp.file("idle.png")), assembled(tmp.file("assembled.png")), next(tmp.file("next.png"));
  ASSERT_TRUE(idle.loaded() && assembled.loaded() && next.loaded());
  const auto head = [](const Screenshot& s) { return s.patch(kHeadX, kHeadY); };
  const auto differ = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  };
  // The pieces fill the slots: the wells no longer show the empty frame.
  EXPECT_GT(differ(idle.patch(kSlots[0][0], kSlots[0][1]), assembled.patch(kSlots[0][0], kSlots[0][1])), 30);
  // The same character while placing; another once every bubble popped.
  EXPECT_LT(differ(head(idle), head(assembled)), 6);
  EXPECT_GT(differ(head(idle), head(next)), 40);
}

}  // namespace
}  // namespace app::testing
