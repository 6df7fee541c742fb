// The power wash through the real program, headless: one long press sweeps
// the nozzle over the grimy patio in rows until it comes clean, and a new
// grimy surface drops in. The screenshots tell the clean stone from grime.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shot_pixels.h"
#include "tests/app/run_app.h"
#include "toys/clean/power_wash_scene.h"

namespace app::testing {
namespace {

namespace layout = toys::power_wash_layout;

// The surface, inset a little, in reference pixels.
constexpr float kLeft = 540 - layout::kSurfaceWidth * 45, kRight = 540 + layout::kSurfaceWidth * 45;
constexpr float kBottom = 960 + (layout::kSurfaceY - layout::kSurfaceHeight * 0.45f) * 100;
constexpr float kTop = 960 + (layout::kSurfaceY + layout::kSurfaceHeight * 0.45f) * 100;

bool clean_stone(Rgb c) {
  return c.r > 200 && c.g > 180 && c.b > 150;
}
bool grime(Rgb c) {
  return c.r + c.g + c.b < 400;
}

TEST(PowerWashProgram, SweepingThePatioWashesItAndTheNextSurfaceDropsIn) {
  TempDir tmp;
  // The nozzle rests at its hit point; it moves half as far again as the finger from the press.
  const float rest_x = 540 + layout::kNozzleRestX * 100, rest_y = 960 + (layout::kNozzleRestY + 0.22f) * 100;
  std::ostringstream script;
  script << "at 0.5 screenshot " << tmp.file("before.png") << "\n";
  script << "at 1.0 down 0 " << rest_x << " " << rest_y << "\n";
  double t = 1.0;
  constexpr int rows = 10, steps = 24;
  std::vector<std::string> shots;
  for (int r = 0; r < rows; ++r) {
    const float y = kBottom - 40 + (kTop - kBottom + 80) * (float(r) + 0.5f) / float(rows);
    for (int i = 0; i <= steps; ++i) {
      const float f = float(r % 2 ? steps - i : i) / float(steps);
      const float x = kLeft - 40 + (kRight - kLeft + 80) * f;
      t += 1.0 / 30;
      script << "at " << t << " move 0 " << rest_x + (x - rest_x) / 1.5f << " " << rest_y + (y - rest_y) / 1.5f << "\n";
    }
  }
  // Pictures every quarter second over the sweep's later half: one of them
  // catches the washed surface before the nozzle is home and it goes.
  for (double s = 4.0; s < t + 0.6; s += 0.25) {
    shots.push_back(tmp.file("during" + std::to_string(shots.size()) + ".png"));
    script << "at " << s << " screenshot " << shots.back() << "\n";
  }
  script << "at " << t + 0.1 << " up 0 " << rest_x << " " << rest_y << "\n";
  script << "at " << t + 3.0 << " screenshot " << tmp.file("next.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const std::string data = (tmp.path() / "data").string();
  const AppResult r = run_app({"--headless", "--scene", "PowerWash", "--data-dir", data, "--script", tmp.file("s.txt"),
                               "--seconds", std::to_string(t + 3.2)},
                              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("[warning]"), std::string::npos) << line;

  const ShotPixels before(tmp.file("before.png"));
  ASSERT_TRUE(before.loaded());
  EXPECT_LT(before.share(kLeft, kBottom, kRight, kTop, clean_stone), 0.05) << "the patio starts grimy";
  EXPECT_GT(before.share(kLeft, kBottom, kRight, kTop, grime), 0.6);
  double cleanest = 0;
  for (const std::string& shot : shots) {
    const ShotPixels during(shot);
    ASSERT_TRUE(during.loaded()) << shot;
    cleanest = std::max(cleanest, during.share(kLeft, kBottom, kRight, kTop, clean_stone));
  }
  EXPECT_GT(cleanest, 0.85) << "the patio came clean, all of it at once";
  const ShotPixels next(tmp.file("next.png"));
  ASSERT_TRUE(next.loaded());
  EXPECT_LT(next.share(kLeft, kBottom, kRight, kTop, clean_stone), 0.05) << "a new surface lies there";
  EXPECT_GT(next.share(kLeft, kBottom, kRight, kTop, grime), 0.6) << "and it is grimy";
}

}  // namespace
}  // namespace app::testing
