// A player's first session, end to end through the real program: splash, menu,
// the press from its tile, a held press, the next-toy button, home.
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
