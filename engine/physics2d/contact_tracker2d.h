#pragma once
// Private: contact pairs by collider, buffered from Box2D's listener during the
// step and turned into enter, stay and exit events after it.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/physics2d/box2d_bridge.h"

namespace engine::detail {

// Two colliders by their generation-checked slots, lower slot first: a new
// collider at a freed address never inherits an old pair.
struct PairKey {
  uint64_t a = 0, b = 0;
  friend bool operator==(const PairKey&, const PairKey&) = default;
};
struct PairKeyHash {
  size_t operator()(const PairKey& k) const noexcept {
    uint64_t h = k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull + (k.a << 6) + (k.a >> 2));
    return size_t(h ^ (h >> 29));
  }
};
PairKey pair_key(const Collider2D& x, const Collider2D& y);

struct ContactPair {
  PairKey key;
  Collider2D* a = nullptr;  // a has the lower slot
  Collider2D* b = nullptr;
  int fixture_contacts = 0;     // touching Box2D contacts between the two
  long long manual_step = -1;   // step our own overlap test last found them touching
  Vec2 enter_velocity_ba{0.0f};  // b's velocity minus a's at the first touch
  bool delivered = false;        // touching as of the last delivery
  bool delivered_trigger = false;
  bool began = false;            // began since the last delivery
};

enum class ContactEventKind : uint8_t { enter, stay, exit };

struct ContactEvent {
  Handle<Collider2D> a, b;
  Handle<Rigidbody2D> host_a, host_b;
  uint32_t epoch_a = 0, epoch_b = 0;
  ContactEventKind kind = ContactEventKind::enter;
  bool trigger = false;
  Vec2 velocity_ba{0.0f};
};

class ContactTracker2D {
 public:
  // From Box2D's listener.
  void begin(Collider2D& x, Collider2D& y, Vec2 velocity_y_minus_x);
  void end(Collider2D& x, Collider2D& y);
  // Our own overlap test found the pair touching in this step.
  void mark_manual(Collider2D& x, Collider2D& y, long long step);

  // Turns the pairs into this step's events and delivers them.
  void deliver_step(long long step);
  // A collider is going away: its pairs end now, exits delivered at once.
  void remove_collider(Collider2D& c, Rigidbody2D* host);
  // The collider is being deleted: its pairs go without events.
  void forget_collider(Collider2D& c);

  [[nodiscard]] const ContactPair* find(const Collider2D& x, const Collider2D& y) const;
  [[nodiscard]] int touching_count() const;
  [[nodiscard]] const std::vector<ContactPair>& pairs() const { return pairs_; }
  // True when the collider's object (or its body's object) has a listener.
  static bool has_listeners(Collider2D& c);

 private:
  ContactPair& get(Collider2D& x, Collider2D& y);
  void erase_at(size_t i);
  void push_event(std::vector<ContactEvent>& out, const ContactPair& p, ContactEventKind kind, bool trigger);
  void deliver(const std::vector<ContactEvent>& events);
  // The contact points between two colliders now, seen from `own`.
  std::span<const ContactPoint2D> gather_points(Collider2D& own, Collider2D& other);

  std::vector<ContactPair> pairs_;
  std::unordered_map<PairKey, uint32_t, PairKeyHash> index_;
  std::vector<ContactEvent> step_events_;
  std::vector<ContactPoint2D> points_;
};

}  // namespace engine::detail
