#pragma once
// A toy's row of selectable items, some free and the rest locked until the
// player watches a rewarded ad. Item i is unlocked for good once the game's
// store holds 1 under the collection's prefix followed by i; a key is never
// written back to 0. The toy's controller carries one ItemCollection, calls
// SetUp when it is created or starts (as its table entry says), ShowBadges
// when it starts, and Select from each item button; the collection asks for
// the ad, and on a reward unlocks the item pressed last and hands it to the
// toy's own selection.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "shell/item_collections_table.h"

namespace engine {
class Engine;
class PrefStore;
}  // namespace engine

namespace shell {

class ItemCollection {
 public:
  // What selecting an unlocked item does in the toy.
  using Selector = std::function<void(int index)>;

  explicit ItemCollection(ItemCollectionInfo info);
  // The table's collection with this prefix; an unknown prefix is logged and
  // gives a collection with no free items and the plain badge rule.
  explicit ItemCollection(std::string_view prefix);
  ~ItemCollection();
  // The pending reward callback refers to this collection: it stays in place.
  ItemCollection(const ItemCollection&) = delete;
  ItemCollection& operator=(const ItemCollection&) = delete;

  [[nodiscard]] const ItemCollectionInfo& info() const { return info_; }
  // prefix followed by index in decimal.
  [[nodiscard]] std::string key(int index) const;

  // One button per item, in item order; the item count becomes their number.
  void set_buttons(const std::vector<engine::Object*>& buttons);
  // The item count for a collection without buttons.
  void set_count(int count) { count_ = count < 0 ? 0 : count; }
  [[nodiscard]] int count() const { return count_; }
  void set_selector(Selector on_select) { select_ = std::move(on_select); }

  // The item last pressed, kept while its rewarded ad runs (0 at first).
  [[nodiscard]] int selected_index() const { return selected_; }
  void set_selected_index(int index) { selected_ = index; }

  // Stores 1 under the keys of the free items that read 0.
  void SetUp(engine::Engine& e) const;
  // Shows or hides every item's lock badge by the collection's badge rule.
  void ShowBadges(engine::Engine& e) const;
  // The key reads 1.
  [[nodiscard]] bool IsUnlocked(engine::Engine& e, int index) const;
  // The badge object of an item (for the two-look badge, its locked look), or null.
  [[nodiscard]] engine::Object* badge(int index) const;

  // A press on item index: an unlocked item goes to the toy's selection; a
  // locked one asks for a rewarded ad (and reports it when the collection
  // does). With the same-item rule a press on the selected index does nothing.
  void Select(engine::Engine& e, int index);
  // The reward callback: unlocks the selected item, hides its badge and
  // selects it; nothing when that item's key already reads non-zero.
  void Rewarded(engine::Engine& e);

  // The next item after `from` whose key reads 1, wrapping around; `from`
  // itself when no other item is unlocked.
  [[nodiscard]] int NextUnlocked(engine::Engine& e, int from) const;

 private:
  [[nodiscard]] bool in_range(int index) const { return index >= 0 && index < count_; }
  [[nodiscard]] engine::Object* button(int index) const;
  // Sets the badge of an item as a key reading `value` shows it.
  void apply_badge(int index, int value) const;
  void request_reward(engine::Engine& e);

  const ItemCollectionInfo info_;
  std::vector<engine::Handle<engine::Object>> buttons_;
  int count_ = 0;
  int selected_ = 0;
  Selector select_;
  // Reward callbacks hold a weak reference: one that arrives after the
  // controller has gone does nothing.
  std::shared_ptr<ItemCollection*> self_;
};

}  // namespace shell
