// Carpet cleaning through the real program: the first rug unrolled by a swipe
// and cleaned in all four stages by scripted drags that steer each tool over
// it, until it slides away and the second rug comes in rolled up.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <functional>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

// Pixels of a band of the picture (fractions of its size, from the top) that pass a colour test.
int count(const std::string& path, float x0, float x1, float y0, float y1,
          const std::function<bool(int, int, int)>& test) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  if (!px) return -1;
  int hits = 0;
  for (int y = int(y0 * float(h)); y < int(y1 * float(h)); ++y)
    for (int x = int(x0 * float(w)); x < int(x1 * float(w)); ++x) {
      const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
      hits += test(p[0], p[1], p[2]);
    }
  stbi_image_free(px);
  return hits;
}
bool red(int r, int g, int b) {
  return r > g + 70 && r > b + 60;
}
bool teal(int r, int g, int b) {
  return g > r + 40 && b > r + 40;
}
// Dust, stains and grime: dull browns and greys, neither the rug's red nor its cream.
bool dull(int r, int g, int b) {
  return r < 190 && r - b < 60 && r - b > -10 && g < 180;
}

// The rug's centre is at reference (540, 1060); a tool, once brought in, works
// from (540, 760). World units are 100 reference pixels; the finger moves
// the tool 1.5 times as far.
void stage(std::ostringstream& s, double& t) {
  const float press_x = 540, press_y = 700, tool_x = 540, tool_y = 760;
  s << "at " << t << " down 0 " << press_x << " " << press_y << "\n";
  t += 1.0 / 60;
  for (int row = 0; row < 9; ++row) {
    const float y = 1060 - 410 + 100.0f * float(row);
    for (int i = 0; i <= 24; ++i) {
      const float x = 540 + (row % 2 ? 330.0f : -330.0f) * (1 - 2 * float(i) / 24.0f);
      s << "at " << t << " move 0 " << press_x + (x - tool_x) / 1.5f << " " << press_y + (y - tool_y) / 1.5f << "\n";
      t += 1.0 / 60;
    }
  }
  s << "at " << t << " up 0 540 700\n";
  t += 1.3;  // home, and the next tool in
}

TEST(CarpetCleaningProgram, UnrollsARugCleansItInFourStagesAndTheNextRugComes) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 1.1 screenshot " << tmp.file("rolled.png") << "\n";
  script << "at 1.2 drag 540 1545 540 945 0.25\n";
  double t = 4.4;
  script << "at " << t - 0.2 << " screenshot " << tmp.file("dirty.png") << "\n";
  for (int k = 0; k < 4; ++k) {
    if (k == 1) script << "at " << t + 2.0 << " screenshot " << tmp.file("scrubbing.png") << "\n";
    stage(script, t);
  }
  // The last tool's trip home ends the rug: it sparkles, then slides away.
  script << "at " << t - 0.4 << " screenshot " << tmp.file("done.png") << "\n";
  script << "at " << t + 1.6 << " screenshot " << tmp.file("next.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());

  const AppResult run = run_app({"--headless", "--data-dir", data, "--scene", "CarpetCleaning", "--script",
                                 tmp.file("s.txt"), "--seconds", std::to_string(t + 1.8)},
                                AppEnv{data, false, true});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : run.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  // The rug's middle: dull with dirt once unrolled, its own red once clean.
  const auto middle = [&](const char* file, bool (*test)(int, int, int)) {
    return count(tmp.file(file), 0.25f, 0.75f, 0.3f, 0.6f, test);
  };
  ASSERT_GE(middle("dirty.png", red), 0);
  EXPECT_GT(middle("dirty.png", dull), middle("done.png", dull) * 3) << "the four stages took the dirt off";
  EXPECT_GT(middle("done.png", red), middle("dirty.png", red) + 5000) << "the clean rug shows its red";
  // Then the red rug is gone and the teal one lies rolled at the top.
  EXPECT_LT(middle("next.png", red), 500);
  EXPECT_GT(count(tmp.file("next.png"), 0.1f, 0.9f, 0.16f, 0.23f, teal), 1500);
  EXPECT_EQ(count(tmp.file("rolled.png"), 0.1f, 0.9f, 0.16f, 0.23f, teal), 0);
}

}  // namespace
}  // namespace app::testing
