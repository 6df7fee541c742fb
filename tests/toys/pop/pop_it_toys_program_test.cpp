// The pop-it toys through the real program: on a fixed seed the bear lights
// the same five bubbles every run; pressing them wins the turn (the counter
// goes from 0 to 1 and other bubbles light up), then a test ad watched for a
// locked animal unlocks it for good.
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

// Reference-space spots (1080 x 1920, origin bottom left): the bubbles that
// seed 11 lights first, the counter's middle (the hole of a "0", the stroke
// of a "1"), the first locked card and the test ad's close button.
constexpr const char* kSeed = "11";
constexpr std::array<std::array<double, 2>, 5> kLit = {{{256, 1262}, {540, 1182}, {714, 1102}, {660, 1012}, {480, 922}}};
constexpr double kCounterX = 540, kCounterY = 1562;
constexpr const char* kLockedCard = "540 300";
constexpr const char* kAdClose = "910 1800";

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) { pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels_, 3)); }
  [[nodiscard]] bool loaded() const { return pixels_ != nullptr; }
  // The mean colour of a small patch around a reference-space point.
  [[nodiscard]] std::array<double, 3> patch(double rx, double ry) const {
    const int cx = int(rx / 1080 * width_), cy = int((1 - ry / 1920) * height_);
    std::array<double, 3> sum{0, 0, 0};
    int n = 0;
    for (int y = cy - 2; y <= cy + 2; ++y)
      for (int x = cx - 2; x <= cx + 2; ++x, ++n)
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

TEST(PopItToysProgram, PressingTheFiveLitBubblesWinsATurnAndAWatchedAdUnlocksAnAnimal) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 1.0 screenshot " << tmp.file("lit.png") << "\n";
  double t = 1.2;
  for (const auto& s : kLit) {
    script << "at " << t << " tap " << s[0] << " " << s[1] << "\n";
    t += 0.3;
  }
  script << "at " << t + 0.3 << " screenshot " << tmp.file("confetti.png") << "\n"
         << "at " << t + 2.4 << " screenshot " << tmp.file("next.png") << "\n"
         << "at " << t + 2.6 << " tap " << kLockedCard << "\n"
         << "at " << t + 10.4 << " tap " << kAdClose << "\n"
         << "at " << t + 12.0 << " screenshot " << tmp.file("unlocked.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const AppResult r = run_app({"--headless", "--data-dir", data, "--scene", "PopItToys", "--seed", kSeed, "--script",
                               tmp.file("s.txt"), "--seconds", std::to_string(int(t + 13)), "--fps", "30"},
                              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  const Screenshot lit(tmp.file("lit.png")), next(tmp.file("next.png")), unlocked(tmp.file("unlocked.png"));
  ASSERT_TRUE(lit.loaded() && next.loaded() && unlocked.loaded());
  // The turn was won: "0" became "1".
  EXPECT_GT(difference(lit.patch(kCounterX, kCounterY), next.patch(kCounterX, kCounterY)), 40);
  // The new pattern is in: pressed bubbles came up and lights moved.
  int changed = 0;
  for (const auto& s : kLit) changed += difference(lit.patch(s[0], s[1]), next.patch(s[0], s[1])) > 30 ? 1 : 0;
  EXPECT_GE(changed, 1);
  // The unlocked animal took the bear's place.
  EXPECT_GT(difference(lit.patch(kLit[2][0], kLit[2][1]), unlocked.patch(kLit[2][0], kLit[2][1])), 30);

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  EXPECT_EQ(prefs.value("PopItToys1", 0), 1);
  EXPECT_EQ(prefs.value("PopItToys2", 0), 1);
  EXPECT_EQ(prefs.value("PopItToys3", 0), 0);
}

}  // namespace
}  // namespace app::testing
