// A tile locked behind a rewarded ad, through the real program: the test scenes
// add one (LockedProbe) after the game's own toy, in the menu's second cell.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/run_app.h"

namespace app::testing {
namespace {

using nlohmann::json;

struct Activation {
  double t;
  std::string scene;
};

std::vector<Activation> activations_of(const std::string& trace) {
  std::vector<Activation> out;
  std::istringstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const json j = json::parse(line);
    out.push_back({j["t"].get<double>(), j["scene"].get<std::string>()});
  }
  return out;
}

std::vector<std::string> scenes_of(const std::vector<Activation>& list) {
  std::vector<std::string> scenes;
  for (const Activation& a : list) scenes.push_back(a.scene);
  return scenes;
}

// Reference-space spots (origin bottom left): the menu's two tiles and the
// test ad's close button (top right corner). The menu is up from 2.5 s; the
// ad's countdown runs 5 s.
constexpr const char* kPressTile = "280 1240";
constexpr const char* kLockedTile = "800 1240";
constexpr const char* kAdClose = "910 1800";
constexpr double kCountdown = 5;

class AdUnlock : public ::testing::Test {
 protected:
  TempDir tmp_;

  // One headless run on `data` with the script; returns the scene activations.
  std::vector<Activation> play(const std::string& data, const std::string& script, const char* seconds,
                               std::vector<std::string> extra = {}) {
    write_file(tmp_.file("s.txt"), script);
    std::vector<std::string> args = {"--headless", "--data-dir", data,      "--script",          tmp_.file("s.txt"),
                                     "--seconds",  seconds,      "--trace", tmp_.file("t.jsonl")};
    args.insert(args.end(), extra.begin(), extra.end());
    const AppResult r = run_app(args, AppEnv{data, true, false});
    EXPECT_EQ(r.status, 0) << r.err;
    return activations_of(read_file(tmp_.file("t.jsonl")));
  }

  json prefs(const std::string& data) {
    const AppResult r = run_app({"--dump-prefs", "--data-dir", data}, AppEnv{data, true, false});
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
  }

  static std::string tap(double t, const char* spot) {
    std::ostringstream s;
    s << "at " << t << " tap " << spot << "\n";
    return s.str();
  }
};

TEST_F(AdUnlock, WatchingTheAdToTheEndUnlocksTheTileForLaterRuns) {
  const std::string data = (tmp_.path() / "data").string();
  // Closed during the countdown: no reward, the menu stays. Then watched to the end.
  const std::vector<Activation> first =
      play(data, tap(4, kLockedTile) + tap(6, kAdClose) + tap(7.5, kLockedTile) + tap(13.5, kAdClose), "15");
  ASSERT_EQ(scenes_of(first), (std::vector<std::string>{"Splash", "MainMenu", "LockedProbe"}));
  EXPECT_GE(first[2].t, 7.5 + kCountdown) << "the toy opened before the ad was watched";
  EXPECT_EQ(prefs(data).value("WatchAdLockedProbe", 0), 1);

  // The next run opens the toy at the tap, with no ad in between.
  const std::vector<Activation> second = play(data, tap(4, kLockedTile), "6");
  ASSERT_EQ(scenes_of(second), (std::vector<std::string>{"Splash", "MainMenu", "LockedProbe"}));
  EXPECT_LT(second[2].t, 4 + 1.0);
}

TEST_F(AdUnlock, WithoutAnAdTheTileStaysLockedAndTheGamePlaysOn) {
  const std::string data = (tmp_.path() / "data").string();
  const std::vector<Activation> run = play(data, tap(4, kLockedTile) + tap(6, kPressTile), "8", {"--ads", "nofill"});
  ASSERT_EQ(scenes_of(run), (std::vector<std::string>{"Splash", "MainMenu", "HydraulicPress"}));
  EXPECT_GE(run[2].t, 6.0);
  EXPECT_FALSE(prefs(data).contains("WatchAdLockedProbe"));
}

}  // namespace
}  // namespace app::testing
