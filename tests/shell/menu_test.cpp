// The menu's grid: badges, locked tiles, the theme, the kept scroll position and
// the remote game order.
#include "engine/ui/scrollbar.h"
#include "shell/game_order.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

using shell::EachScene;
using shell::MainMenuController;

// Looks at the child's own active flag, not at whether its parents are active.
bool shown(const EachScene* tile, size_t child) {
  return tile->transform().child(child)->object().active_self();
}

// Child 0 is the part of the tile that gets tapped, so the badges are children 1 to 6. The result
// comes out in ascending order, and expected lists have to be written that way: {3, 5}, never {5,
// 3}.
std::vector<size_t> shown_badges(const EachScene* tile) {
  std::vector<size_t> out;
  for (size_t c = 1; c <= 6; ++c)
    if (shown(tile, c)) out.push_back(c);
  return out;
}

class Menu : public ShellRun {};

TEST_F(Menu, BadgesFollowTheFlagsAndTheCell) {
  // One row describes two neighbouring tiles with the same flags. The left cell uses the odd badge
  // children and the right cell the even ones, so a tagged toy shows badge 1 on the left and badge
  // 2 on the right.
  struct Case {
    bool tag, fresh, ad;
    std::vector<size_t> cell0, cell1;  // badge children shown in the left and right cell
  };
  const Case cases[] = {
      {false, false, false, {}, {}},  {true, false, false, {1}, {2}},
      {true, true, false, {3}, {4}},  // tagged and new: only the new badge
      {false, true, false, {}, {}},   // new without the tag: no badge
      {false, false, true, {5}, {6}}, {true, true, true, {3, 5}, {4, 6}},
  };
  // Six rows make twelve toys. Toys 2k and 2k + 1 both take row k, which puts each row once in the
  // left cell and once in the right.
  shell::CatalogueList list = stand_in_toys(2 * int(std::size(cases)));
  for (size_t i = 0; i < list.size(); ++i) {
    const Case& c = cases[i / 2];
    list[i].isTag = c.tag;
    list[i].isNew = c.fresh;
    list[i].isWatchAd = c.ad;
  }
  use_catalogue(std::move(list));
  open_menu();
  const auto tiles = this->tiles();
  // Has to be an ASSERT: the loop below indexes cases with i / 2 and would read past the array if
  // there were more tiles.
  ASSERT_EQ(tiles.size(), 2 * std::size(cases));
  for (size_t i = 0; i < tiles.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tiles[i]->index, int(i));
    EXPECT_EQ(tiles[i]->transform().parent()->sibling_index(), int(i % 2));  // cell 0, then cell 1
    EXPECT_EQ(shown_badges(tiles[i]), i % 2 == 0 ? cases[i / 2].cell0 : cases[i / 2].cell1);
  }
}

TEST_F(Menu, ALockedTileAsksForAnAdAndOnceRewardedStaysUnlocked) {
  shell::CatalogueList list = stand_in_toys(3);
  list[1].isWatchAd = true;
  use_catalogue(std::move(list));
  FakeAds& ads = install_ads();
  FakeAnalytics& analytics = install_analytics();
  open_menu();
  // Points into the menu scene that is up now. After the trip to the toy and back the tile is
  // another object, which is why tiles() is asked again below.
  EachScene* locked = tiles()[1];
  tap(locked->transform().child(0)->object());
  EXPECT_EQ(ads.requests, 1);
  EXPECT_EQ(analytics.count("RewardedEvents", "OnGameSelectionToy1"), 1u);
  h.run_seconds(1);
  EXPECT_EQ(scene(), "MainMenu");  // nothing until the reward

  // The checks sit inside the callback to see the state right after the reward: the unlock is
  // already stored, yet this tile still shows its ad badge.
  in_next_frame([&] {
    ads.grant();
    EXPECT_EQ(prefs().get_int("WatchAdToy1"), 1);
    EXPECT_TRUE(shown(locked, 6));  // until the menu is built again
  });
  ASSERT_TRUE(run_until_scene("Toy1"));
  gm().Home();
  ASSERT_TRUE(run_until_scene("MainMenu"));
  EXPECT_FALSE(tiles()[1]->isWatchAd);
  EXPECT_EQ(shown_badges(tiles()[1]), std::vector<size_t>{});
  // The request count stays at 1, so the stored unlock lets this press open the toy without a
  // second ad.
  tiles()[1]->sceneChange();
  EXPECT_EQ(ads.requests, 1);
  EXPECT_TRUE(run_until_scene("Toy1"));
}

