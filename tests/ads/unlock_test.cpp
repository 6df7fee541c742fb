// A locked menu tile through the whole game: the shell's menu, the ad objects
// and the visible test ads. Watching the ad to its end unlocks the tile for
// good and opens its toy; without fill the tile stays locked and the rest of
// the game stays playable.
#include <gtest/gtest.h>

#include <filesystem>

#include "game_launch.h"

namespace ads_test {
namespace {

class Unlock : public ::testing::Test {
 protected:
  ~Unlock() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::filesystem::path dir_ = fresh_launch_dir();
};

TEST_F(Unlock, AWatchedTestAdUnlocksTheTileForGoodAndOpensItsToy) {
  {
    Launch run(dir_, sdk::AdMode::test);
    ASSERT_EQ(run.scene(), "MainMenu");
    // Closing before the countdown ends earns nothing.
    run.tap_tile("LockedToy");
    ASSERT_TRUE(run.ad_screen().full_screen_open());
    run.h.run_seconds(2);
    run.tap(*run.h.find("TestAdClose"));
    run.h.run_seconds(1);
    EXPECT_EQ(run.unlocked(), 0);
    EXPECT_EQ(run.scene(), "MainMenu");

    run.tap_tile("LockedToy");
    ASSERT_TRUE(run.ad_screen().full_screen_open());
    run.h.run_seconds(ads::TestAdScreen::countdown_seconds + 0.2);
    run.tap(*run.h.find("TestAdClose"));
    EXPECT_TRUE(run.h.run_until([&] { return run.scene() == "LockedToy"; }, 5));
    EXPECT_EQ(run.unlocked(), 1);
  }
  Launch again(dir_, sdk::AdMode::test);
  ASSERT_NE(again.tile("LockedToy"), nullptr);
  EXPECT_FALSE(again.tile("LockedToy")->isWatchAd);
  again.tap_tile("LockedToy");
  EXPECT_FALSE(again.ad_screen().full_screen_open());
  EXPECT_TRUE(again.h.run_until([&] { return again.scene() == "LockedToy"; }, 5));
}

TEST_F(Unlock, WithoutFillTheTileStaysLockedAndTheGameStaysPlayable) {
  Launch run(dir_, sdk::AdMode::nofill);
  for (int i = 0; i < 2; ++i) {
    run.tap_tile("LockedToy");
    run.h.run_seconds(2);
    EXPECT_FALSE(run.ad_screen().full_screen_open());
  }
  EXPECT_EQ(run.unlocked(), 0);
  EXPECT_EQ(run.scene(), "MainMenu");
  run.tap_tile("OpenToy");
  EXPECT_TRUE(run.h.run_until([&] { return run.scene() == "OpenToy"; }, 5));
}

}  // namespace
}  // namespace ads_test
