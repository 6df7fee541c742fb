// The game's own panels draw with glyphs made before they show: a visit of
// the menu, the rewarded test ad counting down to its reward, a toy with its
// banner and its settings card, and home again through the loading screen
// makes none while drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/ui/text_prebake.h"
#include "shell/gamemanager.h"
#include "game_launch.h"

namespace ads_test {
namespace {

struct DebugLines {
  DebugLines() { engine::Log::set_min_level(engine::LogLevel::debug); }
  ~DebugLines() { engine::Log::set_min_level(engine::LogLevel::info); }
};

TEST(PanelGlyphs, AVisitOfTheAdPanelsBannerAndSettingsBakesNoGlyphDuringPlay) {
  const std::filesystem::path dir = fresh_launch_dir();
  {
    Launch run(dir, sdk::AdMode::test);
    ASSERT_EQ(run.scene(), "MainMenu");
    run.h.engine().service<engine::GlyphQueue>().finish();  // what the worker does while the menu shows
    const DebugLines debug;
    const engine::LogCapture logs;
    const auto tap = [&](const char* name) {
      engine::Object* o = run.h.find(name);
      ASSERT_NE(o, nullptr) << name;
      run.tap(*o);
    };

    run.tap_tile("LockedToy");
    ASSERT_TRUE(run.ad_screen().full_screen_open());
    run.h.run_seconds(ads::TestAdScreen::countdown_seconds + 0.2);  // every digit, then "Reward!"
    tap("TestAdClose");
    ASSERT_TRUE(run.h.run_until([&] { return run.scene() == "LockedToy"; }, 5));
    EXPECT_TRUE(run.h.run_until([&] { return run.h.find("TestBanner") != nullptr; }, 10));
    // What a toy's scene does as it starts: the overlay's buttons come up.
    ASSERT_NE(shell::Gamemanager::instance, nullptr);
    shell::Gamemanager::instance->Init();
    run.h.run_frames(2);

    tap("Setting Button");
    EXPECT_NE(run.h.find("Setting Panel"), nullptr);
    run.h.run_seconds(0.5);
    tap("Close Button");
    tap("Home Button");
    EXPECT_TRUE(run.h.run_until([&] { return run.scene() == "MainMenu"; }, 5));
    run.h.run_seconds(0.5);

    EXPECT_TRUE(logs.contains("prebaked"));  // the debug lines do reach the capture
    for (const engine::LogLine& l : logs.lines()) EXPECT_EQ(l.text.find("glyph baked during play"), std::string::npos) << l.text;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace ads_test
