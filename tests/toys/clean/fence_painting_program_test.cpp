// The fence painting through the real program, headless: the roller is
// picked up from the grass and rolled up and down every picket of the section
// until it is painted; the painted section slides left and a bare one rises.
// The screenshots tell the candy pink paint from bare pine.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "shot_pixels.h"
#include "tests/app/run_app.h"
#include "toys/clean/fence_painting_scene.h"

namespace app::testing {
namespace {

namespace layout = toys::fence_painting_layout;

bool pink(Rgb c) {
  return c.r > 200 && c.g < 150 && c.b > 80 && c.b < 200;
}

// Reference pixels of world points.
float rx(float x) {
  return 540 + x * 100;
}
float ry(float y) {
  return 960 + y * 100;
}

TEST(FencePaintingProgram, RollingPaintOverTheSectionFinishesItAndTheLineMovesOn) {
  TempDir tmp;
  std::ostringstream script;
  script << "at 0.8 screenshot " << tmp.file("before.png") << "\n";
  script << "at 1.0 down 0 " << rx(layout::kRollerRestX) << " " << ry(layout::kRollerRestY) << "\n";
  double t = 1.0;
  const auto move = [&](float x, float y) {
    t += 1.0 / 30;
    script << "at " << t << " move 0 " << rx(x) << " " << ry(y) << "\n";
  };
  // The finger holds the roller's head; up and down each column of pickets.
  const float bottom = layout::kGroundY - 0.1f, top = layout::kGroundY + layout::kSectionHeight - 0.3f;
  const float half = layout::kSectionWidth * 0.5f;
  constexpr int columns = 6, steps = 14;
  for (int c = 0; c < columns; ++c) {
    const float x = -half + 0.75f + (2 * half - 1.5f) * float(c) / float(columns - 1);
    for (int i = 0; i <= steps; ++i)
      move(x, c % 2 ? top - (top - bottom) * float(i) / steps : bottom + (top - bottom) * float(i) / steps);
    if (c == 2) script << "at " << t << " screenshot " << tmp.file("painting.png") << "\n";
  }
  // Across along the rails and the tips, for the last bits.
  for (const float y : {bottom + 0.2f, layout::kGroundY + 1.7f, layout::kGroundY + 4.3f, top})
    for (int i = 0; i <= 20; ++i) move(-half + 0.6f + (2 * half - 1.2f) * float(i) / 20.0f, y);
  script << "at " << t + 0.1 << " up 0 " << rx(0) << " " << ry(0) << "\n";
  script << "at " << t + 1.6 << " screenshot " << tmp.file("moved_on.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const std::string data = (tmp.path() / "data").string();
  const AppResult r = run_app({"--headless", "--scene", "FencePainting", "--data-dir", data, "--script",
                               tmp.file("s.txt"), "--seconds", std::to_string(t + 1.8)},
                              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("[warning]"), std::string::npos) << line;

  // The middle of the screen holds the section being painted; its left edge the one before.
  const float y0 = ry(layout::kGroundY + 0.6f), y1 = ry(layout::kGroundY + layout::kSectionHeight * 0.8f);
  const ShotPixels before(tmp.file("before.png")), painting(tmp.file("painting.png")), after(tmp.file("moved_on.png"));
  ASSERT_TRUE(before.loaded() && painting.loaded() && after.loaded());
  EXPECT_LT(before.share(0, y0, 1080, y1, pink), 0.01) << "bare wood all along";
  EXPECT_GT(painting.share(rx(-3.4f), y0, rx(0), y1, pink), 0.35) << "the paint goes on where the roller went";
  EXPECT_LT(painting.share(rx(1.2f), y0, rx(3.4f), y1, pink), 0.01) << "and only there";
  EXPECT_LT(after.share(rx(-3), y0, rx(3), y1, pink), 0.01) << "a bare section has risen in the middle";
  EXPECT_GT(after.share(0, y0, rx(-3.6f), y1, pink), 0.35) << "the painted one went left";
}

}  // namespace
}  // namespace app::testing
