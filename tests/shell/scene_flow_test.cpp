// The menu, the tiles and the in-toy overlay on the virtual clock.
#include "engine/audio/audio.h"
#include "engine/device/device.h"
#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using shell::Gamemanager;

// Five toys, so Toy4 is the last and the toy after it is Toy0 again.
class SceneFlow : public ShellRun {
 protected:
  SceneFlow() { use_catalogue(stand_in_toys(5)); }
};

TEST_F(SceneFlow, IsMainMenuIsWrittenWhenTheFirstToyStartsAndKeptOnDisk) {
  open_menu();
  EXPECT_FALSE(prefs().has_key("IsMainMenu"));  // the menu alone does not write it
  tap(tiles()[2]->object().transform().child(0)->object());
  ASSERT_TRUE(run_until_scene("Toy2"));
  EXPECT_EQ(prefs().get_int("IsMainMenu"), 1);

  // Opening a second store on the same directory reads back what was saved, as a restarted game
  // would.
  ASSERT_TRUE(prefs().save());
  engine::PrefStore second_process;
  second_process.open(dir_);
  EXPECT_EQ(second_process.get_int("IsMainMenu"), 1);
}

TEST_F(SceneFlow, ATileOpensItsToyAtOnceOrBehindTheLoadingOverlay) {
  // The static flag alone decides whether the overlay shows; both ways have to end in the same toy
  // with the same next toy.
  for (bool through_overlay : {false, true}) {
    SCOPED_TRACE(through_overlay);
    install_remote();
    telemetry::FirebaseManager::isLoading = through_overlay;
    open_menu();
    tiles()[1]->sceneChange();
    EXPECT_EQ(gm().loading_shown(), through_overlay);
    ASSERT_TRUE(run_until_scene("Toy1"));
    EXPECT_FALSE(gm().loading_shown());  // the toy's Init hides it
    EXPECT_EQ(gm().nextSceneName, "Toy2");
  }
}

TEST_F(SceneFlow, TheLastTileMakesTheFirstToyNext) {
  open_menu();
  tiles().back()->sceneChange();
  // Checked before the load finishes: the press itself has already moved the index from the last
  // toy round to 0.
  EXPECT_EQ(gm().index, 0);
  EXPECT_EQ(gm().nextSceneName, "Toy0");
  ASSERT_TRUE(run_until_scene("Toy4"));
  press_next_when_shown();
  EXPECT_TRUE(run_until_scene("Toy0"));
}

TEST_F(SceneFlow, EveryFifthNextPressAsksForARewardedAdFirst) {
  FakeAds& ads = install_ads();
  FakeAnalytics& analytics = install_analytics();
  open_menu();
  tiles()[0]->sceneChange();
  ASSERT_TRUE(run_until_scene("Toy0"));
  // Starting from Toy0, press n opens Toy n, and countScene equals the number of presses so far.
  // After four presses Toy4 is up and the count is 4.
  for (int press = 1; press <= 4; ++press) {
    press_next_when_shown();
    ASSERT_TRUE(run_until_scene("Toy" + std::to_string(press)));
    EXPECT_EQ(gm().countScene, press);
  }
  // The toy reached by the fourth press shows the badge, and its press is gated.
  EXPECT_TRUE(gm().isBubblead);
  EXPECT_TRUE(gm().adIcons->active_self());
  press_next_when_shown();
  EXPECT_EQ(ads.requests, 1);
  // The gated press is reported once and the scene stays put for as long as the ad has no outcome.
  EXPECT_EQ(analytics.count("RewardedEvents", "OnGameSelectionBubble"), 1u);
  h.run_seconds(1);
  EXPECT_EQ(scene(), "Toy4");

  ads.decline();  // the gate stays; a second press asks again
  tap(*gm().nextlvl_btn);
  EXPECT_EQ(ads.requests, 2);
  EXPECT_EQ(scene(), "Toy4");

  // The tile press that began this test was for Toy0 as well, so the report made on the reward is
  // checked as an increase of one, not as a total.
  const size_t reported = analytics.count("Tovanel Game", "Toy0");
  ads.grant();
  // The reward clears the count and opens the toy the press was meant for, so the badge is gone in
  // Toy0.
  EXPECT_EQ(gm().countScene, 0);
  EXPECT_EQ(analytics.count("Tovanel Game", "Toy0"), reported + 1);
  ASSERT_TRUE(run_until_scene("Toy0"));
  EXPECT_FALSE(gm().isBubblead);
  EXPECT_FALSE(gm().adIcons->active_self());
}

