// The ice-cream machine through the real program: chocolate held through a
// whole level, the accuracy pop-up at the end, the next level's plan on the
// target card after NEXT, and vanilla dispensing on the new level.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <string>
#include <vector>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

// Reference-space spots (origin bottom left): the flavour buttons, the pop-up's
// NEXT button, and the target card's lowest band (the first layer).
constexpr const char* kChocolate = "250 360";
constexpr const char* kVanilla = "830 360";
constexpr const char* kNext = "540 1130";
constexpr double kBandX = 180, kBandY = 1158;
constexpr double kNextX = 540, kNextY = 1130;

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  // The colour at a reference-space point.
  [[nodiscard]] const unsigned char* at(double rx, double ry) const {
    const int x = int(rx / 1080 * w), y = h - 1 - int(ry / 1920 * h);
    return px.data() + 3 * (y * w + x);
  }
  // Pixels round a reference-space point (within r reference pixels) that pass `is`.
  template <class F>
  [[nodiscard]] int count_near(double rx, double ry, double r, F is) const {
    int n = 0;
    for (double dy = -r; dy <= r; dy += 4)
      for (double dx = -r; dx <= r; dx += 4) n += is(at(rx + dx, ry + dy)) ? 1 : 0;
    return n;
  }
};

Picture load_png(const std::string& path) {
  Picture p;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.w, &p.h, &n, 3);
  if (data) {
    p.px.assign(data, data + 3 * p.w * p.h);
    stbi_image_free(data);
  }
  return p;
}

bool brown(const unsigned char* p) {
  return p[0] > 70 && p[0] < 170 && p[1] < p[0] - 25 && p[2] < p[1];
}
bool cream(const unsigned char* p) {
  return p[0] > 225 && p[1] > 210 && p[2] > 170 && p[2] < p[0] - 10;
}
bool green(const unsigned char* p) {
  return p[1] > p[0] + 40 && p[1] > p[2] + 20;
}

TEST(IceCreamProgram, FillsALevelSeesTheAccuracyAndGoesOnToTheNextPlan) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  const std::string idle = tmp.file("idle.png"), payoff = tmp.file("payoff.png"), next = tmp.file("next.png");
  const std::string script = std::string("at 1.4 screenshot ") + idle + "\n" +  //
                             "at 1.5 down 0 " + kChocolate + "\n" +             //
                             "at 12 screenshot " + payoff + "\n" +              //
                             "at 12.1 up 0 " + kChocolate + "\n" +              //
                             "at 12.5 tap " + kNext + "\n" +                    //
                             "at 13 down 0 " + kVanilla + "\n" +                //
                             "at 14.5 screenshot " + next + "\n" +              //
                             "at 14.6 up 0 " + kVanilla + "\n";
  write_file(tmp.file("s.txt"), script);

  const AppResult run = run_app(
      {"--headless", "--data-dir", data, "--scene", "IceCream", "--script", tmp.file("s.txt"), "--seconds", "15"},
      AppEnv{data, false, true});
  ASSERT_EQ(run.status, 0) << run.err;
  int finished = 0, plans = 0;
  for (const std::string& line : run.err_lines()) {
    EXPECT_EQ(line.find("[warning] icecream"), std::string::npos) << line;
    if (line.find("icecream: level finished: Accuracy %") != std::string::npos) {
      ++finished;
      // Chocolate all along: the chocolate layers of the scene's plan, about half the pieces.
      const int percent = std::stoi(line.substr(line.find('%') + 1));
      EXPECT_GT(percent, 30) << line;
      EXPECT_LT(percent, 80) << line;
    }
    plans += line.find("icecream: level plan LevelDatas/Level1 loaded") != std::string::npos;
  }
  EXPECT_EQ(finished, 1) << run.err;
  EXPECT_EQ(plans, 1) << "the first finish asks for level 0 and falls back to level 1";

  const Picture before = load_png(idle), end = load_png(payoff), after = load_png(next);
  ASSERT_FALSE(before.px.empty() || end.px.empty() || after.px.empty());
  // The first layer asks for chocolate on the scene's plan and for vanilla on level 1's.
  EXPECT_GT(before.count_near(kBandX, kBandY, 8, brown), 10);
  EXPECT_GT(after.count_near(kBandX, kBandY, 8, cream), 10);
  // The pop-up's green NEXT button at the payoff, gone once pressed.
  EXPECT_GT(end.count_near(kNextX, kNextY, 40, green), 100);
  EXPECT_EQ(after.count_near(kNextX, kNextY, 40, green), 0);
  // Vanilla on the new level: cream coils over the cone's rim.
  int coils = 0;
  for (double y = 1000; y < 1500; y += 8) coils += after.count_near(540, y, 200, cream) > 0 ? 1 : 0;
  EXPECT_GT(coils, 10);
}

}  // namespace
}  // namespace app::testing
