#pragma once
// Contact and trigger events of the 2D world.
//
// For every pair of colliders that touch, each fixed step delivers one event:
// enter on the first step they touch, stay on each later step (skipped while
// both bodies sleep), exit on the step they part. Pairs with a trigger get the
// trigger calls instead of the collision calls. Events go, after the world
// step, to every live behaviour on each collider's object that implements
// ContactListener2D, and also to the rigidbody's object when the collider sits
// on a child of it. Removing a collider (disabling it, deactivating or
// destroying its object, removing the component, switching its trigger flag)
// sends its exits at once, also from inside a callback.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
  Vec2 point{0.0f};
  Vec2 normal{0.0f};         // unit, from the other collider toward this one
  float separation = 0.0f;   // negative while the shapes overlap
  float normal_impulse = 0;  // of the last step
  float tangent_impulse = 0;
};

// What a collision callback sees. Pointers are valid during the callback.
struct Collision2D {
  Collider2D* collider = nullptr;         // the other object's collider
  Collider2D* own_collider = nullptr;     // the collider of the object receiving the call
  Rigidbody2D* rigidbody = nullptr;       // the other collider's body; null when it is static
  Rigidbody2D* own_rigidbody = nullptr;   // null when ours is static
  Vec2 relative_velocity{0.0f};           // the other's velocity minus ours (before the impact, on enter)
  std::span<const ContactPoint2D> contacts;  // empty on exit

  [[nodiscard]] int contact_count() const { return int(contacts.size()); }
  // The other object (null only if it is gone).
  [[nodiscard]] Object* object() const;
  [[nodiscard]] Transform* transform() const;
};

// Implemented by a behaviour (next to Behaviour, by multiple inheritance).
class ContactListener2D {
 public:
  virtual ~ContactListener2D() = default;
  virtual void on_collision_enter_2d(const Collision2D& /*collision*/) {}
  virtual void on_collision_stay_2d(const Collision2D& /*collision*/) {}
  virtual void on_collision_exit_2d(const Collision2D& /*collision*/) {}
  // `other` is the collider that entered, stays in or left our trigger (or whose trigger we touch).
  virtual void on_trigger_enter_2d(Collider2D& /*other*/) {}
  virtual void on_trigger_stay_2d(Collider2D& /*other*/) {}
  virtual void on_trigger_exit_2d(Collider2D& /*other*/) {}
};

namespace detail {
// The listeners on one object, found once and looked up again only when the
// object's component list changed (its size or its last component).
struct ContactListeners2D {
  struct Entry {
    Handle<Behaviour> behaviour;
    ContactListener2D* listener = nullptr;
  };
  size_t component_count = static_cast<size_t>(-1);
  SlotId last{};
  std::vector<Entry> entries;
  // True when the object has any listener.
  bool refresh(const Object& o);
  void clear() {
    component_count = static_cast<size_t>(-1);
    entries.clear();
  }
};
}  // namespace detail

}  // namespace engine
