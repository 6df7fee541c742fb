// A player's first session, end to end through the real program: splash, menu,
// the press from its tile, a held press, the next-toy button, home; and every
// toy of the grid opened from its tile and left through home.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

std::vector<std::string> scenes_of(const std::string& trace) {
  std::vector<std::string> scenes;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) scenes.push_back(json::parse(line)["scene"]);
  return scenes;
}

class GameFlow : public ::testing::Test {
 protected:
  TempDir tmp_;
  AppResult run(const std::vector<std::string>& args) {
    return run_app(args, AppEnv{tmp_.path() / "data", false, false});
  }
  std::vector<std::string> base() { return {"--headless", "--data-dir", (tmp_.path() / "data").string()}; }
};

// Reference-space spots (origin bottom left) of the menu's first tile, the
// press button, and the overlay's home button.
constexpr const char* kScript =
    "at 4 tap 280 1240\n"    // the press tile, once the menu is up
    "at 5 down 0 540 260\n"  // hold the press button...
    "at 13 up 0 540 260\n"   // ...until the ball is flat
    "at 14 tap 130 1776\n";  // home (the next-toy button showed at 5 s into the toy)

TEST_F(GameFlow, SplashMenuPressAndHomeAndTheFirstToyIsRemembered) {
  write_file(tmp_.file("s.txt"), kScript);
  std::vector<std::string> args = base();
  args.insert(args.end(), {"--script", tmp_.file("s.txt"), "--seconds", "16", "--trace", tmp_.file("t.jsonl")});
  const AppResult r = run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> want = {"Splash", "MainMenu", "HydraulicPress", "MainMenu"};
  EXPECT_EQ(scenes_of(read_file(tmp_.file("t.jsonl"))), want);

  // A second process on the same data folder still has the first toy's mark.
  const AppResult dump = run({"--dump-prefs", "--data-dir", (tmp_.path() / "data").string()});
  ASSERT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(json::parse(dump.out).value("IsMainMenu", 0), 1) << dump.out;
}

// A tile of the menu's grid (two columns, rows 590 apart, the first row at
// 1240): where to tap it, and how many slow one-row drags bring it on screen
// first (the grid stops at its end, where its last row sits at 490).
struct TileSpot {
  int drags;
  int x, y;
};

TileSpot tile_spot(size_t index, size_t count) {
  const int x = index % 2 == 0 ? 280 : 800;
  const int row = int(index / 2), last_row = int((count - 1) / 2);
  if (row < 2) return {0, x, 1240 - row * 590};
  // Each drag lifts the grid by a row, until it reaches its end.
  const int drags = std::min(row - 1, last_row - 1);
  const int lift = std::min(drags * 590, last_row * 590 - 750);
  return {drags, x, 1240 - row * 590 + lift};
}

TEST_F(GameFlow, EveryToyOpensFromItsTileAndHomeLeadsBack) {
  // The game's grid in catalogue order (the press first, covered above).
  const std::vector<std::string> toys = {"PopIt",        "BubbleWrap",     "FidgetSpinners", "SoapCutting",
                                         "LightSaber",   "MirrorCleaning", "CarpetCleaning", "PowerWash",
                                         "GrassCutting", "FencePainting"};
  // A few toys a run, each run a first start of its own: a long visit would
  // meet the rate-us prompt that comes with the first pause of a run.
  constexpr size_t per_run = 3;
  for (size_t first = 0; first < toys.size(); first += per_run) {
    SCOPED_TRACE(toys[first]);
    const std::string run_dir = tmp_.file("run" + std::to_string(first));
    const std::string trace = tmp_.file("t" + std::to_string(first) + ".jsonl");
    std::ostringstream script;
    double t = 3.5;
    const size_t end = std::min(toys.size(), first + per_run);
    for (size_t i = first; i < end; ++i) {
      const TileSpot spot = tile_spot(i + 1, toys.size() + 1);
      if (spot.drags > 0) {
        // The menu keeps its place between visits: two flings back to the
        // top, then drags that lift the grid a row each and leave it there.
        script << "at " << t << " drag 540 1400 540 700 0.4\n";
        script << "at " << t + 0.7 << " drag 540 1400 540 700 0.4\n";
        t += 2.2;
        for (int d = 0; d < spot.drags; ++d) {
          // Held still before the lift, so the grid does not glide on.
          script << "at " << t << " down 0 540 500\n";
          for (int step = 1; step <= 10; ++step)
            script << "at " << t + 0.06 * step << " move 0 540 " << 500 + 59 * step << "\n";
          script << "at " << t + 1.2 << " up 0 540 1090\n";
          t += 1.5;
        }
        t += 0.5;
      }
      script << "at " << t << " tap " << spot.x << " " << spot.y << "\n";
      script << "at " << t + 3 << " tap 130 1776\n";  // home
      t += 5.5;
    }
    write_file(tmp_.file("s.txt"), script.str());
    const AppResult r = run_app({"--headless", "--data-dir", run_dir, "--script", tmp_.file("s.txt"), "--seconds",
                                 std::to_string(t), "--trace", trace, "--ads", "off"},
                                AppEnv{run_dir, false, false});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> want = {"Splash", "MainMenu"};
    for (size_t i = first; i < end; ++i) want.insert(want.end(), {toys[i], "MainMenu"});
    EXPECT_EQ(scenes_of(read_file(trace)), want) << r.err;
  }
}

TEST_F(GameFlow, SmallDevicesStopAtTheSplashWarning) {
  struct Case {
    const char* memory;
    std::vector<std::string> scenes;
  };
  const Case cases[] = {{"1024", {"Splash"}}, {"1025", {"Splash", "MainMenu"}}};
  for (const Case& c : cases) {
    std::vector<std::string> args = base();
    args.insert(args.end(), {"--memory-mb", c.memory, "--seconds", "4", "--trace", tmp_.file("m.jsonl")});
    const AppResult r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(scenes_of(read_file(tmp_.file("m.jsonl"))), c.scenes) << c.memory << " MB";
  }
}

}  // namespace
}  // namespace app::testing
