// The grass cutting through the real program, headless: one long press leads
// the mower over the lawn in rows until it is mown, and the lawn is renewed.
// The screenshots tell the light mown stripes from the long grass.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shot_pixels.h"
#include "tests/app/run_app.h"
#include "toys/clean/grass_cutting_scene.h"

namespace app::testing {
namespace {

namespace layout = toys::grass_cutting_layout;

// The lawn, inset a little, in reference pixels.
constexpr float kLeft = 540 + (layout::kLawnLeft + 0.4f) * 100, kRight = 540 + (layout::kLawnRight - 0.4f) * 100;
constexpr float kBottom = 960 + (layout::kLawnBottom + 1.0f) * 100, kTop = 960 + (layout::kLawnTop - 1.2f) * 100;

bool mown(Rgb c) {
  return c.g > 185 && c.r > 95 && c.b < 150;  // not the daisies
}

TEST(GrassCuttingProgram, MowingTheLawnInRowsFinishesItAndAFreshLawnGrows) {
  TempDir tmp;
  const float start_x = 540 + (layout::kLawnLeft + layout::kLawnRight) * 50, start_y = 960 + layout::kMowerStartY * 100;
  std::ostringstream script;
  script << "at 0.5 screenshot " << tmp.file("before.png") << "\n";
  script << "at 1.0 down 0 " << start_x << " " << start_y << "\n";
  double t = 1.0;
  constexpr int rows = 14, steps = 45;
  std::vector<std::string> shots;
  for (int r = 0; r < rows; ++r) {
    // The lowest row keeps the finger above the banner; the mower's blade reaches below it.
    const float y = 210 + (960 + (layout::kLawnTop - 0.5f) * 100 - 210) * float(r) / float(rows - 1);
    for (int i = 0; i <= steps; ++i) {
      const float f = float(r % 2 ? steps - i : i) / float(steps);
      t += 1.0 / 30;
      script << "at " << t << " move 0 "
             << 540 + (layout::kLawnLeft - 0.3f + (layout::kLawnRight - layout::kLawnLeft + 0.6f) * f) * 100 << " " << y
             << "\n";
    }
  }
  for (double s = t * 0.6; s < t + 0.3; s += 0.3) {
    shots.push_back(tmp.file("during" + std::to_string(shots.size()) + ".png"));
    script << "at " << s << " screenshot " << shots.back() << "\n";
  }
  script << "at " << t + 0.1 << " up 0 540 960\n";
  script << "at " << t + 2.0 << " screenshot " << tmp.file("fresh.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const std::string data = (tmp.path() / "data").string();
  const AppResult r = run_app({"--headless", "--scene", "GrassCutting", "--data-dir", data, "--script",
                               tmp.file("s.txt"), "--seconds", std::to_string(t + 2.2)},
                              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("[warning]"), std::string::npos) << line;

  const ShotPixels before(tmp.file("before.png"));
  ASSERT_TRUE(before.loaded());
  EXPECT_LT(before.share(kLeft, kBottom, kRight, kTop, mown), 0.05) << "the lawn starts long";
  double most = 0;
  for (const std::string& shot : shots) {
    const ShotPixels during(shot);
    ASSERT_TRUE(during.loaded()) << shot;
    most = std::max(most, during.share(kLeft, kBottom, kRight, kTop, mown));
  }
  EXPECT_GT(most, 0.8) << "the lawn was mown";
  const ShotPixels fresh(tmp.file("fresh.png"));
  ASSERT_TRUE(fresh.loaded());
  EXPECT_LT(fresh.share(kLeft, kBottom, kRight, kTop, mown), 0.05) << "and renewed";
}

}  // namespace
}  // namespace app::testing
