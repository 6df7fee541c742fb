// The settings card over each toy, through the real program: the card is
// opened, every switch flipped and fingers slid across the card where the toy
// lies behind it, then the card is closed. The toy must not have felt any of
// it: the part of the screen the card covered looks as it did before (no dome
// pressed, no bubble popped, no spin, no press, no cut, no blade).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

// Reference-space spots (1080 x 1920, origin bottom left) of the overlay's
// settings button and of the card: its three switches and its close button.
constexpr const char* kSettingButton = "310 1770";
constexpr double kSwitchX = 875;
constexpr double kSwitchY[] = {1190, 1020, 850};  // music, sound, vibration
constexpr const char* kClose = "950 1490";
// The card's face, where it hides the toy.
constexpr double kCardLeft = 90, kCardRight = 990, kCardBottom = 390, kCardTop = 1530;

class Picture {
 public:
  explicit Picture(const std::string& path) {
    pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels_, 3));
  }
  [[nodiscard]] bool loaded() const { return pixels_ != nullptr; }
  // Of the pixels under the card, the share whose colour moved by more than `by` (sum over channels).
  [[nodiscard]] double changed_under_card(const Picture& other, int by) const {
    const int x0 = int(kCardLeft / 1080 * width_), x1 = int(kCardRight / 1080 * width_);
    const int y0 = int((1 - kCardTop / 1920) * height_), y1 = int((1 - kCardBottom / 1920) * height_);
    int changed = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x, ++all) {
        const unsigned char* a = pixels_.get() + (y * width_ + x) * 3;
        const unsigned char* b = other.pixels_.get() + (y * width_ + x) * 3;
        changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > by;
      }
    return all ? double(changed) / all : 1;
  }

 private:
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> pixels_;
  int width_ = 0, height_ = 0, channels_ = 0;
};

// Settled toy, card, switches, slides, card closed, settled again.
std::string card_script(const std::string& before, const std::string& after) {
  std::ostringstream s;
  s << "at 2.0 screenshot " << before << "\n"
    << "at 2.2 tap " << kSettingButton << "\n";
  double t = 2.4;
  for (double y : kSwitchY) s << "at " << (t += 0.3) << " tap " << kSwitchX << " " << y << "\n";
  // Across the card one way and down it the other, as a player trying the toy behind it would.
  s << "at 3.6 drag 150 1000 930 1000 0.4\n"
    << "at 4.1 drag 300 1400 800 500 0.4\n"
    << "at 4.6 down 0 540 760\n";
  for (int i = 1; i <= 8; ++i)
    s << "at " << 4.6 + 0.04 * i << " move 0 " << 540 - 40 * i << " " << 760 + 30 * i << "\n";
  s << "at 5.0 up 0 220 1000\n"
    << "at 5.2 tap " << kClose << "\n"
    << "at 6.0 screenshot " << after << "\n";
  return s.str();
}

class SettingsCardOverToy : public ::testing::TestWithParam<const char*> {};

TEST_P(SettingsCardOverToy, TouchesOnTheCardNeverReachTheToy) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  const std::string before = tmp.file("before.png"), after = tmp.file("after.png");
  write_file(tmp.file("s.txt"), card_script(before, after));
  const AppResult r = run_app({"--headless", "--data-dir", data, "--scene", GetParam(), "--script", tmp.file("s.txt"),
                               "--seconds", "6.1", "--fps", "20", "--seed", "5"},
                              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;

  const Picture a(before), b(after);
  ASSERT_TRUE(a.loaded() && b.loaded());
  const double changed = a.changed_under_card(b, 60);
  RecordProperty("changed_under_card", std::to_string(changed));
  EXPECT_LT(changed, 0.01) << changed * 100 << "% of the toy behind the card changed";
}

std::string toy_name(const ::testing::TestParamInfo<const char*>& info) {
  return info.param;
}

INSTANTIATE_TEST_SUITE_P(Toys, SettingsCardOverToy,
                         ::testing::Values("HydraulicPress", "SoapCutting", "PopIt", "BubbleWrap", "FidgetSpinners",
                                           "LightSaber", "SlimeToy"),
                         toy_name);

}  // namespace
}  // namespace app::testing
