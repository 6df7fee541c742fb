// The light saber through the real program: the blade lit by holding the
// ignition button and swung by shaking, then a locked design unlocked by
// watching the test ad to its end.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

// Reference-space spots (origin bottom left): the ignition button, the third
// design's card (locked on a first run) and the test ad's close button.
constexpr const char* kIgnition = "540 520";
constexpr const char* kThirdDesign = "455 290";
constexpr const char* kAdClose = "910 1800";

// Bright, nearly white pixels (the blade's core) in a band of the picture, by fractions of its size.
int white_pixels(const std::string& path, float x0, float x1, float y0, float y1) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!px) return -1;
  int count = 0;
  for (int y = int(y0 * float(h)); y < int(y1 * float(h)); ++y)
    for (int x = int(x0 * float(w)); x < int(x1 * float(w)); ++x) {
      const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
      count += p[0] > 220 && p[1] > 220 && p[2] > 220;
    }
  stbi_image_free(px);
  return count;
}

TEST(LightSaberProgram, IgnitesSwingsAndUnlocksADesignThroughATestAd) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 0.8 screenshot " << tmp.file("dark.png") << "\n";
  script << "at 1.0 down 0 " << kIgnition << "\n";
  // Shaking the phone while the blade is lit: large sideways jolts.
  for (int i = 0; i < 12; ++i) script << "at " << 2.0 + 0.05 * i << " tilt " << (i % 2 ? -2.5 : 2.5) << " 0 -1\n";
  script << "at 2.2 screenshot " << tmp.file("swing.png") << "\n";
  script << "at 2.7 tilt 0 0 -1\n";
  script << "at 3.5 up 0 " << kIgnition << "\n";
  script << "at 4.0 tap " << kThirdDesign << "\n";
  script << "at 10.0 tap " << kAdClose << "\n";
  write_file(tmp.file("s.txt"), script.str());

  const AppResult run = run_app(
      {"--headless", "--data-dir", data, "--scene", "LightSaber", "--script", tmp.file("s.txt"), "--seconds", "11"},
      AppEnv{data, false, true});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : run.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  // The blade's white core stands above the hilt while lit (only stars before).
  const int dark = white_pixels(tmp.file("dark.png"), 0.38f, 0.62f, 0.2f, 0.46f);
  const int lit = white_pixels(tmp.file("swing.png"), 0.38f, 0.62f, 0.2f, 0.46f);
  ASSERT_GE(dark, 0);
  EXPECT_GT(lit, dark + 500);

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  EXPECT_EQ(prefs.value("light2", 0), 1);
  EXPECT_EQ(prefs.value("light0", 0), 1);
  EXPECT_EQ(prefs.value("light3", 0), 0);

  std::istringstream events(read_file(data + "/events.jsonl"));
  int rewarded = 0;
  for (std::string line; std::getline(events, line);) {
    const json j = json::parse(line);
    if (j.value("event", "") != "RewardedEvents") continue;
    for (const json& p : j["params"]) rewarded += p.value("name", "") == "OnItemSelection";
  }
  EXPECT_EQ(rewarded, 1);
}

}  // namespace
}  // namespace app::testing
