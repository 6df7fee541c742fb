// The click pens through the real program: the pen clicked on, turned so its
// tip writes, clicked off; then a locked pen unlocked by watching the test ad
// to its end, which switches the pen on show.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

// Reference-space spots (origin bottom left): the pen's middle, the third
// pen's card (locked on a first run) and the test ad's close button.
constexpr const char* kPen = "540 1030";
constexpr const char* kThirdCard = "540 300";
constexpr const char* kAdClose = "910 1800";

struct Counts {
  int ink = 0;    // the first pen's deep blue ink
  int green = 0;  // the third pen's barrel
};

Counts count_pixels(const std::string& path) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  Counts c{-1, -1};
  if (!px) return c;
  c = {};
  // Above the cards and below the counter.
  for (int y = h * 12 / 100; y < h * 78 / 100; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
      c.ink += p[0] < 90 && p[1] > 70 && p[1] < 140 && p[2] > 200;
      c.green += p[1] > 150 && p[0] < 140 && p[2] < 160 && p[1] > p[0] + 50;
    }
  stbi_image_free(px);
  return c;
}

TEST(ClickPensProgram, ClicksWritesAndSwitchesToAPenUnlockedThroughATestAd) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream s;
  s << "at 0.8 screenshot " << tmp.file("idle.png") << "\n";
  s << "at 1.0 tap " << kPen << "\n";
  // A loop drawn with the finger turns the pen; the tip writes.
  s << "at 1.4 down 0 300 1500\n";
  for (int i = 1; i <= 30; ++i)
    s << "at " << 1.4 + 0.03 * i << " move 0 " << 300 + 14 * i << " " << 1500 - ((i * 37) % 200) << "\n";
  s << "at 2.3 screenshot " << tmp.file("writing.png") << "\n";
  s << "at 2.35 up 0 720 1400\n";
  s << "at 2.8 tap " << kPen << "\n";
  s << "at 3.2 tap " << kThirdCard << "\n";
  s << "at 9.2 tap " << kAdClose << "\n";
  s << "at 9.8 screenshot " << tmp.file("switched.png") << "\n";
  write_file(tmp.file("s.txt"), s.str());

  const AppResult run = run_app(
      {"--headless", "--data-dir", data, "--scene", "ClickPens", "--script", tmp.file("s.txt"), "--seconds", "10"},
      AppEnv{data, false, true});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : run.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  const Counts idle = count_pixels(tmp.file("idle.png"));
  const Counts writing = count_pixels(tmp.file("writing.png"));
  const Counts switched = count_pixels(tmp.file("switched.png"));
  ASSERT_GE(idle.ink, 0);
  ASSERT_GE(writing.ink, 0);
  ASSERT_GE(switched.ink, 0);
  EXPECT_GT(writing.ink, idle.ink + 400) << "the tip's ink trail";
  EXPECT_GT(switched.green, idle.green + 3000) << "the unlocked green pen is on show";

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  EXPECT_EQ(prefs.value("Pens0", 0), 1);
  EXPECT_EQ(prefs.value("Pens2", 0), 1);
  EXPECT_EQ(prefs.value("Pens1", 0), 0);
}

}  // namespace
}  // namespace app::testing