TEST_F(SceneFlow, TheNextPressReportsTheSceneItOpensAndASecondPressDuringTheLoadDoesNothing) {
  FakeAnalytics& analytics = install_analytics();
  open_menu();
  tiles()[0]->sceneChange();
  ASSERT_TRUE(run_until_scene("Toy0"));
  press_next_when_shown();
  EXPECT_EQ(analytics.count("Tovanel Game", "Toy1"), 1u);
  // The next name moves on at the press, while Toy1 is still loading. A second press that got
  // through would therefore skip a toy, which the checks below rule out.
  EXPECT_EQ(gm().nextSceneName, "Toy2");
  gm().sceneChange();  // the overlay is already up
  EXPECT_EQ(gm().countScene, 1);
  EXPECT_EQ(analytics.count("Tovanel Game"), 2u);  // the tile's and the first next press
  EXPECT_TRUE(run_until_scene("Toy1"));
}

TEST_F(SceneFlow, GoingHomeWithinFiveSecondsKeepsTheNextButtonOffTheMenu) {
  open_menu();
  tiles()[0]->sceneChange();
  ASSERT_TRUE(run_until_scene("Toy0"));
  // Home is pressed two seconds into the toy, before the next button is due at five.
  h.run_seconds(2);
  tap(*gm().home_btn);
  EXPECT_TRUE(gm().isPause);
  EXPECT_TRUE(e().service<engine::Audio>().paused());
  ASSERT_TRUE(run_until_scene("MainMenu"));
  // Runs well past the moment the button was due, so a show left over from the toy would be
  // noticed on the menu.
  h.run_seconds(6);
  EXPECT_FALSE(gm().nextlvl_btn->active_self());
  EXPECT_FALSE(gm().home_btn->active_self());
  EXPECT_FALSE(gm().isPause);
}

TEST_F(SceneFlow, ASecondToyOpenedWithinFiveSecondsShowsNextEarly) {
  open_menu();
  tiles()[0]->sceneChange();
  ASSERT_TRUE(run_until_scene("Toy0"));
  // Leaving the toy does not cancel the show it has pending. The button is due five seconds after
  // this moment, even though another toy is open by then.
  const double first_start = h.now();
  h.run_seconds(1);
  gm().Home();
  ASSERT_TRUE(run_until_scene("MainMenu"));
  tiles()[3]->sceneChange();
  ASSERT_TRUE(run_until_scene("Toy3"));
  const double second_start = h.now();
  ASSERT_TRUE(h.run_until([&] { return gm().nextlvl_btn->active_self(); }, 5.5));
  // A show timed from the second toy would come five seconds after second_start, so an earlier one
  // can only belong to the first toy.
  EXPECT_LT(h.now(), second_start + 4.9);  // the first toy's pending show
  EXPECT_NEAR(h.now(), first_start + 5.0, 0.1);
}

