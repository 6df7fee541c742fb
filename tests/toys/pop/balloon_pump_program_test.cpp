// The balloon pump through the real program: stroke after stroke of the
// handle blows the red balloon up until it bursts, and the blue one, the
// next of the set, stands on the nozzle in its place.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <memory>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

// Reference-space spots (1080 x 1920, origin bottom left): the handle's
// grip, a spot high in a full balloon (bare wall before it fills), and a
// spot just over the nozzle that any balloon on it covers.
constexpr const char* kGrip = "220 1160";
constexpr double kHighX = 760, kHighY = 950;
constexpr double kNozzleX = 740, kNozzleY = 660;
// Strokes: held, then let go, long enough for the handle to rise again.
constexpr double kFirstStroke = 1.0, kHeld = 0.45, kStrokeEvery = 0.6;
constexpr int kStrokes = 9;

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

// How much redder than blue, and bluer than red.
double red(const std::array<double, 3>& c) { return c[0] - c[2]; }
double blue(const std::array<double, 3>& c) { return c[2] - c[0]; }

TEST(BalloonPumpProgram, StrokesOfTheHandleBurstTheBalloonAndTheNextOneStandsInItsPlace) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 0.8 screenshot " << tmp.file("idle.png") << "\n";
  double t = kFirstStroke;
  for (int i = 0; i < kStrokes; ++i, t += kStrokeEvery) {
    script << "at " << t << " down 0 " << kGrip << "\nat " << t + kHeld << " up 0 " << kGrip << "\n";
    if (i == 4) script << "at " << t + kHeld << " screenshot " << tmp.file("full.png") << "\n";
  }
  script << "at " << t + 2.0 << " screenshot " << tmp.file("next.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const AppResult r = run_app({"--headless", "--data-dir", data, "--scene", "BalloonPump", "--script", tmp.file("s.txt"),
                               "--seconds", std::to_string(int(t + 3))},
                              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  const Screenshot idle(tmp.file("idle.png")), full(tmp.file("full.png")), next(tmp.file("next.png"));
  ASSERT_TRUE(idle.loaded() && full.loaded() && next.loaded());
  // At rest a limp red balloon sits on the nozzle under bare wall.
  EXPECT_GT(red(idle.patch(kNozzleX, kNozzleY)), 80);
  EXPECT_LT(red(idle.patch(kHighX, kHighY)), 40);
  // Half the strokes in, it fills the wall above.
  EXPECT_GT(red(full.patch(kHighX, kHighY)), 80);
  // It burst: the blue balloon stands on the nozzle, no red left above.
  EXPECT_GT(blue(next.patch(kNozzleX, kNozzleY)), 60);
  EXPECT_LT(red(next.patch(kHighX, kHighY)), 40);
}

}  // namespace
}  // namespace app::testing
