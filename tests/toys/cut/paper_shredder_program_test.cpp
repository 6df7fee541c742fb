// The paper shredder through the real program: the top page lifted off the
// stack, pushed up the screen until it stands upright over the slot and let
// go; pictures taken before, while the strips come out under the blades and
// after they have fallen show the bin filling with paper.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

// Reference-space spots (origin bottom left): the top page of the stack and
// the slot, where the finger holds an upright page.
constexpr double kPageX = 536, kPageY = 327;
constexpr double kSlotX = 540, kSlotY = 1277;

std::string feed_script(const std::string& before, const std::string& mid, const std::string& after) {
  std::ostringstream s;
  s << "at 0.9 screenshot " << before << "\n";
  s << "at 1.0 down 0 " << kPageX << " " << kPageY << "\n";
  double t = 1.05;
  for (int i = 1; i <= 60; ++i, t += 0.02)
    s << "at " << t << " move 0 " << kPageX + (kSlotX - kPageX) * i / 60 << " " << kPageY + (kSlotY - kPageY) * i / 60
      << "\n";
  // The finger rests over the slot a moment, trembling a little, then lets go.
  for (int i = 0; i < 20; ++i, t += 0.02)
    s << "at " << t << " move 0 " << kSlotX << " " << kSlotY + (i % 2 ? 0.5 : -0.5) << "\n";
  s << "at " << t << " up 0 " << kSlotX << " " << kSlotY << "\n";
  s << "at " << t + 1.9 << " screenshot " << mid << "\n";
  s << "at " << t + 4.5 << " screenshot " << after << "\n";
  return s.str();
}

// Paper-white pixels behind the bin's window (the middle of the picture's lower half).
int paper_in_bin(const std::string& png) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
  if (!px) return -1;
  int white = 0;
  for (int y = h * 53 / 100; y < h * 66 / 100; ++y)
    for (int x = w * 30 / 100; x < w * 70 / 100; ++x) {
      const unsigned char* p = px + 3 * (y * w + x);
      white += p[0] > 205 && p[1] > 205 && p[2] > 205;
    }
  stbi_image_free(px);
  return white;
}

TEST(PaperShredderProgram, APageFedUprightIsCutIntoStripsThatFillTheBin) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  const std::string before = tmp.file("before.png"), mid = tmp.file("mid.png"), after = tmp.file("after.png");
  write_file(tmp.file("s.txt"), feed_script(before, mid, after));

  const AppResult run = run_app(
      {"--headless", "--data-dir", data, "--scene", "PaperShredder", "--script", tmp.file("s.txt"), "--seconds", "9"},
      AppEnv{data, false, true});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : run.err_lines()) {
    EXPECT_EQ(line.find("[warning] anim"), std::string::npos) << line;
    EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
  }

  const int empty = paper_in_bin(before);
  ASSERT_GE(empty, 0) << "no picture before";
  const int strips = paper_in_bin(mid), heap = paper_in_bin(after);
  const int area = 540 * 960;
  EXPECT_GT(strips, empty + area / 400) << "strips hang under the blades";
  EXPECT_GT(heap, empty + area / 200) << "the shreds lie in the bin";
}

}  // namespace
}  // namespace app::testing
