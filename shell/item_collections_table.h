#pragma once
// The twenty collections of unlockable items: each toy's key prefix, its free
// items and how it shows its lock badges. ItemCollection runs them all.
#include <span>
#include <string_view>
#include <vector>

namespace shell {

// When the free items are stored: as the controller is created, or as it starts.
enum class FreeItemsAt { created, started };

// When an item's lock badge is shown.
enum class BadgeRule {
  shown_when_zero,     // shown exactly while the key reads 0
  shown_when_not_one,  // shown exactly while the key does not read 1
  hidden_when_one,     // hidden while the key reads 1, never shown by code
  two_looks,           // the badge child (locked look) and child 0 (open look) swap
};

struct ItemCollectionInfo {
  std::string_view prefix;      // item i's key is prefix followed by i in decimal
  std::string_view controller;  // the toy controller that carries the collection
  std::string_view toy;
  std::string_view count_list;  // the controller's list whose length is the item count
  FreeItemsAt free_items_at = FreeItemsAt::created;
  std::vector<int> free_items;  // unlocked on first run
  // Child positions from an item's button down to its lock badge.
  std::vector<size_t> badge_path;
  BadgeRule badge_rule = BadgeRule::shown_when_zero;
  std::string_view select_name;  // the controller's selection operation
  std::string_view reward_name;  // the controller's reward callback
  bool reports = false;          // a locked press reports "RewardedEvents" "OnItemSelection"
  bool ignores_same_item = false;  // a press on the selected index does nothing
  bool next_button = false;        // a next button steps through the unlocked items
};

// Every collection, in the catalogue's order of their toys.
[[nodiscard]] std::span<const ItemCollectionInfo> item_collections();
// The collection with this prefix, or null.
[[nodiscard]] const ItemCollectionInfo* find_item_collection(std::string_view prefix);

}  // namespace shell
