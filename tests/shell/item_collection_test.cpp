// Item collections: free items, lock badges and rewarded unlocks, for every
// toy's collection.
#include "shell/item_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell_fixture.h"

namespace shell_test {
namespace {

using shell::BadgeRule;
using shell::ItemCollection;
using shell::ItemCollectionInfo;

// What each toy's collection promises, written out apart from the table so a
// slip in either shows.
struct Expected {
  std::string prefix;
  std::set<int> free;
  bool reports;
  bool ignores_same_item;
};

const std::vector<Expected>& expected_collections() {
  static const std::vector<Expected> rows = {
      {"PopIts", {0}, true, true},          {"PopItShapes", {0}, false, false},
      {"PopItToys", {0, 1}, false, false},  {"Fidgets", {0}, true, false},
      {"Pens", {0}, true, false},           {"taser", {0, 1}, true, false},
      {"FanGame", {0}, false, false},       {"Pipe", {0, 1}, false, false},
      {"Soap", {0, 1}, false, false},       {"Candy", {0}, false, false},
      {"mirror", {0, 1}, true, true},       {"COLOR_WHEEL", {0}, true, false},
      {"light", {0, 1}, true, false},       {"ColorLamp", {0}, false, false},
      {"Note", {0}, false, false},          {"books", {0}, true, false},
      {"Slime", {0, 1, 2, 6, 8, 11, 12}, true, false},
      {"color", {0, 1, 2}, false, true},    {"Gun", {0, 1}, false, false},
      {"Flower", {0}, false, false},
  };
  return rows;
}

constexpr int item_count = 14;

class ItemCollections : public ShellRun {
 protected:
  // Buttons with enough children along the badge path, every badge shown as
  // laid out in the editor.
  std::vector<engine::Object*> make_buttons(const ItemCollectionInfo& info, int count = item_count) {
    std::vector<engine::Object*> buttons;
    for (int i = 0; i < count; ++i) {
      engine::Object* button = e().create(std::string(info.prefix) + "Btn" + std::to_string(i));
      engine::Object* level = button;
      for (size_t child : info.badge_path) {
        engine::Object* next = nullptr;
        for (size_t c = 0; c <= child; ++c) next = e().create("Child" + std::to_string(c), &level->transform());
        level = next;
      }
      buttons.push_back(button);
    }
    return buttons;
  }

  // The badge shows the item as locked (for the two-look badge: the locked
  // look is up and the open look is down).
  static bool shows_locked(const ItemCollection& items, int index) {
    engine::Object* badge = items.badge(index);
    if (!badge) return false;
    if (items.info().badge_rule != BadgeRule::two_looks) return badge->active_self();
    engine::Object& open_look = badge->transform().parent()->child(0)->object();
    return badge->active_self() && !open_look.active_self();
  }
  static bool shows_open(const ItemCollection& items, int index) {
    engine::Object* badge = items.badge(index);
    if (!badge) return false;
    if (items.info().badge_rule != BadgeRule::two_looks) return !badge->active_self();
    engine::Object& open_look = badge->transform().parent()->child(0)->object();
    return !badge->active_self() && open_look.active_self();
  }

  // A controller's collection on fresh buttons, recording the toy's selections.
  std::unique_ptr<ItemCollection> collection(std::string_view prefix) {
    auto items = std::make_unique<ItemCollection>(prefix);
    items->set_buttons(make_buttons(items->info()));
    items->set_selector([this](int index) { selections.push_back(index); });
    return items;
  }

