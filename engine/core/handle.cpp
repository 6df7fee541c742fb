/*
 * Hands out slots from one shared table and raises a slot's generation on release, so ids given
 * out earlier stop matching.
 */
#include "engine/core/handle.h"

namespace engine {

SlotTable& SlotTable::get() {
  static SlotTable t;
  return t;
}

SlotTable::SlotTable() { entries_.emplace_back(); }  // index 0 stays "none"

SlotId SlotTable::acquire(void* target) {
  uint32_t index;
  if (!free_.empty()) {
    // The slot released last is reused first, with the generation release() left in it.
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  entries_[index].target = target;
  ++live_;
  return {index, entries_[index].gen};
}

void SlotTable::release(SlotId id) {
  if (id.index == 0 || id.index >= entries_.size()) return;
  Entry& e = entries_[id.index];
  if (e.gen != id.gen) return;
  e.target = nullptr;
  ++e.gen;
  // On wrap-around 0 is skipped, because a default SlotId carries generation 0.
  if (e.gen == 0) e.gen = 1;
  free_.push_back(id.index);
  --live_;
}

void SlotTable::fill(SlotId id, void* target) {
  if (id.index == 0 || id.index >= entries_.size()) return;
  Entry& e = entries_[id.index];
  if (e.gen == id.gen) e.target = target;
}

CloneMap*& CloneMap::active() {
  static CloneMap* m = nullptr;
  return m;
}

Tracked::Tracked(const Tracked& other) {
  CloneMap* m = CloneMap::active();
  SlotId reserved = m ? m->map(other.slot_) : SlotId{};
  // map() returns the id unchanged when the source has no reserved slot; the copy then takes a
  // fresh one.
  if (m && reserved != other.slot_) {
    slot_ = reserved;
    SlotTable::get().fill(slot_, this);
  } else {
    slot_ = SlotTable::get().acquire(this);
  }
}

}  // namespace engine