TEST_F(SceneFlow, LeavingAToyPutsBothGravitiesBack) {
  for (bool by_home : {true, false}) {
    SCOPED_TRACE(by_home);
    open_menu();
    tiles()[0]->sceneChange();
    ASSERT_TRUE(run_until_scene("Toy0"));
    // Any values that differ from the defaults will do; they stand for a toy that changes gravity
    // for its own play.
    e().service<engine::Physics2D>().set_gravity(engine::Vec2(4, 1));
    e().service<engine::Physics3D>().set_gravity(engine::Vec3(0, 0, 9));
    if (by_home) {
      gm().Home();
    } else {
      // Past the five seconds after which the next button appears, so this is a time at which a
      // player could press it.
      h.run_seconds(5.1);
      gm().sceneChange();
    }
    // Read before another frame runs, so both gravities must be back by the time the call returns.
    EXPECT_EQ(e().service<engine::Physics2D>().gravity(), engine::Vec2(0, -9.81f));
    EXPECT_EQ(e().service<engine::Physics3D>().gravity(), engine::Vec3(0, -9.81f, 0));
    // Lets the scene change finish before the next pass opens the menu again.
    h.run_seconds(1);
  }
}

TEST_F(SceneFlow, TheSettingsButtonPausesAToyButNotTheMenu) {
  open_menu();
  // The same panel opens from the menu and from a toy. Only in a toy does it also set isPause and
  // pause the audio, and closing it undoes both.
  tap(*e().find("Menu Setting Button"));
  EXPECT_TRUE(gm().settingPanel->active_self());
  EXPECT_FALSE(e().service<engine::Audio>().paused());
  EXPECT_FALSE(gm().isPause);
  tap(*e().find("Close Button"));
  EXPECT_FALSE(gm().settingPanel->active_self());

  tiles()[0]->sceneChange();
  ASSERT_TRUE(run_until_scene("Toy0"));
  tap(*gm().setting_btn);
  EXPECT_TRUE(gm().settingPanel->active_self());
  EXPECT_TRUE(gm().isPause);
  EXPECT_TRUE(e().service<engine::Audio>().paused());
  tap(*e().find("Close Button"));
  EXPECT_FALSE(gm().settingPanel->active_self());
  EXPECT_FALSE(gm().isPause);
  EXPECT_FALSE(e().service<engine::Audio>().paused());
}

TEST_F(SceneFlow, AStartInAToyFindsTheOverlay) {
  // Goes straight to a toy without opening the menu, so the overlay has to be there already.
  e().load_scene_now("Toy3");
  h.run_frames(2);
  ASSERT_NE(Gamemanager::instance, nullptr);
  EXPECT_TRUE(gm().home_btn->active_self());
  EXPECT_EQ(prefs().get_int("IsMainMenu"), 1);
  EXPECT_EQ(gm().nextSceneName, "Toy4");  // the ring goes on from the toy the run started in
  gm().Home();
  ASSERT_TRUE(run_until_scene("MainMenu"));
  // Coming to the menu afterwards must not leave a second manager beside the first.
  EXPECT_EQ(e().find_objects_of_type<Gamemanager>().size(), 1u);
}

TEST_F(SceneFlow, NextFromASceneOutsideTheCatalogueOpensTheFirstToy) {
  // Registered with the engine but not in the catalogue, so it has no place in the ring. Next then
  // starts the ring at Toy0, and Toy1 follows.
  e().register_scene("Gallery", build_toy);
  e().load_scene_now("Gallery");
  h.run_frames(2);
  ASSERT_NE(Gamemanager::instance, nullptr);
  press_next_when_shown();
  ASSERT_TRUE(run_until_scene("Toy0"));
  EXPECT_FALSE(gm().loading_shown());
  EXPECT_EQ(gm().nextSceneName, "Toy1");
}

TEST_F(SceneFlow, ATilePressWithoutTheManagerDoesNothing) {
  open_menu();
  e().destroy(&gm().object());
  // The object is gone only after a frame has run. From here on gm() must not be called, as it
  // dereferences the empty instance.
  h.run_frames(1);
  ASSERT_EQ(Gamemanager::instance, nullptr);
  tiles()[0]->sceneChange();
  h.run_frames(5);
  EXPECT_EQ(scene(), "MainMenu");
}

}  // namespace
}  // namespace shell_test
