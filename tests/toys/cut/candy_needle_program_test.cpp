// The candy needle through the real program: the needle drawn twice round
// the circle's groove until every segment breaks off and the shape is free,
// then a locked shape unlocked by watching the test ad to its end.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

// Reference-space spots (origin bottom left): the candy's middle, the third
// shape's card (locked on a first run) and the test ad's close button.
constexpr double kCentreX = 540, kCentreY = 1060;
constexpr const char* kThirdCard = "635 300";
constexpr const char* kAdClose = "910 1800";

// Of the pixels between two radii round the candy's middle, the golden share.
double golden_share(const std::string& file, double r0, double r1) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
  if (!px) return -1;
  const double scale = double(w) / 1080.0;
  const double cx = kCentreX * scale, cy = double(h) - kCentreY * scale;
  int ring = 0, gold = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / scale;
      if (r < r0 || r > r1) continue;
      const unsigned char* p = px + 3 * (y * w + x);
      ++ring;
      gold += p[0] > 170 && p[1] > 100 && p[2] < 140 && p[0] > p[2] + 80;
    }
  stbi_image_free(px);
  return ring ? double(gold) / ring : -1;
}

TEST(CandyNeedleProgram, TracesTheShapeFreeAndUnlocksAShapeThroughATestAd) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  const std::string idle = tmp.file("idle.png"), done = tmp.file("done.png"), next = tmp.file("next.png");
  std::ostringstream s;
  s << "at 0.8 screenshot " << idle << "\n";
  s << "at 1.0 down 0 " << kCentreX + 150 << " " << kCentreY << "\n";
  double t = 1.0;
  for (int lap = 0; lap < 2; ++lap)
    for (int i = 1; i <= 72; ++i) {
      t += 0.02;
      const double a = i * 5 * std::numbers::pi / 180;
      s << "at " << t << " move 0 " << kCentreX + 150 * std::cos(a) << " " << kCentreY + 150 * std::sin(a) << "\n";
    }
  s << "at " << t + 0.05 << " up 0 " << kCentreX + 150 << " " << kCentreY << "\n";
  s << "at " << t + 2.2 << " screenshot " << done << "\n";
  s << "at 7.0 tap " << kThirdCard << "\n";
  s << "at 13.0 tap " << kAdClose << "\n";
  s << "at 13.5 screenshot " << next << "\n";
  write_file(tmp.file("s.txt"), s.str());

  const AppResult run = run_app(
      {"--headless", "--data-dir", data, "--scene", "CandyNeedle", "--script", tmp.file("s.txt"), "--seconds", "14"},
      AppEnv{data, false, true});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : run.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  // The outer ring is candy at first and bare tin once every segment is off;
  // the freed shape stays; the unlocked shape comes whole.
  const double ring_before = golden_share(idle, 190, 310), ring_after = golden_share(done, 190, 310);
  const double shape_after = golden_share(done, 0, 130), ring_next = golden_share(next, 210, 310);
  ASSERT_GE(ring_before, 0) << "no idle picture";
  ASSERT_GE(ring_after, 0) << "no picture of the freed shape";
  ASSERT_GE(ring_next, 0) << "no picture of the new shape";
  EXPECT_GT(ring_before, 0.8);
  EXPECT_LT(ring_after, 0.05) << "every segment broke off";
  EXPECT_GT(shape_after, 0.8) << "the shape is whole";
  EXPECT_GT(ring_next, 0.8);

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  EXPECT_EQ(prefs.value("Candy0", 0), 1);
  EXPECT_EQ(prefs.value("Candy2", 0), 1);
  EXPECT_EQ(prefs.value("Candy1", 0), 0);
}

}  // namespace
}  // namespace app::testing
