// The slime simulator through the real program: the sheet squeezed with one
// finger and then two, a slime made through the creator's four steps and
// found first in the strip after a restart, and a picture taken.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  // The mean colour of a box given in fractions of the picture (y from the top).
  [[nodiscard]] std::array<float, 3> mean(float x0, float x1, float y0, float y1) const {
    std::array<float, 3> sum{};
    int n = 0;
    for (int y = int(y0 * float(h)); y < int(y1 * float(h)); ++y)
      for (int x = int(x0 * float(w)); x < int(x1 * float(w)); ++x, ++n)
        for (int c = 0; c < 3; ++c) sum[size_t(c)] += px[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(c)];
    for (float& s : sum) s /= float(std::max(n, 1));
    return sum;
  }
};

Picture load(const std::string& path) {
  Picture p;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
  if (data) p.px.assign(data, data + size_t(p.w) * size_t(p.h) * 3);
  stbi_image_free(data);
  return p;
}

float difference(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
}

TEST(SlimeSimulatorProgram, SqueezesCreatesASlimeThatSurvivesARestartAndTakesAPicture) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream s;
  s << "at 0.3 screenshot " << tmp.file("idle.png") << "\n"
    << "at 0.5 down 0 540 1150\nat 0.6 move 0 500 1100\nat 0.8 move 0 460 1060\n"
    << "at 0.9 screenshot " << tmp.file("one.png") << "\n"
    << "at 1.0 up 0 460 1060\n"
    << "at 1.2 down 0 300 1500\nat 1.2 down 1 760 600\nat 1.4 move 0 330 1460\nat 1.5 move 1 730 650\n"
    << "at 1.6 screenshot " << tmp.file("two.png") << "\n"
    << "at 1.7 up 0 330 1460\nat 1.7 up 1 730 650\n"
    // Home of the toy's screens, then the creator: putty, pink, stars, the second sound.
    << "at 2.0 tap 90 430\nat 2.5 tap 750 1160\n"
    << "at 3.0 tap 720 405\nat 3.3 tap 790 220\n"
    << "at 3.6 tap 481 405\nat 3.9 tap 790 220\n"
    << "at 4.2 tap 305 405\nat 4.5 tap 790 220\n"
    << "at 4.8 tap 990 405\nat 5.1 tap 790 220\n"
    << "at 5.4 tap 540 820\n"
    // Picture mode: rub the veil away and snap it.
    << "at 6.0 tap 90 430\nat 6.5 tap 330 740\n"
    << "at 7.0 drag 300 1300 800 900 0.6\n"
    << "at 7.8 tap 930 250\n"
    << "at 8.2 screenshot " << tmp.file("picture.png") << "\n";
  write_file(tmp.file("s.txt"), s.str());
  const AppResult run = run_app({"--headless", "--data-dir", data, "--scene", "SlimeSimulator", "--script",
                                 tmp.file("s.txt"), "--seconds", "8.4"},
                                AppEnv{data, false, true});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : run.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;
  EXPECT_NE(run.err.find("slime: picture taken, 540 x 960"), std::string::npos) << run.err;

  // The sheet dents where the fingers are (the frames are the same but for the dents).
  const Picture idle = load(tmp.file("idle.png")), one = load(tmp.file("one.png")), two = load(tmp.file("two.png"));
  ASSERT_FALSE(idle.px.empty());
  EXPECT_GT(difference(idle.mean(0.38f, 0.5f, 0.4f, 0.48f), one.mean(0.38f, 0.5f, 0.4f, 0.48f)), 10);
  EXPECT_GT(difference(one.mean(0.22f, 0.34f, 0.18f, 0.26f), two.mean(0.22f, 0.34f, 0.18f, 0.26f)), 10);
  EXPECT_GT(difference(one.mean(0.64f, 0.76f, 0.64f, 0.72f), two.mean(0.64f, 0.76f, 0.64f, 0.72f)), 10);
  // The picture's dialog: a white card in the middle.
  const auto card = load(tmp.file("picture.png")).mean(0.2f, 0.8f, 0.3f, 0.33f);
  EXPECT_GT(card[0] + card[1] + card[2], 3 * 230.0f);

  // Restarted, the new slime comes first in the strip, tinted pink.
  const AppResult again = run_app({"--headless", "--data-dir", data, "--scene", "SlimeSimulator", "--frames", "20",
                                   "--screenshot", tmp.file("restart.png")},
                                  AppEnv{data, false, true});
  ASSERT_EQ(again.status, 0) << again.err;
  const auto first_card = load(tmp.file("restart.png")).mean(0.09f, 0.14f, 0.86f, 0.88f);
  EXPECT_GT(first_card[0], first_card[1] + 80) << first_card[0] << " " << first_card[1] << " " << first_card[2];

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  EXPECT_EQ(prefs.value("rateCount", 0), 2);
  const json list = json::parse(prefs.value("slime_list", std::string("{}")))["m_slimeList"];
  ASSERT_EQ(list.size(), 24u);
  EXPECT_EQ(list[0]["m_strColor"], "#ED2993FF");
  EXPECT_EQ(list[0]["m_nEffect"], 0);
  EXPECT_EQ(list[0]["m_strSound"], "waves");
  EXPECT_EQ(list[0]["m_fDelay"], 0);
  EXPECT_EQ(list[1]["m_strThumb"], "food0");
}

}  // namespace
}  // namespace app::testing
