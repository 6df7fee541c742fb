// The book through the real program: three leaves turned by hand (the
// corner dragged across), the automatic turning after a pause, and a locked
// book unlocked by watching the test ad to its end.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

// Reference-space spots (origin bottom left): the open book's right corner,
// a point over its left page, the second book's card and the test ad's close button.
constexpr const char* kRightCorner = "1000 775";
constexpr const char* kOverTheLeft = "150 850";
constexpr const char* kSecondBook = "440 300";
constexpr const char* kAdClose = "910 1800";

struct Mean {
  float r = 0, g = 0, b = 0;
  [[nodiscard]] float distance(const Mean& o) const {
    return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b);
  }
};

// The mean colour of a box of the picture, by fractions of its size (y from the top).
Mean mean_of(const std::string& path, float x0, float x1, float y0, float y1) {
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
  Mean m;
  if (!px) return {-1, -1, -1};
  int count = 0;
  for (int y = int(y0 * float(h)); y < int(y1 * float(h)); ++y)
    for (int x = int(x0 * float(w)); x < int(x1 * float(w)); ++x) {
      const unsigned char* p = px + (size_t(y) * size_t(w) + size_t(x)) * 3;
      m.r += p[0];
      m.g += p[1];
      m.b += p[2];
      ++count;
    }
  stbi_image_free(px);
  m.r /= float(count);
  m.g /= float(count);
  m.b /= float(count);
  return m;
}
// The open book's right and left pages, where their pictures show their skies.
Mean right_page(const std::string& path) {
  return mean_of(path, 0.56f, 0.88f, 0.29f, 0.36f);
}
Mean left_page(const std::string& path) {
  return mean_of(path, 0.12f, 0.44f, 0.29f, 0.36f);
}

TEST(BookProgram, TurnsThreeLeavesByHandThenByItselfAndUnlocksABookThroughATestAd) {
  TempDir tmp;
  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  script << "at 0.8 screenshot " << tmp.file("shut.png") << "\n";
  for (int i = 0; i < 3; ++i) {
    const double t = 1.0 + 2.0 * i;
    script << "at " << t << " down 0 " << kRightCorner << "\n";
    script << "at " << t + 0.2 << " move 0 " << kOverTheLeft << "\n";
    script << "at " << t + 1.2 << " up 0 " << kOverTheLeft << "\n";
    script << "at " << t + 1.8 << " screenshot " << tmp.file("turn" + std::to_string(i) + ".png") << "\n";
  }
  // Left alone, the book turns its next leaf a pause after the last hand turn.
  script << "at 13.5 screenshot " << tmp.file("auto.png") << "\n";
  script << "at 14.0 tap " << kSecondBook << "\n";
  script << "at 20.0 tap " << kAdClose << "\n";
  script << "at 21.0 screenshot " << tmp.file("unlocked.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());

  const AppResult run =
      run_app({"--headless", "--data-dir", data, "--scene", "Book", "--script", tmp.file("s.txt"), "--seconds", "21.5"},
              AppEnv{data, false, true});
  ASSERT_EQ(run.status, 0) << run.err;
  for (const std::string& line : run.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  // Every turn shows new pages on both sides: the turn completed, it did not fall back.
  const std::vector<std::string> shots = {tmp.file("shut.png"), tmp.file("turn0.png"), tmp.file("turn1.png"),
                                          tmp.file("turn2.png"), tmp.file("auto.png")};
  for (size_t i = 1; i < shots.size(); ++i) {
    SCOPED_TRACE(shots[i]);
    const Mean before_r = right_page(shots[i - 1]), after_r = right_page(shots[i]);
    ASSERT_GE(after_r.r, 0);
    EXPECT_GT(before_r.distance(after_r), 6.0f) << "the right page changed";
    EXPECT_GT(left_page(shots[i - 1]).distance(left_page(shots[i])), 6.0f) << "the left page changed";
  }
  // Before the first turn the book lies shut: its left half is the desk, its right the blue cover.
  const Mean cover = right_page(shots[0]);
  EXPECT_GT(cover.b, cover.r + 40);

  // The second book's cover, violet, is on show once the ad has rewarded.
  const Mean violet = right_page(tmp.file("unlocked.png"));
  EXPECT_GT(violet.b, violet.g + 40);
  EXPECT_GT(violet.r, violet.g);

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  EXPECT_EQ(prefs.value("books0", 0), 1);
  EXPECT_EQ(prefs.value("books1", 0), 1);
  EXPECT_EQ(prefs.value("books2", 0), 0);

  std::istringstream events(read_file(data + "/events.jsonl"));
  int rewarded = 0;
  for (std::string line; std::getline(events, line);) {
    const json j = json::parse(line);
    if (j.value("event", "") != "RewardedEvents") continue;
    for (const json& p : j["params"]) rewarded += p.value("name", "") == "OnItemSelection";
  }
  EXPECT_EQ(rewarded, 1);
}

}  // namespace
}  // namespace app::testing
