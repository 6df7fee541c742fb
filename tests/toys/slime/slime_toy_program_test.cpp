// The slime toy through the real program: a finger squeezes the ball (its
// parts bulge out past its rest outline), slides off it to spin it, picks a
// free colour, then unlocks a locked one by watching the test ad to its end,
// and switches the automatic turn on.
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

// Reference-space spots (1080 x 1920, origin bottom left): the ball's middle,
// a free blue swatch, a locked orange one, the test ad's close button and the spin button.
constexpr double kBallX = 540, kBallY = 1062;
constexpr double kRestRadius = 290, kSwollenProbe = 335;
constexpr const char* kBlueSwatch = "215 300";
constexpr const char* kOrangeSwatch = "605 300";
constexpr const char* kAdClose = "910 1800";
constexpr const char* kSpinButton = "960 660";

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) {
    pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels_, 3));
  }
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

// Of `count` spots round the ball at `radius`, how many differ by more than `by` between two pictures.
int changed_round(const Screenshot& a, const Screenshot& b, double radius, int count, double by) {
  int n = 0;
  for (int i = 0; i < count; ++i) {
    const double t = 2 * 3.14159265 * i / count;
    const double x = kBallX + radius * std::cos(t), y = kBallY + radius * std::sin(t);
    n += difference(a.patch(x, y), b.patch(x, y)) > by;
  }
  return n;
}

// Of 24 spots inside the ball, how many have a colour that `is` accepts.
template <typename Test>
int tinted_round(const Screenshot& a, Test is) {
  int n = 0;
  for (int i = 0; i < 24; ++i) {
    const double t = 2 * 3.14159265 * i / 24;
    n += is(a.patch(kBallX + 160 * std::cos(t), kBallY + 160 * std::sin(t)));
  }
  return n;
}

TEST(SlimeToyProgram, SqueezesSpinsRecoloursAndUnlocksAColourThroughATestAd) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 1.0 screenshot " << tmp.file("rest.png") << "\n"
         << "at 1.2 down 0 600 " << kBallY << "\n"
         << "at 1.6 screenshot " << tmp.file("squeezed.png") << "\n";
  // Off the ball to the right and on up: the spin handle turns the ball with the finger.
  for (int i = 1; i <= 12; ++i)
    script << "at " << 1.7 + 0.03 * i << " move 0 " << 600 + 40 * i << " " << kBallY << "\n";
  for (int i = 1; i <= 8; ++i) script << "at " << 2.1 + 0.03 * i << " move 0 1080 " << kBallY + 25 * i << "\n";
  script << "at 2.6 screenshot " << tmp.file("spun.png") << "\n"
         << "at 2.7 up 0 1080 " << kBallY + 200 << "\n"
         << "at 3.0 tap " << kBlueSwatch << "\n"
         << "at 3.4 screenshot " << tmp.file("blue.png") << "\n"
         << "at 3.6 tap " << kOrangeSwatch << "\n"
         << "at 9.6 tap " << kAdClose << "\n"
         << "at 10.8 screenshot " << tmp.file("orange.png") << "\n"
         << "at 11.0 tap " << kSpinButton << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const AppResult r = run_app({"--headless", "--data-dir", data, "--scene", "SlimeToy", "--script", tmp.file("s.txt"),
                               "--seconds", "11.5", "--fps", "30"},
                              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  const Screenshot rest(tmp.file("rest.png")), squeezed(tmp.file("squeezed.png")), spun(tmp.file("spun.png"));
  const Screenshot blue(tmp.file("blue.png")), orange(tmp.file("orange.png"));
  ASSERT_TRUE(rest.loaded() && squeezed.loaded() && spun.loaded() && blue.loaded() && orange.loaded());
  // Squeezed, the goo bulges out past the ball's outline at rest all round.
  EXPECT_GE(changed_round(rest, squeezed, kSwollenProbe, 24, 40), 8);
  EXPECT_LE(changed_round(rest, rest, kSwollenProbe, 24, 40), 0);
  // Spun (and let go of), the net's cells stand elsewhere inside the outline.
  EXPECT_GE(changed_round(rest, spun, kRestRadius * 0.5, 24, 40), 6);
  EXPECT_LE(changed_round(rest, spun, kSwollenProbe, 24, 40), 4) << "the swell fell back";
  // The goo takes the colours (the net's white cords and the highlights aside): blue, then the unlocked orange.
  EXPECT_GE(tinted_round(blue, [](const std::array<double, 3>& c) { return c[2] > c[0] + 60; }), 12);
  EXPECT_GE(tinted_round(orange, [](const std::array<double, 3>& c) { return c[0] > c[2] + 60; }), 12);

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(prefs.value("color" + std::to_string(i), 0), i < 3 || i == 4 ? 1 : 0) << i;
  EXPECT_EQ(prefs.value("Rotater", 0), 1);
}

}  // namespace
}  // namespace app::testing
