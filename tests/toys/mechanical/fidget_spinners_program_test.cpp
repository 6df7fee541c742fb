// The fidget spinners through the real program: a grab and a flick across
// the spinner, pictures before and mid-spin, then a locked spinner unlocked
// by watching the test ad to the end.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include <stb/stb_image.h>
#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

// Reference-space spots (origin bottom left): the spinner's centre, the third
// spinner's card and the test ad's close button. The ad's countdown runs 5 s.
constexpr double kCentreX = 540, kCentreY = 1020;
constexpr const char* kThirdCard = "455 300";
constexpr const char* kAdClose = "910 1800";

// Of the pixels in a ring round the spinner's centre (radii in reference
// pixels), the part tinted by the candy spinner's pink.
double pink_share(const std::string& file, double r0, double r1) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 3);
  if (!px) return -1;
  const double scale = double(w) / 1080.0;
  const double cx = kCentreX * scale, cy = double(h) - kCentreY * scale;
  int ring = 0, pink = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / scale;
      if (r < r0 || r > r1) continue;
      const unsigned char* p = px + 3 * (y * w + x);
      ++ring;
      pink += p[0] > p[1] + 25 && p[0] > p[2];
    }
  stbi_image_free(px);
  return ring ? double(pink) / ring : -1;
}

TEST(FidgetSpinnersProgram, FlicksTheSpinnerAndUnlocksALockedOneThroughTheTestAd) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  const std::string idle = tmp.file("idle.png"), spin = tmp.file("mid_spin.png");
  std::ostringstream s;
  s << "at 0.8 screenshot " << idle << "\n";
  // Grab the upper-right of the spinner and flick down-left across it.
  s << "at 1.0 down 0 " << kCentreX + 220 << " " << kCentreY + 120 << "\n";
  for (int i = 1; i <= 6; ++i)
    s << "at " << 1.0 + 0.04 * i << " move 0 " << kCentreX + 220 - 90 * i << " " << kCentreY + 120 - 70 * i << "\n";
  s << "at 1.3 up 0 " << kCentreX - 320 << " " << kCentreY - 300 << "\n";
  s << "at 1.9 screenshot " << spin << "\n";
  s << "at 2.5 tap " << kThirdCard << "\n";
  s << "at 8.5 tap " << kAdClose << "\n";
  write_file(tmp.file("s.txt"), s.str());

  const AppResult run = run_app({"--headless", "--data-dir", data, "--scene", "FidgetSpinners", "--script",
                                 tmp.file("s.txt"), "--seconds", "10"},
                                AppEnv{data, false, true});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : run.err_lines()) {
    EXPECT_EQ(line.find("[warning] items"), std::string::npos) << line;
    EXPECT_EQ(line.find("[warning] physics"), std::string::npos) << line;
    EXPECT_EQ(line.find("[warning] audio"), std::string::npos) << line;
  }

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  EXPECT_EQ(prefs.value("Fidgets0", 0), 1);
  EXPECT_EQ(prefs.value("Fidgets2", 0), 1);
  EXPECT_EQ(prefs.value("Fidgets1", 0), 0);

  const std::string events = read_file(tmp.file("data/events.jsonl"));
  EXPECT_NE(events.find("RewardedEvents"), std::string::npos) << events;
  EXPECT_NE(events.find("OnItemSelection"), std::string::npos) << events;

  // Idle, the ring through the lobes is half spinner, half backdrop; spinning
  // fast, the blur fills it all round.
  const double before = pink_share(idle, 250, 320);
  const double during = pink_share(spin, 250, 320);
  ASSERT_GE(before, 0) << "no idle screenshot";
  ASSERT_GE(during, 0) << "no mid-spin screenshot";
  EXPECT_LT(before, 0.75);
  EXPECT_GT(during, before + 0.15) << "idle " << before << ", spinning " << during;
}

}  // namespace
}  // namespace app::testing