  std::vector<int> selections;
};

TEST_F(ItemCollections, TheTableHoldsEveryCollectionOnce) {
  ASSERT_EQ(shell::item_collections().size(), expected_collections().size());
  for (const Expected& row : expected_collections()) {
    SCOPED_TRACE(row.prefix);
    const ItemCollectionInfo* info = shell::find_item_collection(row.prefix);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::set<int>(info->free_items.begin(), info->free_items.end()), row.free);
    EXPECT_EQ(info->reports, row.reports);
    EXPECT_EQ(info->ignores_same_item, row.ignores_same_item);
  }
  EXPECT_EQ(shell::find_item_collection("Popits"), nullptr);
}

// A first run: exactly the free items are stored as unlocked, and only the
// locked items show their badges.
TEST_F(ItemCollections, FirstRunUnlocksTheFreeItemsAndBadgesTheRest) {
  for (const Expected& row : expected_collections()) {
    SCOPED_TRACE(row.prefix);
    prefs().delete_all();
    auto items = collection(row.prefix);
    items->SetUp(e());
    items->ShowBadges(e());
    for (int i = 0; i < item_count; ++i) {
      SCOPED_TRACE(i);
      const bool free = row.free.contains(i);
      EXPECT_EQ(prefs().get_int(row.prefix + std::to_string(i)), free ? 1 : 0);
      EXPECT_EQ(items->IsUnlocked(e(), i), free);
      if (free)
        EXPECT_TRUE(shows_open(*items, i));
      else
        EXPECT_TRUE(shows_locked(*items, i));  // the pop-it toys leave the editor's badge up
    }
  }
}

TEST_F(ItemCollections, SetUpNeverLowersAnUnlockAndBadgeTestsFollowTheTable) {
  prefs().set_int("Fidgets3", 2);  // not 1: "shown when not 1" keeps the badge up
  prefs().set_int("Pens3", 2);     // not 0: "shown when 0" takes it down
  prefs().set_int("PopIts5", 1);
  auto spinners = collection("Fidgets");
  auto pens = collection("Pens");
  auto boards = collection("PopIts");
  for (auto* items : {spinners.get(), pens.get(), boards.get()}) {
    items->SetUp(e());
    items->ShowBadges(e());
  }
  EXPECT_EQ(prefs().get_int("PopIts5"), 1);
  EXPECT_TRUE(boards->badge(5) && !boards->badge(5)->active_self());
  EXPECT_TRUE(spinners->badge(3)->active_self());
  EXPECT_FALSE(pens->badge(3)->active_self());
}

// Pressing a locked item with no ad facade: whether the press is reported is
// the collection's own rule, and the item stays locked.
TEST_F(ItemCollections, ALockedPressReportsOnlyWhereTheCollectionDoes) {
  FakeAnalytics& analytics = install_analytics();
  for (const Expected& row : expected_collections()) {
    SCOPED_TRACE(row.prefix);
    prefs().delete_all();
    analytics.events.clear();
    auto items = collection(row.prefix);
    items->SetUp(e());
    items->Select(e(), 13);
    EXPECT_EQ(analytics.count("RewardedEvents", "OnItemSelection"), row.reports ? 1u : 0u);
    EXPECT_EQ(analytics.events.size(), row.reports ? 1u : 0u);
    EXPECT_FALSE(items->IsUnlocked(e(), 13));
    EXPECT_TRUE(selections.empty());
  }
}

TEST_F(ItemCollections, AnUnlockedPressSelectsAtOnceWithoutAnAd) {
  FakeAds& ads = install_ads();
  FakeAnalytics& analytics = install_analytics();
  auto spinners = collection("Fidgets");
  spinners->SetUp(e());
  spinners->Select(e(), 0);
  EXPECT_EQ(selections, std::vector<int>{0});
  EXPECT_EQ(ads.requests, 0);
  EXPECT_EQ(analytics.events.size(), 0u);
}

// Only a granted reward unlocks; the unlock is on disk after a restart on the
// same data folder.
TEST_F(ItemCollections, OnlyARewardUnlocksAndTheUnlockOutlivesARestart) {
  FakeAds& ads = install_ads();
  auto spinners = collection("Fidgets");
  spinners->SetUp(e());
  spinners->ShowBadges(e());

  spinners->Select(e(), 4);
  ASSERT_EQ(ads.requests, 1);
  ads.decline();  // closed early or failed: nothing runs
  h.run_frames(1);
  EXPECT_FALSE(spinners->IsUnlocked(e(), 4));
  EXPECT_TRUE(spinners->badge(4)->active_self());
  EXPECT_TRUE(selections.empty());

  spinners->Select(e(), 4);  // asks again
  ASSERT_EQ(ads.requests, 2);
  ads.grant();
  h.run_frames(1);
  EXPECT_TRUE(spinners->IsUnlocked(e(), 4));
  EXPECT_FALSE(spinners->badge(4)->active_self());
  EXPECT_EQ(selections, std::vector<int>{4});
  for (int i = 1; i < item_count; ++i) {
    EXPECT_EQ(spinners->IsUnlocked(e(), i), i == 4) << i;
  }

  // The next run reads the same folder.
  e().service<engine::Prefs>().open(dir_);
  engine::PrefStore on_disk;
  ASSERT_EQ(on_disk.open(dir_), engine::PrefStore::OpenResult::loaded);
  EXPECT_EQ(on_disk.get_int("Fidgets4"), 1);
  auto after_restart = collection("Fidgets");
  after_restart->SetUp(e());
  after_restart->ShowBadges(e());
  EXPECT_FALSE(after_restart->badge(4)->active_self());
  EXPECT_TRUE(after_restart->badge(5)->active_self());
  after_restart->Select(e(), 4);
  EXPECT_EQ(ads.requests, 2);
  EXPECT_EQ(selections, (std::vector<int>{4, 4}));
}

TEST_F(ItemCollections, ASecondRewardForTheSameItemChangesNothing) {
  FakeAds& ads = install_ads();
  auto books = collection("books");
  books->SetUp(e());
  books->ShowBadges(e());
  books->Select(e(), 3);
  ads.grant();
  ASSERT_EQ(selections, std::vector<int>{3});
  books->badge(3)->set_active(true);  // anything the toy did since stays as it is
  ads.grant();                        // the stored handler runs once more
  books->Rewarded(e());
  EXPECT_EQ(selections, std::vector<int>{3});
  EXPECT_TRUE(books->badge(3)->active_self());
  EXPECT_EQ(prefs().get_int("books3"), 1);
}

TEST_F(ItemCollections, ALateRewardUnlocksTheItemPressedLast) {
  FakeAds& ads = install_ads();
  auto guns = collection("Gun");
  guns->SetUp(e());
  guns->ShowBadges(e());
  guns->Select(e(), 5);
  guns->Select(e(), 7);
  ads.grant();
  EXPECT_FALSE(guns->IsUnlocked(e(), 5));
  EXPECT_TRUE(guns->IsUnlocked(e(), 7));
  EXPECT_TRUE(guns->badge(5)->active_self());
  EXPECT_FALSE(guns->badge(7)->active_self());
  EXPECT_EQ(selections, std::vector<int>{7});
}

TEST_F(ItemCollections, ARewardAfterTheControllerIsGoneDoesNothing) {
  FakeAds& ads = install_ads();
  auto pens = collection("Pens");
  pens->Select(e(), 6);
  pens.reset();
  ads.grant();
  EXPECT_EQ(prefs().get_int("Pens6"), 0);
  EXPECT_TRUE(selections.empty());
}

TEST_F(ItemCollections, TheCandyBadgeSwapsItsTwoLooksOnUnlock) {
  FakeAds& ads = install_ads();
  auto candies = collection("Candy");
  candies->SetUp(e());
  candies->ShowBadges(e());
  ASSERT_TRUE(shows_open(*candies, 0));
  ASSERT_TRUE(shows_locked(*candies, 2));
  candies->Select(e(), 2);
  ads.grant();
  EXPECT_TRUE(shows_open(*candies, 2));
}

// The pop-it board, the mirror and the slime toy ignore a press on the item
// already selected; every other collection asks again.
TEST_F(ItemCollections, ThePressOnTheSelectedItemIsIgnoredWhereTheRuleHolds) {
  FakeAds& ads = install_ads();
  for (const Expected& row : expected_collections()) {
    SCOPED_TRACE(row.prefix);
    prefs().delete_all();
    ads.requests = 0;
    selections.clear();
    auto items = collection(row.prefix);
    items->SetUp(e());
    items->Select(e(), 0);  // the selected index starts at item 0
    EXPECT_EQ(selections.size(), row.ignores_same_item ? 0u : 1u);

    items->Select(e(), 13);
    ads.decline();
    items->Select(e(), 13);
    EXPECT_EQ(ads.requests, row.ignores_same_item ? 1 : 2);
    ads.decline();
    items->Select(e(), 10);  // another item in between: the next press asks again
    ads.decline();
    const int before = ads.requests;
    items->Select(e(), 13);
    EXPECT_EQ(ads.requests, before + 1);
    ads.grant();
    EXPECT_TRUE(items->IsUnlocked(e(), 13));
  }
}

TEST_F(ItemCollections, NextStepsToTheNextUnlockedItemWithWrapAround) {
  auto soaps = collection("Soap");
  soaps->set_buttons(make_buttons(soaps->info(), 5));
  soaps->SetUp(e());  // 0 and 1
  prefs().set_int("Soap3", 1);
  EXPECT_EQ(soaps->NextUnlocked(e(), 0), 1);
  EXPECT_EQ(soaps->NextUnlocked(e(), 1), 3);
  EXPECT_EQ(soaps->NextUnlocked(e(), 3), 0);
  prefs().delete_all();
  EXPECT_EQ(soaps->NextUnlocked(e(), 2), 2);
}

TEST_F(ItemCollections, APressOutsideTheRowIsLoggedAndIgnored) {
  FakeAds& ads = install_ads();
  auto lamps = collection("ColorLamp");
  lamps->Select(e(), item_count);
  lamps->Select(e(), -1);
  EXPECT_EQ(ads.requests, 0);
  EXPECT_EQ(lamps->selected_index(), 0);
  EXPECT_TRUE(h.log().contains("has no item"));
}

}  // namespace
}  // namespace shell_test
