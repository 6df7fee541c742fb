// The taser through the real program: the trigger held (the arc crackles
// between the electrodes), the colour slider dragged to the bar's far end and
// the arc seen in that colour, then a locked model unlocked by watching the
// test ad to its end.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

// Reference-space spots (origin bottom left): the trigger, the colour bar's
// two ends, the fourth model's card (locked on a first run) and the test ad's
// close button. The arc plays above the electrodes, round (540, 1560).
constexpr const char* kTrigger = "540 600";
constexpr const char* kFourthCard = "710 300";
constexpr const char* kAdClose = "910 1800";

struct Light {
  int bright = 0;  // nearly white: the bolts' cores
  int blue = 0;    // the first colour of the bar: electric blue
  int green = 0;   // the bar's far end: green
};

// Pixels round the electrodes, in fractions of the picture.
Light arc_light(const std::string& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  Light l{-1, -1, -1};
  if (!px) return l;
  l = {};
  for (int y = h * 145 / 1000; y < h * 22 / 100; ++y)
    for (int x = w * 35 / 100; x < w * 65 / 100; ++x) {
      const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
      l.bright += p[0] + p[1] + p[2] > 640;
      l.blue += p[2] > 200 && p[0] < 150 && p[2] > p[1] + 40;
      l.green += p[1] > 200 && p[0] < 170 && p[1] > p[2] + 40;
    }
  stbi_image_free(px);
  return l;
}

TEST(TaserProgram, HoldsTheTriggerSlidesTheColourAndUnlocksAModelThroughATestAd) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream s;
  s << "at 0.8 screenshot " << tmp.file("idle.png") << "\n";
  s << "at 1.0 down 0 " << kTrigger << "\n";
  s << "at 1.6 screenshot " << tmp.file("blue.png") << "\n";
  s << "at 1.8 up 0 " << kTrigger << "\n";
  // The handle, from the bar's left end to past its right end.
  s << "at 2.0 down 0 180 450\n";
  for (int i = 1; i <= 8; ++i) s << "at " << 2.0 + 0.05 * i << " move 0 " << 180 + 100 * i << " 450\n";
  s << "at 2.5 up 0 980 450\n";
  s << "at 2.8 down 0 " << kTrigger << "\n";
  s << "at 3.4 screenshot " << tmp.file("green.png") << "\n";
  s << "at 3.6 up 0 " << kTrigger << "\n";
  s << "at 4.0 tap " << kFourthCard << "\n";
  s << "at 10.0 tap " << kAdClose << "\n";
  write_file(tmp.file("s.txt"), s.str());

  const AppResult run =
      run_app({"--headless", "--data-dir", data, "--scene", "Taser", "--script", tmp.file("s.txt"), "--seconds", "11"},
              AppEnv{data, false, true});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : run.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  const Light idle = arc_light(tmp.file("idle.png"));
  const Light blue = arc_light(tmp.file("blue.png"));
  const Light green = arc_light(tmp.file("green.png"));
  ASSERT_GE(idle.bright, 0);
  ASSERT_GE(blue.bright, 0);
  ASSERT_GE(green.bright, 0);
  EXPECT_GT(blue.bright, idle.bright + 150) << "the arc's white cores";
  EXPECT_GT(blue.blue, idle.blue + 1000) << "an electric blue arc at first";
  EXPECT_GT(green.bright, idle.bright + 150) << "the far end of the bar never turns the arc black";
  EXPECT_GT(green.green, green.blue) << "the arc takes the far end's colour";

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  EXPECT_EQ(prefs.value("taser0", 0), 1);
  EXPECT_EQ(prefs.value("taser1", 0), 1);
  EXPECT_EQ(prefs.value("taser3", 0), 1);
  EXPECT_EQ(prefs.value("taser2", 0), 0);
  EXPECT_EQ(prefs.value("currentItem", -1), 3) << "the unlocked model is on show";
}

}  // namespace
}  // namespace app::testing
