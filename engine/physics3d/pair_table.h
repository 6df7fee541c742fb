#pragma once
// Private to the 3D physics: the bookkeeping of touching collider pairs. The
// pairs live in a dense array; a flat hash table finds a pair by its key. Once
// both have grown to the world's size, a step allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/physics3d/collider3d.h"
#include "engine/physics3d/rigidbody3d.h"

class btPersistentManifold;

namespace engine::detail {

struct PairState3D {
  uint32_t a = 0, b = 0;  // collider ids, a < b
  uint32_t seen = 0;      // last fixed step the pair touched
  uint32_t born = 0;      // the fixed step it began touching
  uint32_t seen_sub = 0;  // last solver step it touched
  bool trigger = false;
  bool a_is_body0 = true;                          // collider a is body 0 of the manifold
  const btPersistentManifold* manifold = nullptr;  // of solver step `seen_sub`
};

enum : uint8_t { phase_enter = 0, phase_stay = 1, phase_exit = 2 };

struct ContactEvent3D {
  Handle<Collider> a, b;
  Handle<Rigidbody> body_a, body_b;
  uint8_t phase = phase_enter;
  bool trigger = false;
  uint32_t begin = 0, count = 0;  // contact points as collider a sees them
  Vec3 relative_velocity{0.0f};   // b's minus a's
  Vec3 impulse{0.0f};             // on a
};

[[nodiscard]] inline uint64_t pair_key(uint32_t a, uint32_t b) {
  return (uint64_t(a) << 32) | b;
}

// Open addressing with linear probing; key 0 marks an empty slot (collider ids start at 1).
class PairTable3D {
 public:
  static constexpr uint32_t npos = ~0u;
  [[nodiscard]] uint32_t find(uint64_t key) const {
    if (slots_.empty()) return npos;
    for (size_t i = hash(key) & mask_;; i = (i + 1) & mask_) {
      if (slots_[i].key == key) return slots_[i].value;
      if (slots_[i].key == 0) return npos;
    }
  }
  // The key must not be present.
  void insert(uint64_t key, uint32_t value) {
    if ((count_ + 1) * 2 > slots_.size()) grow();
    size_t i = hash(key) & mask_;
    while (slots_[i].key != 0) i = (i + 1) & mask_;
    slots_[i] = {key, value};
    ++count_;
  }
  // The key must be present.
  void assign(uint64_t key, uint32_t value) {
    for (size_t i = hash(key) & mask_;; i = (i + 1) & mask_)
      if (slots_[i].key == key) {
        slots_[i].value = value;
        return;
      }
  }
  void erase(uint64_t key) {
    if (slots_.empty()) return;
    size_t i = hash(key) & mask_;
    while (slots_[i].key != key) {
      if (slots_[i].key == 0) return;
      i = (i + 1) & mask_;
    }
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    for (size_t j = (i + 1) & mask_;; j = (j + 1) & mask_) {
      if (slots_[j].key == 0) break;
      const size_t home = hash(slots_[j].key) & mask_;
      if (((j - home) & mask_) >= ((j - i) & mask_)) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = {};
    --count_;
  }
  [[nodiscard]] size_t size() const { return count_; }

 private:
  struct Slot {
    uint64_t key = 0;
    uint32_t value = 0;
  };
  static size_t hash(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return size_t(k);
  }
  void grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    count_ = 0;
    for (const Slot& s : old)
      if (s.key != 0) insert(s.key, s.value);
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t count_ = 0;
};

}  // namespace engine::detail
