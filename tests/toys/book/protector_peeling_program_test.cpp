// The protector peeling through the real program, headless: two films pulled
// off by their corners, and the screenshots show each box in turn: the phone
// under its film with the orange pull tab, the tab lifted mid-peel, then the
// tablet's blue carton, then the console's violet one.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

// Points of the 1080 x 1920 reference screen (origin bottom left) as the scene lays its boxes out.
constexpr int kPhoneTab[2] = {750, 545};      // on the pull tab in the phone film's bottom-right corner
constexpr int kTabletTab[2] = {863, 531};     // and on the tablet's
constexpr int kTabletWall[2] = {130, 1300};   // the left wall of the tablet's open carton
constexpr int kConsoleWall[2] = {210, 1300};  // and of the console's

struct Rgb {
  int r, g, b;
};

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) {
    pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels_, 3));
  }
  [[nodiscard]] bool loaded() const { return pixels_ != nullptr; }
  [[nodiscard]] Rgb at(int x, int y) const {
    const int px = std::clamp(x * width_ / 1080, 0, width_ - 1);
    const int py = std::clamp((1920 - y) * height_ / 1920, 0, height_ - 1);
    const unsigned char* p = pixels_.get() + (size_t(py) * size_t(width_) + size_t(px)) * 3;
    return {p[0], p[1], p[2]};
  }

 private:
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> pixels_;
  int width_ = 0, height_ = 0, channels_ = 0;
};

bool orange(Rgb c) {
  return c.r > 200 && c.g > 100 && c.g < 210 && c.b < 130;
}
bool blue(Rgb c) {
  return c.b > 180 && c.b > c.r + 60 && c.g > c.r;
}
bool violet(Rgb c) {
  return c.b > 150 && c.r > c.g + 10 && c.b > c.g + 60;
}
std::ostream& operator<<(std::ostream& o, Rgb c) {
  return o << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

TEST(PeelProgram, TwoFilmsPeeledBringTheThirdBox) {
  TempDir tmp;
  const std::string s = tmp.file("s.txt");
  auto shot = [&](const char* name) { return tmp.file(std::string(name) + ".png"); };
  std::ostringstream script;
  script << "at 1.9 screenshot " << shot("idle") << "\n"
         << "at 2.0 drag 750 545 150 760 0.6\n"  // the phone's film
         << "at 2.4 screenshot " << shot("half") << "\n"
         << "at 6.4 screenshot " << shot("second") << "\n"
         << "at 7.0 drag 863 531 120 760 0.6\n"  // the tablet's
         << "at 11.6 screenshot " << shot("third") << "\n";
  write_file(s, script.str());
  const AppResult r = run_app({"--headless", "--scene", "ProtectorPeeling", "--data-dir",
                               (tmp.path() / "data").string(), "--script", s, "--seconds", "11.8"},
                              AppEnv{tmp.path() / "data", false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) {
    EXPECT_EQ(line.find("[warning]"), std::string::npos) << line;
    EXPECT_EQ(line.find("[error]"), std::string::npos) << line;
  }
  const Screenshot idle(shot("idle")), half(shot("half")), second(shot("second")), third(shot("third"));
  ASSERT_TRUE(idle.loaded() && half.loaded() && second.loaded() && third.loaded());
  const Rgb tab = idle.at(kPhoneTab[0], kPhoneTab[1]), lifted = half.at(kPhoneTab[0], kPhoneTab[1]);
  const Rgb tablet_tab = second.at(kTabletTab[0], kTabletTab[1]), tablet = second.at(kTabletWall[0], kTabletWall[1]);
  const Rgb console = third.at(kConsoleWall[0], kConsoleWall[1]);
  EXPECT_TRUE(orange(tab)) << "the film's pull tab sits on its corner: " << tab;
  EXPECT_FALSE(orange(lifted)) << "and goes with the corner: " << lifted;
  EXPECT_TRUE(orange(tablet_tab)) << "the tablet, under a film of its own: " << tablet_tab;
  EXPECT_TRUE(blue(tablet)) << tablet;
  EXPECT_TRUE(violet(console)) << "two films off: the console's box: " << console;
}

}  // namespace
}  // namespace app::testing
