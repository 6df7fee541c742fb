// Mirror cleaning through the real program: the grime wiped off the first
// mirror by rows of strokes until the glass shows clean, then a locked
// mirror unlocked by watching the test ad to its end.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

// Reference-space spots (origin bottom left): the glass spans x 220..860 and
// y 670..1470; the third mirror's card (locked on a first run); the test ad's
// close button.
constexpr float kLeft = 240, kRight = 840, kBottom = 690, kTop = 1450;
constexpr const char* kThirdMirror = "640 290";
constexpr const char* kAdClose = "910 1800";

// Share of the glass's pixels that show grime (warm brown, where clean glass is blue).
double grimy_share(const std::string& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!px) return -1;
  int grimy = 0, all = 0;
  // The picture's rows run top down; the glass's inner part, by fractions of the screen.
  for (int y = int(0.27f * float(h)); y < int(0.62f * float(h)); ++y)
    for (int x = int(0.24f * float(w)); x < int(0.76f * float(w)); ++x) {
      const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
      grimy += int(p[0]) > int(p[2]) + 10;
      ++all;
    }
  stbi_image_free(px);
  return double(grimy) / double(all);
}

TEST(MirrorCleaningProgram, WipesTheMirrorCleanAndUnlocksAMirrorThroughATestAd) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 0.8 screenshot " << tmp.file("dirty.png") << "\n";
  // Rows across, columns down, rows across again: the streaks of one pass are
  // wiped by the next.
  double t = 1.0;
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 0; i < 12; ++i) {
      const float f = float(i) / 11.0f;
      if (pass == 1) {
        const float x = kLeft + (kRight - kLeft) * f;
        script << "at " << t << " drag " << x << " " << (i % 2 ? kBottom : kTop) << " " << x << " "
               << (i % 2 ? kTop : kBottom) << " 0.25\n";
      } else {
        const float y = kBottom + (kTop - kBottom) * f;
        script << "at " << t << " drag " << (i % 2 ? kRight : kLeft) << " " << y << " " << (i % 2 ? kLeft : kRight)
               << " " << y << " 0.25\n";
      }
      t += 0.32;
      if (pass == 0 && i == 5) script << "at " << t << " screenshot " << tmp.file("half.png") << "\n";
    }
  script << "at " << t + 0.4 << " screenshot " << tmp.file("clean.png") << "\n";
  script << "at " << t + 1.0 << " tap " << kThirdMirror << "\n";
  script << "at " << t + 7.0 << " tap " << kAdClose << "\n";
  script << "at " << t + 8.0 << " screenshot " << tmp.file("unlocked.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());

  const AppResult run = run_app({"--headless", "--data-dir", data, "--scene", "MirrorCleaning", "--script",
                                 tmp.file("s.txt"), "--seconds", std::to_string(t + 8.5)},
                                AppEnv{data, false, true});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : run.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  const double dirty = grimy_share(tmp.file("dirty.png"));
  const double half = grimy_share(tmp.file("half.png"));
  const double clean = grimy_share(tmp.file("clean.png"));
  EXPECT_GT(dirty, 0.8);
  EXPECT_LT(half, dirty - 0.1) << "half a pass in, streaks of glass show";
  EXPECT_LT(clean, 0.03) << "the glass is clean";

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  EXPECT_EQ(prefs.value("mirror2", 0), 1);
  EXPECT_EQ(prefs.value("mirror3", 0), 0);
  EXPECT_EQ(prefs.value("Mirror", -1), 2);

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
