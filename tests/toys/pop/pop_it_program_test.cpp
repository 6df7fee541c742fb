// The pop-it board through the real program: a finger dragged along the
// middle row sinks the bubbles it has passed (seen in a frame taken midway),
// then a locked board's button, its test ad watched to the end and closed,
// unlocks that board for good and reports the rewarded request.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

// Reference-space spots (1080 x 1920, origin bottom left): the middle row of
// the first board, from its first bubble to its last, board 1's button and
// the test ad's close button.
constexpr double kRowY = 1026;
constexpr double kFirstBubbleX = 230, kLastBubbleX = 846;
constexpr const char* kLockedButton = "288 300";
constexpr const char* kAdClose = "910 1800";

class Screenshot {
 public:
  explicit Screenshot(const std::string& path) { pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels_, 3)); }
  [[nodiscard]] bool loaded() const { return pixels_ != nullptr; }
  // The mean colour of a small patch around a reference-space point.
  [[nodiscard]] std::array<double, 3> patch(double rx, double ry) const {
    const int cx = int(rx / 1080 * width_), cy = int((1 - ry / 1920) * height_);
    std::array<double, 3> sum{0, 0, 0};
    int n = 0;
    for (int y = cy - 4; y <= cy + 4; ++y)
      for (int x = cx - 4; x <= cx + 4; ++x, ++n)
        for (int k = 0; k < 3; ++k) sum[size_t(k)] += pixels_.get()[(y * width_ + x) * 3 + k];
    for (double& s : sum) s /= n;
    return sum;
  }

 private:
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> pixels_;
  int width_ = 0, height_ = 0, channels_ = 0;
};

double difference(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

TEST(PopItProgram, DraggingSinksBubblesAndAWatchedAdUnlocksALockedBoard) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 1.0 screenshot " << tmp.file("before.png") << "\n"
         << "at 1.5 drag " << kFirstBubbleX - 60 << " " << kRowY << " " << kLastBubbleX + 60 << " " << kRowY
         << " 0.6\n"
         << "at 1.8 screenshot " << tmp.file("midway.png") << "\n"
         << "at 2.6 screenshot " << tmp.file("after.png") << "\n"
         << "at 3.0 tap " << kLockedButton << "\n"
         << "at 9.0 tap " << kAdClose << "\n"
         << "at 10.6 screenshot " << tmp.file("unlocked.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const AppResult r = run_app({"--headless", "--data-dir", data, "--scene", "PopIt", "--script", tmp.file("s.txt"),
                               "--seconds", "11", "--fps", "30"},
                              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  // Midway the first bubble of the row is down and the last one still up; afterwards both are down.
  const Screenshot before(tmp.file("before.png")), midway(tmp.file("midway.png")), after(tmp.file("after.png"));
  ASSERT_TRUE(before.loaded() && midway.loaded() && after.loaded());
  EXPECT_GT(difference(before.patch(kFirstBubbleX, kRowY), midway.patch(kFirstBubbleX, kRowY)), 12);
  EXPECT_LT(difference(before.patch(kLastBubbleX, kRowY), midway.patch(kLastBubbleX, kRowY)), 4);
  EXPECT_GT(difference(before.patch(kLastBubbleX, kRowY), after.patch(kLastBubbleX, kRowY)), 12);
  // The unlocked board (the round one) took the first board's place.
  const Screenshot unlocked(tmp.file("unlocked.png"));
  ASSERT_TRUE(unlocked.loaded());
  EXPECT_GT(difference(before.patch(540, kRowY + 130), unlocked.patch(540, kRowY + 130)), 20);

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  EXPECT_EQ(prefs.value("PopIts0", 0), 1);
  EXPECT_EQ(prefs.value("PopIts1", 0), 1);
  EXPECT_EQ(prefs.value("PopIts2", 0), 0);

  bool reported = false;
  std::istringstream events(read_file(data + "/events.jsonl"));
  for (std::string line; std::getline(events, line);)
    reported = reported || (line.find("RewardedEvents") != std::string::npos &&
                            line.find("OnItemSelection") != std::string::npos);
  EXPECT_TRUE(reported) << read_file(data + "/events.jsonl");
}

}  // namespace
}  // namespace app::testing
