/*
 * Keeps the lock state of a row of items in the game's store and brings the badges in line with
 * it. A press records its index, then either runs the toy's selector or asks for an ad; the reward
 * callback later unlocks whichever index is recorded at that moment. Buttons or a count must be
 * set first, since presses and rewards outside the count are refused.
 */
#include "shell/item_collection.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "shell/facade_calls.h"

namespace shell {

namespace {

constexpr std::string_view log_tag = "items";

engine::PrefStore& store(engine::Engine& e) { return e.service<engine::Prefs>().game(); }

ItemCollectionInfo info_for(std::string_view prefix) {
  if (const ItemCollectionInfo* known = find_item_collection(prefix)) return *known;
  engine::Log::warning(log_tag, "no item collection has the prefix \"" + std::string(prefix) + "\"");
  ItemCollectionInfo info;
  info.prefix = prefix;
  info.badge_path = {0};
  return info;
}

}  // namespace

// self_ is the only strong reference to this pointer, so it expires together with the collection.
ItemCollection::ItemCollection(ItemCollectionInfo info)
    : info_(std::move(info)), self_(std::make_shared<ItemCollection*>(this)) {}

ItemCollection::ItemCollection(std::string_view prefix) : ItemCollection(info_for(prefix)) {}

ItemCollection::~ItemCollection() = default;

// A prefix "Item" with index 3 gives "Item3".
std::string ItemCollection::key(int index) const { return std::string(info_.prefix) + std::to_string(index); }

void ItemCollection::set_buttons(const std::vector<engine::Object*>& buttons) {
  buttons_.assign(buttons.begin(), buttons.end());
  count_ = static_cast<int>(buttons_.size());
}

void ItemCollection::SetUp(engine::Engine& e) const {
  engine::PrefStore& prefs = store(e);
  // Writes only keys that read 0, so running it again changes nothing.
  for (int index : info_.free_items)
    if (prefs.get_int(key(index)) == 0) prefs.set_int(key(index), 1);
}

void ItemCollection::ShowBadges(engine::Engine& e) const {
  engine::PrefStore& prefs = store(e);
  for (int index = 0; index < count_; ++index) apply_badge(index, prefs.get_int(key(index)));
}

bool ItemCollection::IsUnlocked(engine::Engine& e, int index) const { return store(e).get_int(key(index)) == 1; }

engine::Object* ItemCollection::button(int index) const {
  // A collection given only a count has no buttons, so its badges come out null and are skipped.
  if (index < 0 || static_cast<size_t>(index) >= buttons_.size()) return nullptr;
  return buttons_[static_cast<size_t>(index)].get();
}

engine::Object* ItemCollection::badge(int index) const {
  engine::Object* o = button(index);
  // Each step goes one child deeper: {1, 0} means the first child of the button's second child,
  // and an empty path means the button itself.
  for (size_t child : info_.badge_path) {
    if (!o) return nullptr;
    engine::Transform* t = o->transform().child(child);
    o = t ? &t->object() : nullptr;
  }
  return o;
}

void ItemCollection::apply_badge(int index, int value) const {
  engine::Object* b = badge(index);
  if (!b) return;
  switch (info_.badge_rule) {
    case BadgeRule::shown_when_zero:
      b->set_active(value == 0);
      break;
    case BadgeRule::shown_when_not_one:
      b->set_active(value != 1);
      break;
    case BadgeRule::hidden_when_one:
      // This rule only ever hides; for other values the badge stays as it was.
      if (value == 1) b->set_active(false);
      break;
    case BadgeRule::two_looks: {
      const bool locked = value == 0;
      b->set_active(locked);
      // The open look is the first child beside the locked one.
      engine::Transform* parent = b->transform().parent();
      engine::Transform* open_look = parent ? parent->child(0) : nullptr;
      // When the locked look is itself the first child, this check keeps it from being switched
      // twice.
      if (open_look && &open_look->object() != b) open_look->object().set_active(!locked);
      break;
    }
  }
}

void ItemCollection::Select(engine::Engine& e, int index) {
  if (info_.ignores_same_item && index == selected_) return;
  if (!in_range(index)) {
    engine::Log::warning(log_tag, "\"" + std::string(info_.prefix) + "\" has no item " + std::to_string(index));
    return;
  }
  // Recorded before the lock check because Rewarded() reads the item from here, not from the
  // callback.
  selected_ = index;
  if (IsUnlocked(e, index)) {
    if (select_) select_(index);
    return;
  }
  request_reward(e);
}

void ItemCollection::request_reward(engine::Engine& e) {
  // The callback holds a weak reference, so a pending ad does not keep the collection's pointer
  // alive.
  std::weak_ptr<ItemCollection*> weak = self_;
  engine::Engine* engine = &e;
  auto on_reward = [weak, engine] {
    if (auto self = weak.lock()) (*self)->Rewarded(*engine);
  };
  // The ad SDKs are foreign code: whatever goes wrong in a request leaves the
  // item locked, and the press can be made again.
  try {
    if (info_.reports)
      RequestRewardedAd(e, std::move(on_reward), "OnItemSelection");
    else
      RequestRewardedAd(e, std::move(on_reward));
  } catch (const std::exception& failure) {
    engine::Log::warning(log_tag, std::string("rewarded request failed: ") + failure.what());
  } catch (...) {
    engine::Log::warning(log_tag, "rewarded request failed");
  }
}

void ItemCollection::Rewarded(engine::Engine& e) {
  const int index = selected_;
  if (!in_range(index)) return;
  engine::PrefStore& prefs = store(e);
  // A repeated reward for the same item stops here, so the selector does not run again.
  if (prefs.get_int(key(index)) != 0) return;
  apply_badge(index, 1);
  prefs.set_int(key(index), 1);
  if (select_) select_(index);
}

int ItemCollection::NextUnlocked(engine::Engine& e, int from) const {
  for (int step = 1; step < count_; ++step) {
    // With 5 items and from 3, the steps try 4, 0, 1 and 2. Adding count_ keeps the index from
    // going negative when `from` is negative: -3 with step 1 gives 3.
    const int index = ((from + step) % count_ + count_) % count_;
    if (IsUnlocked(e, index)) return index;
  }
  return from;
}

}  // namespace shell