TEST_F(Menu, WithoutTheAdFacadeALockedTileStillReportsAndStaysLocked) {
  shell::CatalogueList list = stand_in_toys(2);
  list[0].isWatchAd = true;
  use_catalogue(std::move(list));
  FakeAnalytics& analytics = install_analytics();
  open_menu();
  // Every press is reported, hence the count of 3 below, but with no ad to reward it none of them
  // stores an unlock or leaves the menu.
  for (int i = 0; i < 3; ++i) tiles()[0]->sceneChange();
  h.run_seconds(1);
  EXPECT_EQ(analytics.count("RewardedEvents", "OnGameSelectionToy0"), 3u);
  EXPECT_EQ(scene(), "MainMenu");
  EXPECT_FALSE(prefs().has_key("WatchAdToy0"));
}

TEST_F(Menu, TheRemoteThemePicksTheSpritesAndAnUnknownOneFallsBack) {
  use_catalogue(stand_in_toys(2));
  struct Case {
    bool remote;
    int64_t theme;
    size_t expected;
  };
  // The row without a remote has to come first, because once installed the remote stays for the
  // rest of the test. In that row theme 2 is set but ignored. With the remote present 1 and 2 pick
  // their own sprites, while 3 and -1 fall back to sprite 0.
  for (const Case& c : {Case{false, 2, 0}, Case{true, 1, 1}, Case{true, 2, 2}, Case{true, 3, 0}, Case{true, -1, 0}}) {
    SCOPED_TRACE(c.theme);
    if (c.remote && !telemetry::FirebaseManager::Instance) install_remote();
    // Set before the menu opens, since the sprites are checked on the freshly built menu.
    telemetry::FirebaseManager::bgSelection = c.theme;
    open_menu();
    const MainMenuController& menu = *MainMenuController::instance;
    EXPECT_EQ(menu.bg->sprite, menu.bgSprites[c.expected]);
    EXPECT_EQ(menu.headerbg->sprite, menu.headerSprites[c.expected]);
  }
}

TEST_F(Menu, TheScrollPositionIsKeptAndTheHintPlaysOnTheFirstVisitOnly) {
  use_catalogue(stand_in_toys(12));
  open_menu();
  MainMenuController* menu = MainMenuController::instance.get();
  // Belongs to the menu that is up now and must not be used after the toy opens; the check at the
  // end fetches the new menu's scrollbar.
  engine::Scrollbar& bar = *menu->s_bar->vertical_scrollbar;
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);  // the top
  EXPECT_TRUE(menu->scroll_anim->enabled());
  EXPECT_EQ(shell::Gamemanager::scroll_value, 1);

  menu->s_bar->set_vertical_normalized_position(0.35f);
  h.run_frames(2);
  EXPECT_NEAR(MainMenuController::barValue, 0.35f, 1e-3);
  // Kept to compare the content's offset as well as the bar's value after the menu has been
  // rebuilt.
  const float content_y = menu->s_bar->content->anchored_position().y;

  tiles()[3]->sceneChange();
  ASSERT_TRUE(run_until_scene("Toy3"));
  EXPECT_NEAR(MainMenuController::barValue, 0.35f, 1e-3);
  gm().Home();
  // Waits on the harness directly because run_until_scene would run one more frame. The kept value
  // is checked on arrival and again a frame later, so a new scrollbar that wrote its starting
  // value over barValue would be caught.
  ASSERT_TRUE(h.run_until([&] { return scene() == "MainMenu"; }, 3));
  EXPECT_NEAR(MainMenuController::barValue, 0.35f, 1e-3);
  h.run_frames(1);
  EXPECT_NEAR(MainMenuController::barValue, 0.35f, 1e-3);
  h.run_frames(1);
  menu = MainMenuController::instance.get();
  EXPECT_NEAR(menu->s_bar->vertical_scrollbar->value(), 0.35f, 1e-3);
  EXPECT_NEAR(menu->s_bar->content->anchored_position().y, content_y, 0.5f);
  EXPECT_FALSE(menu->scroll_anim->enabled());
}

