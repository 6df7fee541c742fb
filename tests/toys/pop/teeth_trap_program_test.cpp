// The teeth trap through the real program: one quick finger swept along the
// upper row of teeth and back along the lower one reaches the trap tooth
// wherever it was drawn; the blast covers the snapped mouth, the scene is
// opened again for the new round, and there every tooth is back in.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

// Reference-space spots (1080 x 1920, origin bottom left): the two rows of
// teeth, the gap between them where the blast's core lands, and the middle
// of two upper teeth.
constexpr double kLeft = 200, kRight = 880, kUpperRow = 1130, kLowerRow = 910;
constexpr double kMouthX = 540, kMouthY = 1060;
constexpr std::array<std::array<double, 2>, 2> kUpperTeeth{{{485, 1151}, {705, 1141}}};
// A move every frame at 60 frames a second: the whole sweep ends before the
// new round comes, and no tooth is stepped over.
constexpr double kStep = 34, kFrame = 1.0 / 60;
constexpr double kSweepAt = 1.0;
constexpr int kShots = 14;
constexpr double kShotEvery = 0.1;

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) { pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels_, 3)); }
  [[nodiscard]] bool loaded() const { return pixels_ != nullptr; }
  // The mean brightness (0..255) of a small patch around a reference-space point.
  [[nodiscard]] double brightness(double rx, double ry) const {
    const int cx = int(rx / 1080 * width_), cy = int((1 - ry / 1920) * height_);
    double sum = 0;
    int n = 0;
    for (int y = cy - 2; y <= cy + 2; ++y)
      for (int x = cx - 2; x <= cx + 2; ++x, ++n)
        for (int k = 0; k < 3; ++k) sum += pixels_.get()[(y * width_ + x) * 3 + k];
    return sum / (3 * n);
  }

 private:
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> pixels_;
  int width_ = 0, height_ = 0, channels_ = 0;
};

// Right along the upper row, down, and left along the lower one; returns when it lifts.
double sweep(std::ostringstream& script, double t) {
  script << "at " << t << " down 0 " << kLeft << " " << kUpperRow << "\n";
  for (double x = kLeft; x <= kRight; x += kStep) script << "at " << (t += kFrame) << " move 0 " << x << " " << kUpperRow << "\n";
  for (double y = kUpperRow; y >= kLowerRow; y -= 50) script << "at " << (t += kFrame) << " move 0 " << kRight << " " << y << "\n";
  for (double x = kRight; x >= kLeft; x -= kStep) script << "at " << (t += kFrame) << " move 0 " << x << " " << kLowerRow << "\n";
  script << "at " << (t += kFrame) << " up 0 " << kLeft << " " << kLowerRow << "\n";
  return t;
}

TEST(TeethTrapProgram, ASweepOverBothRowsSpringsTheTrapAndTheNewRoundHasEveryToothBack) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 0.8 screenshot " << tmp.file("idle.png") << "\n";
  for (int i = 0; i < kShots; ++i)
    script << "at " << kSweepAt + kShotEvery * (i + 1) << " screenshot " << tmp.file("shot" + std::to_string(i) + ".png") << "\n";
  const double lifted = sweep(script, kSweepAt);
  ASSERT_LT(lifted - kSweepAt, 0.95) << "the sweep must end before the new round";
  script << "at " << lifted + 1.6 << " screenshot " << tmp.file("again.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const AppResult r = run_app({"--headless", "--data-dir", data, "--scene", "TeethTrap", "--script", tmp.file("s.txt"),
                               "--seconds", std::to_string(int(lifted + 2.5)), "--fps", "60", "--trace",
                               tmp.file("trace.jsonl")},
                              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  // The trap sprang: the scene was opened once more for the new round.
  int visits = 0;
  std::istringstream trace(read_file(tmp.file("trace.jsonl")));
  for (std::string line; std::getline(trace, line);)
    if (!line.empty() && json::parse(line).value("scene", "") == "TeethTrap") ++visits;
  EXPECT_EQ(visits, 2);

  const Screenshot idle(tmp.file("idle.png")), again(tmp.file("again.png"));
  ASSERT_TRUE(idle.loaded() && again.loaded());
  // Open, the gap between the rows is the dark throat; the blast lights it.
  EXPECT_LT(idle.brightness(kMouthX, kMouthY), 90);
  bool blast_seen = false;
  for (int i = 0; i < kShots; ++i) {
    const Screenshot shot(tmp.file("shot" + std::to_string(i) + ".png"));
    ASSERT_TRUE(shot.loaded()) << i;
    blast_seen = blast_seen || shot.brightness(kMouthX, kMouthY) > 200;
  }
  EXPECT_TRUE(blast_seen);
  for (const auto& [x, y] : kUpperTeeth) {
    EXPECT_GT(idle.brightness(x, y), 200) << x;
    EXPECT_NEAR(again.brightness(x, y), idle.brightness(x, y), 6) << x;
  }
  EXPECT_LT(again.brightness(kMouthX, kMouthY), 90);
}

}  // namespace
}  // namespace app::testing
