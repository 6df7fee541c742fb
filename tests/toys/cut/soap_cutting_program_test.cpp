// The soap cutting through the real program: the knife dragged back and forth
// through the bar, a picture taken mid-cut, then a locked soap unlocked by
// watching the test ad to the end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include <stb/stb_image.h>
#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

// Reference-space spots (origin bottom left): the knife's blade at rest on
// stand 0, the far end of the bar, the fourth soap's card and the test ad's
// close button. The ad's countdown runs 5 s.
constexpr double kKnifeX = 300, kKnifeY = 960;
constexpr double kThroughX = 1060;
constexpr const char* kLemonCard = "626 300";
constexpr const char* kAdClose = "910 1800";

std::string strokes() {
  std::ostringstream s;
  // Two slow strokes through the bar and back, the finger held all along.
  s << "at 1.0 down 0 " << kKnifeX << " " << kKnifeY << "\n";
  double t = 1.1;
  for (int stroke = 0; stroke < 2; ++stroke) {
    for (int i = 1; i <= 16; ++i, t += 0.05) {
      s << "at " << t << " move 0 " << kKnifeX + (kThroughX - kKnifeX) * i / 16 << " " << kKnifeY << "\n";
      if (stroke == 0 && i == 10) s << "at " << t + 0.01 << " screenshot SHOT\n";
    }
    for (int i = 1; i <= 16; ++i, t += 0.05)
      s << "at " << t << " move 0 " << kThroughX - (kThroughX - kKnifeX) * i / 16 << " " << kKnifeY << "\n";
  }
  s << "at " << t << " up 0 " << kKnifeX << " " << kKnifeY << "\n";
  return s.str();
}

TEST(SoapCuttingProgram, CutsTheBarAndUnlocksALockedSoapThroughTheTestAd) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  const std::string shot = tmp.file("mid_cut.png");
  std::string script = strokes();
  script.replace(script.find("SHOT"), 4, shot);
  script += std::string("at 6 tap ") + kLemonCard + "\n";
  script += std::string("at 12.5 tap ") + kAdClose + "\n";
  write_file(tmp.file("s.txt"), script);

  const AppResult run = run_app({"--headless", "--data-dir", data, "--scene", "SoapCutting", "--script",
                                 tmp.file("s.txt"), "--seconds", "15"},
                                AppEnv{data, false, true});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : run.err_lines()) {
    EXPECT_EQ(line.find("[warning] soap"), std::string::npos) << line;
    EXPECT_EQ(line.find("[warning] anim"), std::string::npos) << line;
  }

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  EXPECT_EQ(prefs.value("Soap3", 0), 1);
  EXPECT_EQ(prefs.value("Soap0", 0), 1);
  EXPECT_EQ(prefs.value("Soap2", 0), 0);

  // Mid-cut: the pink soap and its light cut faces fill the middle of the picture.
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr) << "no screenshot";
  int pink = 0;
  for (int y = h * 40 / 100; y < h * 75 / 100; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = px + 3 * (y * w + x);
      pink += p[0] > 200 && p[0] > p[1] + 25 && p[2] > p[1];
    }
  stbi_image_free(px);
  EXPECT_GT(pink, w * h / 200);
}

}  // namespace
}  // namespace app::testing