TEST_F(Menu, TheScrollHintSwitchesItselfOffAtItsEnd) {
  use_catalogue(stand_in_toys(4));
  open_menu();
  engine::Animator& hint = *MainMenuController::instance->scroll_anim;
  engine::Object* hand = hint.transform().child(0) ? &hint.transform().child(0)->object() : nullptr;
  ASSERT_NE(hand, nullptr);
  // Half a second in, the hand is still showing; three seconds later the animator has disabled
  // itself and hidden the hand.
  h.run_seconds(0.5);
  EXPECT_TRUE(hand->active_self());
  h.run_seconds(3);
  EXPECT_FALSE(hint.enabled());
  EXPECT_FALSE(hand->active_self());
}

// The remote order applies to the tiles and the next-toy thumbnails alike.
class GameOrder : public ShellRun {
 protected:
  GameOrder() { use_catalogue(stand_in_toys(4)); }
  // tiles() sorts by index, so this lists the scenes by their place in the grid, whatever order
  // the engine finds the objects in.
  std::vector<std::string> grid_scenes() {
    std::vector<std::string> out;
    for (EachScene* t : tiles()) out.push_back(t->scene);
    return out;
  }
  // Read from the catalogue and not from the manager, so the result stays in authored order even
  // when a remote order is in force. Tests index into it to spell out the order they expect.
  std::vector<engine::SpritePtr> authored_thumbnails() {
    std::vector<engine::SpritePtr> out;
    for (const auto& entry : shell::active_catalogue()) out.push_back(shell::thumbnail_sprite(e(), entry));
    return out;
  }
};

TEST_F(GameOrder, APermutationReordersBothLists) {
  // Each number is the authored index of the toy that goes in that place, so {2, 0, 3, 1} puts
  // Toy2 first. Read the other way round it would give Toy1, Toy3, Toy0, Toy2.
  install_remote().levelList = telemetry::LevelData{{2, 0, 3, 1}};
  open_menu();
  EXPECT_EQ(grid_scenes(), (std::vector<std::string>{"Toy2", "Toy0", "Toy3", "Toy1"}));
  const auto authored = authored_thumbnails();
  EXPECT_EQ(gm().lvlsp, (std::vector<engine::SpritePtr>{authored[2], authored[0], authored[3], authored[1]}));
  // A second visit sorts the authored lists again rather than the sorted ones.
  tiles()[0]->sceneChange();
  ASSERT_TRUE(run_until_scene("Toy2"));
  // The ring follows the remote order too: Toy2 is in place 0, and place 1 holds Toy0.
  EXPECT_EQ(gm().nextSceneName, "Toy0");
  gm().Home();
  ASSERT_TRUE(run_until_scene("MainMenu"));
  // Sorting the sorted list once more would have given Toy3, Toy2, Toy1, Toy0.
  EXPECT_EQ(grid_scenes(), (std::vector<std::string>{"Toy2", "Toy0", "Toy3", "Toy1"}));
  EXPECT_EQ(gm().lvlsp[0], authored[2]);
}

TEST_F(GameOrder, AnythingButAPermutationKeepsTheAuthoredOrder) {
  struct Case {
    std::optional<telemetry::LevelData> order;
    const char* logged;  // nullptr: nothing logged
  };
  // There are four toys, so an order is used only if it holds each of 0 to 3 once. The rows cover
  // no order, an empty one, one that is too short, one that repeats 1, and one where 4 is out of
  // range. The first two count as no order at all and log nothing.
  const Case cases[] = {
      {std::nullopt, nullptr},
      {telemetry::LevelData{}, nullptr},
      {telemetry::LevelData{{1, 0}}, "The length of game_selectionPrefabs and orderArray must be the same."},
      {telemetry::LevelData{{0, 1, 1, 2}}, "not a permutation"},
      {telemetry::LevelData{{0, 1, 2, 4}}, "not a permutation"},
  };
  telemetry::FirebaseManager& remote = install_remote();
  for (const Case& c : cases) {
    remote.levelList = c.order;
    // A new capture for every row, so a message logged for an earlier row cannot satisfy a later
    // one.
    engine::LogCapture log;
    open_menu();
    EXPECT_EQ(grid_scenes(), (std::vector<std::string>{"Toy0", "Toy1", "Toy2", "Toy3"}));
    EXPECT_EQ(gm().lvlsp, authored_thumbnails());
    if (c.logged) {
      EXPECT_TRUE(log.contains(c.logged));
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
  }
  // The same short order is reported a second time for the thumbnails, with the other list's name
  // in the message.
  remote.levelList = telemetry::LevelData{{1, 0}};
  engine::LogCapture log;
  open_menu();
  EXPECT_TRUE(log.contains("The length of lvlsp and orderArray must be the same."));
}

}  // namespace
}  // namespace shell_test
