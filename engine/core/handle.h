#pragma once
// Generation-checked references. Every object and component owns a slot in one
// table; a Handle keeps (index, generation) and reads empty once the slot is
// released or reused, so a stale reference is detected, never followed.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine {

struct SlotId {
  uint32_t index = 0;  // 0 is "none"
  uint32_t gen = 0;
  friend bool operator==(SlotId, SlotId) = default;
};

class SlotTable {
 public:
  static SlotTable& get();
  SlotId acquire(void* target);
  void release(SlotId id);
  [[nodiscard]] void* resolve(SlotId id) const {
    if (id.index == 0 || id.index >= entries_.size()) return nullptr;
    const Entry& e = entries_[id.index];
    return e.gen == id.gen ? e.target : nullptr;
  }
  // A reserved slot resolves to nothing until filled (used while copying templates).
  SlotId reserve() { return acquire(nullptr); }
  void fill(SlotId id, void* target);
  [[nodiscard]] size_t live_count() const { return live_; }

 private:
  SlotTable();
  struct Entry {
    void* target = nullptr;
    uint32_t gen = 1;
  };
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

// While a template is copied, handles inside the copy that point into the
// template are redirected to the matching part of the copy.
struct CloneMap {
  std::unordered_map<uint32_t, SlotId> remap;  // source index -> reserved id
  [[nodiscard]] SlotId map(SlotId id) const {
    auto it = remap.find(id.index);
    return it != remap.end() && id.gen != 0 ? it->second : id;
  }
  static CloneMap*& active();
};

// Base of everything a handle can point to.
class Tracked {
 public:
  Tracked() : slot_(SlotTable::get().acquire(this)) {}
  // A copy is a new thing with a slot of its own (the reserved one while cloning).
  Tracked(const Tracked& other);
  Tracked& operator=(const Tracked&) { return *this; }
  // Takes a slot reserved earlier (see CloneMap).
  explicit Tracked(SlotId reserved) : slot_(reserved) { SlotTable::get().fill(slot_, this); }
  virtual ~Tracked() { SlotTable::get().release(slot_); }
  [[nodiscard]] SlotId slot() const { return slot_; }

 protected:
  // Moves onto a slot reserved earlier, giving up the current one.
  void rebind_slot(SlotId reserved) {
    SlotTable::get().release(slot_);
    slot_ = reserved;
    SlotTable::get().fill(slot_, this);
  }

 private:
  SlotId slot_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : id_(target ? static_cast<const Tracked*>(target)->slot() : SlotId{}) {}
  Handle(const Handle& o) : id_(remapped(o.id_)) {}
  Handle& operator=(const Handle& o) {
    id_ = remapped(o.id_);
    return *this;
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Handle(const Handle<U>& o) : Handle(o.get()) {}

  [[nodiscard]] T* get() const { return static_cast<T*>(static_cast<Tracked*>(SlotTable::get().resolve(id_))); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  [[nodiscard]] bool empty() const { return get() == nullptr; }
  void reset() { id_ = {}; }
  [[nodiscard]] SlotId id() const { return id_; }
  friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
  friend bool operator==(const Handle& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  static SlotId remapped(SlotId id) {
    CloneMap* m = CloneMap::active();
    return m ? m->map(id) : id;
  }
  SlotId id_{};
};

}  // namespace engine
