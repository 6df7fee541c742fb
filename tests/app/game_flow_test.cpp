// A player's first session, end to end through the real program: splash, menu,
// the press from its tile, a held press, the next-toy button, home; and every
// toy of the grid opened from its tile and left through home.
#include <gtest/gtest.h>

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
    "at 4 tap 280 1240\n"      // the press tile, once the menu is up
    "at 5 down 0 540 260\n"    // hold the press button...
    "at 13 up 0 540 260\n"     // ...until the ball is flat
    "at 14 tap 130 1776\n";    // home (the next-toy button showed at 5 s into the toy)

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

// A tile of the menu's grid (two columns, rows 590 apart): where to tap it, and
// whether the grid must be scrolled to its end first to bring it on screen.
struct TileSpot {
  bool scrolled;
  int x, y;
};

TileSpot tile_spot(size_t index, size_t tiles) {
  const int x = index % 2 == 0 ? 280 : 800;
  const size_t row = index / 2;
  if (row < 2) return {false, x, 1240 - int(row) * 590};
  // Scrolled to the end, the grid's last row sits at 490.
  return {true, x, 490 + int((tiles - 1) / 2 - row) * 590};
}

TEST_F(GameFlow, EveryToyOpensFromItsTileAndHomeLeadsBack) {
  // The game's grid in catalogue order (the press first, covered above).
  const std::vector<std::string> toys = {"PopIt", "BubbleWrap", "FidgetSpinners", "SoapCutting", "PaperShredder", "LightSaber"};
  std::ostringstream script;
  double t = 3.5;
  for (size_t i = 0; i < toys.size(); ++i) {
    const TileSpot spot = tile_spot(i + 1, toys.size() + 1);
    if (spot.scrolled) {
      script << "at " << t << " drag 540 700 540 1400 0.4\n";
      t += 1.5;
    }
    script << "at " << t << " tap " << spot.x << " " << spot.y << "\n";
    script << "at " << t + 3 << " tap 130 1776\n";  // home
    t += 5.5;
  }
  write_file(tmp_.file("s.txt"), script.str());
  std::vector<std::string> args = base();
  args.insert(args.end(), {"--script", tmp_.file("s.txt"), "--seconds", std::to_string(t), "--trace",
                           tmp_.file("t.jsonl"), "--ads", "off"});
  const AppResult r = run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> want = {"Splash", "MainMenu"};
  for (const std::string& toy : toys) want.insert(want.end(), {toy, "MainMenu"});
  EXPECT_EQ(scenes_of(read_file(tmp_.file("t.jsonl"))), want) << r.err;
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
