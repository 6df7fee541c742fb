/*
 * Holds the fixed data for the unlockable item collections and looks rows up by key prefix.
 * build_table() fills the rows through entry(), then a second pass sets two behaviour flags that
 * entry() leaves at their defaults. item_collections() keeps the finished table in a
 * function-local static, so it is built on the first call and shared afterwards.
 * find_item_collection() searches that same table, and the pointers it returns stay valid because
 * the table is const and never resized.
 */
#include "shell/item_collections_table.h"

#include <utility>

namespace shell {

namespace {

using enum FreeItemsAt;
using enum BadgeRule;

// The arguments are positional, and the two brace lists are easy to swap: free item indexes come
// first, the badge path second. The Slime row, for example, frees items 0, 1, 2, 6, 8, 11 and 12,
// giving keys "Slime0" to "Slime12", and its path {0, 2} means child 0 of the button, then child 2
// of that child. The text fields are views that copy nothing, so callers must pass string literals
// or other text that outlives the table.
ItemCollectionInfo entry(std::string_view prefix, std::string_view controller, std::string_view toy,
                         std::string_view count_list, FreeItemsAt at, std::vector<int> free_items,
                         std::vector<size_t> badge_path, BadgeRule rule, std::string_view select_name,
                         std::string_view reward_name, bool reports) {
  ItemCollectionInfo info;
  info.prefix = prefix;
  info.controller = controller;
  info.toy = toy;
  info.count_list = count_list;
  info.free_items_at = at;
  // The two vectors arrive by value, so moving them hands over their storage without a second
  // copy.
  info.free_items = std::move(free_items);
  info.badge_path = std::move(badge_path);
  info.badge_rule = rule;
  info.select_name = select_name;
  info.reward_name = reward_name;
  info.reports = reports;
  return info;
}

std::vector<ItemCollectionInfo> build_table() {
  std::vector<ItemCollectionInfo> t;
  // Matches the number of rows below. It merely avoids regrowth, so a further row would still
  // work.
  t.reserve(20);
  // Buttons under a shared parent ("btn_transform") are listed in child order;
  // the path starts at the button itself.
  t.push_back(entry("PopIts", "PopController", "pop-it board", "popIts", created, {0}, {0}, shown_when_zero,
                    "PopItsSelection", "Rewarded", true));
  // The key is the prefix plus a decimal index, here "PopItShapes0". No prefix in the table ends
  // in a digit, which keeps the keys of different collections from colliding.
  t.push_back(entry("PopItShapes", "PopItShapeController", "pop-it shapes", "_selectionBtns", started, {0}, {1},
                    shown_when_zero, "Selection", "UnlockNewPopIts", false));
  t.push_back(entry("PopItToys", "PopItToyGameController", "pop-it toys", "_popItToys", created, {0, 1}, {0},
                    hidden_when_one, "Selection", "OnRewarded", false));
  t.push_back(entry("Fidgets", "SpinnerManager", "fidget spinners", "Spinners", created, {0}, {1},
                    shown_when_not_one, "changeSpinners", "Rewarded", true));
  t.push_back(entry("Pens", "PenController", "click pens", "selectionbtns", created, {0}, {1}, shown_when_zero,
                    "SelectPen", "OnReward", true));
  t.push_back(entry("taser", "ReferenceContainer", "taser", "taserBtn", created, {0, 1}, {0}, shown_when_zero,
                    "selTaser", "OnReward", true));
  t.push_back(entry("FanGame", "FanGameController", "desk fan", "_selectionBtns", started, {0}, {0},
                    shown_when_zero, "Selection", "UnlockNewFan", false));
  t.push_back(entry("Pipe", "StretchPipeController", "stretch pipe", "selectionbtn", created, {0, 1}, {0},
                    shown_when_zero, "PipeSelection", "OnReward", false));
  t.push_back(entry("Soap", "SoapCuttingController", "soap cutting", "_selectionBtns", started, {0, 1}, {0},
                    shown_when_zero, "Selection", "UnlockNewFan", false));
  // The one row with two_looks: path {1} leads to the locked look, while child 0 is the open look
  // it swaps with.
  t.push_back(entry("Candy", "SquidGameController", "candy needle", "Candies", created, {0}, {1}, two_looks,
                    "SelectTheCandy", "UnloclCandy", false));
  t.push_back(entry("mirror", "CleaningMirror", "mirror cleaning", "mirrors", created, {0, 1}, {0},
                    shown_when_not_one, "PopItsSelection", "Rewarded", true));
  t.push_back(entry("COLOR_WHEEL", "ColorWheelController", "colour wheel", "_selectionBtn", created, {0}, {1},
                    shown_when_not_one, "SelectWheel", "UnlockWheel", true));
  t.push_back(entry("light", "LightSaberGameManager", "light saber", "sabersBtn", created, {0, 1}, {0},
                    shown_when_zero, "selectLightSaber", "OnReward", true));
  t.push_back(entry("ColorLamp", "ColorLampGameController", "colour lamp", "_selectionBtns", started, {0}, {2},
                    shown_when_zero, "Selection", "UnlockNewLamp", false));
  t.push_back(entry("Note", "MoneyThrower", "money thrower", "btns", started, {0}, {1}, shown_when_not_one,
                    "Noteselect", "WatchVideo", false));
  t.push_back(entry("books", "PageController", "book", "btns", created, {0}, {2}, shown_when_zero, "SelectBook",
                    "WatchAdBooks", true));
  // One Cell per item, each carrying its own index; the badge sits under the cell's first child.
  t.push_back(entry("Slime", "Cell", "slime simulator", "m_nIndex", started, {0, 1, 2, 6, 8, 11, 12}, {0, 2},
                    shown_when_zero, "onClick", "reward", true));
  t.push_back(entry("color", "SlimeWireController", "slime toy", "_colors", created, {0, 1, 2}, {0},
                    shown_when_zero, "PopItsSelection", "Rewarded", false));
  t.push_back(entry("Gun", "GamePlayManagerScript", "toy guns", "gunsBtn", created, {0, 1}, {0}, shown_when_zero,
                    "selGun", "OnReward", false));
  t.push_back(entry("Flower", "FlowerPetalHandler", "flower petals", "btns", created, {0}, {2}, shown_when_zero,
                    "changeFlower", "WatchAdFlower", false));

  // Iterates by reference, since the flags must land in the stored rows and not in copies.
  for (ItemCollectionInfo& info : t) {
    // This flag is matched on the controller and the next one on the prefix, both by exact text,
    // so renaming either in a row above silently drops its flag. PopIts gets both flags, mirror
    // just the first, Soap just the second.
    info.ignores_same_item = info.controller == "PopController" || info.controller == "CleaningMirror" ||
                             info.controller == "SlimeWireController";
    info.next_button = info.prefix == "PopIts" || info.prefix == "Soap" || info.prefix == "Candy";
  }
  return t;
}

}  // namespace

// Initialisation of the local static is thread-safe in C++, and the span stays usable for the rest
// of the run.
std::span<const ItemCollectionInfo> item_collections() {
  static const std::vector<ItemCollectionInfo> table = build_table();
  return table;
}

// A linear scan with a case-sensitive comparison: "taser" finds its row, "Taser" gives null.
// Prefixes are unique in the table, so the first match is the sole one.
const ItemCollectionInfo* find_item_collection(std::string_view prefix) {
  for (const ItemCollectionInfo& info : item_collections())
    if (info.prefix == prefix) return &info;
  return nullptr;
}

}  // namespace shell
