// A player's first session, end to end through the real program: splash, menu,
// the press from its tile, a held press, the next-toy button, home; and every
// toy of the grid opened from its tile and left through home.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "shell/catalogue_entry.h"
#include "tests/app/run_app.h"
#include "toys/catalogue.h"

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

// The menu's grid: two columns, rows 590 apart, the first row's middle at 1240
// (reference spots, origin bottom left); scrolled to its end, the last row's at 490.
constexpr int kRowStep = 590;
constexpr int kFirstRowY = 1240;
constexpr int kEndLastRowY = 490;
// A held drag scrolls the grid by its length less the few points a press moves
// before it counts as a drag.
constexpr int kDragSlop = 50;

// Script lines that bring tile `index` of `count` on screen, starting `at`
// seconds, from the grid scrolled by `scrolled` (the menu keeps its scroll
// between visits); returns where to tap it and advances `at` and `scrolled`.
std::pair<int, int> show_tile(std::ostringstream& script, double& at, int& scrolled, size_t index, size_t count) {
  const int x = index % 2 == 0 ? 280 : 800;
  const int row = int(index / 2), last_row = int((count - 1) / 2);
  const int end_scroll = std::max(0, last_row * kRowStep - (kFirstRowY - kEndLastRowY));
  // The first two rows unscrolled; later ones where the second row sits, or the grid's end.
  const int want = row < 2 ? 0 : std::min((row - 1) * kRowStep, end_scroll);
  // Held drags of at most two rows each, still before they lift: no glide after.
  while (scrolled != want) {
    const int step = std::clamp(want - scrolled, -2 * kRowStep, 2 * kRowStep);
    const int from = step > 0 ? 300 : 1500;
    const int to = from + step + (step > 0 ? kDragSlop : -kDragSlop);
    script << "at " << at << " down 0 540 " << from << "\n";
    for (int k = 1; k <= 20; ++k) script << "at " << at + 0.03 * k << " move 0 540 " << from + (to - from) * k / 20 << "\n";
    script << "at " << at + 1.0 << " up 0 540 " << to << "\n";
    at += 1.4;
    scrolled += step;
  }
  if (row < 2) return {x, kFirstRowY - row * kRowStep};
  return {x, want == end_scroll ? kEndLastRowY + (last_row - row) * kRowStep : kFirstRowY - kRowStep};
}

TEST_F(GameFlow, EveryToyOpensFromItsTileAndHomeLeadsBack) {
  // The game's grid in catalogue order (the press first, covered above).
  std::vector<std::string> toys;
  for (const shell::CatalogueEntry& toy : toys::game_catalogue()) toys.push_back(toy.scene);
  ASSERT_EQ(toys.front(), "HydraulicPress");
  toys.erase(toys.begin());
  // A few toys a run, each run a first start of its own: a long visit would
  // meet the rate-us prompt that comes with the first pause of a run.
  constexpr size_t per_run = 3;
  for (size_t first = 0; first < toys.size(); first += per_run) {
    SCOPED_TRACE(toys[first]);
    const std::string run_dir = tmp_.file("run" + std::to_string(first));
    const std::string trace = tmp_.file("t" + std::to_string(first) + ".jsonl");
    std::ostringstream script;
    double t = 3.5;
    int scrolled = 0;  // a run starts at the grid's top
    const size_t end = std::min(toys.size(), first + per_run);
    for (size_t i = first; i < end; ++i) {
      const auto [x, y] = show_tile(script, t, scrolled, i + 1, toys.size() + 1);
      script << "at " << t << " tap " << x << " " << y << "\n";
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
