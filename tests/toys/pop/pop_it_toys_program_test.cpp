// The pop-it toys through the real program: the lit bubbles are read off a
// first run's screenshot by their glow; a second run on the same seed
// presses those five, wins the turn and sees five other bubbles light up,
// then watches a test ad for a locked animal, which unlocks it for good.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

constexpr const char* kSeed = "11";
constexpr const char* kLockedCard = "540 300";
constexpr const char* kAdClose = "910 1800";

struct Spot {
  double x, y;  // reference space: 1080 x 1920, origin bottom left
};

// The centres of the glowing spots in a screenshot: near-white warm yellow,
// brighter than any silicone or the table, in blobs the size of a bubble.
std::vector<Spot> glowing_spots(const std::string& path) {
  int w = 0, h = 0, n = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> px(stbi_load(path.c_str(), &w, &h, &n, 3), stbi_image_free);
  if (!px) return {};
  std::vector<char> glow(size_t(w) * size_t(h), 0);
  for (int i = 0; i < w * h; ++i) {
    const unsigned char* p = px.get() + i * 3;
    glow[size_t(i)] = p[0] > 240 && p[1] > 228 && p[2] > 120 && p[2] < 225 ? 1 : 0;
  }
  std::vector<Spot> out;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (!glow[size_t(start)]) continue;
    double sx = 0, sy = 0;
    int area = 0;
    stack.assign(1, start);
    glow[size_t(start)] = 0;
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      const int x = i % w, y = i / w;
      sx += x, sy += y, ++area;
      const int next[4] = {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1, y + 1 < h ? i + w : -1};
      for (int j : next)
        if (j >= 0 && glow[size_t(j)]) glow[size_t(j)] = 0, stack.push_back(j);
    }
    if (area * 4000 < w * h) continue;  // sheen and specks
    out.push_back({sx / area / w * 1080, (1 - sy / area / h) * 1920});
  }
  return out;
}

bool same_spots(const std::vector<Spot>& a, const std::vector<Spot>& b) {
  if (a.size() != b.size()) return false;
  return std::all_of(a.begin(), a.end(), [&](const Spot& s) {
    return std::any_of(b.begin(), b.end(), [&](const Spot& t) { return std::abs(s.x - t.x) + std::abs(s.y - t.y) < 20; });
  });
}

TEST(PopItToysProgram, PressingTheFiveLitBubblesWinsATurnAndAWatchedAdUnlocksAnAnimal) {
  TempDir tmp;
  // First look: which five bubbles this seed lights.
  const std::string first_data = (tmp.path() / "first").string();
  write_file(tmp.file("look.txt"), "at 1.0 screenshot " + tmp.file("lit.png") + "\n");
  const AppResult look = run_app({"--headless", "--data-dir", first_data, "--scene", "PopItToys", "--seed", kSeed,
                                  "--script", tmp.file("look.txt"), "--seconds", "2", "--fps", "30"},
                                 AppEnv{first_data, false, true});
  ASSERT_EQ(look.status, 0) << look.err;
  const std::vector<Spot> lit = glowing_spots(tmp.file("lit.png"));
  ASSERT_EQ(lit.size(), 5u);

  const std::string data = (tmp.path() / "data").string();
  std::ostringstream script;
  double t = 1.2;
  for (const Spot& s : lit) {
    script << "at " << t << " tap " << s.x << " " << s.y << "\n";
    t += 0.3;
  }
  script << "at " << t + 0.2 << " screenshot " << tmp.file("confetti.png") << "\n"
         << "at " << t + 2.4 << " screenshot " << tmp.file("next.png") << "\n"
         << "at " << t + 2.6 << " tap " << kLockedCard << "\n"
         << "at " << t + 10.4 << " tap " << kAdClose << "\n"
         << "at " << t + 12.0 << " screenshot " << tmp.file("unlocked.png") << "\n";
  write_file(tmp.file("s.txt"), script.str());
  const AppResult r = run_app({"--headless", "--data-dir", data, "--scene", "PopItToys", "--seed", kSeed, "--script",
                               tmp.file("s.txt"), "--seconds", std::to_string(int(t + 13)), "--fps", "30"},
                              AppEnv{data, false, true});
  ASSERT_EQ(r.status, 0) << r.err;
  for (const std::string& line : r.err_lines()) EXPECT_EQ(line.find("warning"), std::string::npos) << line;

  // The turn was won: a new set of five lit bubbles.
  const std::vector<Spot> next = glowing_spots(tmp.file("next.png"));
  EXPECT_EQ(next.size(), 5u);
  EXPECT_FALSE(same_spots(lit, next));
  // The unlocked animal comes in with a pattern of its own.
  EXPECT_EQ(glowing_spots(tmp.file("unlocked.png")).size(), 5u);

  const AppResult dump = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, false, false});
  ASSERT_EQ(dump.status, 0) << dump.err;
  const json prefs = json::parse(dump.out);
  EXPECT_EQ(prefs.value("PopItToys1", 0), 1);
  EXPECT_EQ(prefs.value("PopItToys2", 0), 1);
  EXPECT_EQ(prefs.value("PopItToys3", 0), 0);
}

}  // namespace
}  // namespace app::testing
