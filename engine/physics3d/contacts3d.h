#pragma once
// Contact and trigger events of the 3D world.
//
// For every pair of colliders that touch, each fixed step delivers one event:
// enter on the first step they touch, stay on each later step (skipped while
// both sides sleep or are static), exit on the step they part. Pairs with a
// trigger get the trigger calls instead of the collision calls. Collisions need
// a dynamic body on one side; triggers need a body (dynamic or kinematic) on
// one side. Events go, after the world step, to every live behaviour on each
// collider's object that implements ContactListener3D, and also to the
// rigidbody's object when the collider sits on a child of it. Removing a
// collider (disabling it, deactivating or destroying its object, removing the
// component, switching its trigger flag) sends its exits at once; exits raised
// while events are being delivered follow in the same delivery.
#include <cstddef>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0.0f};          // halfway between the two surfaces
  Vec3 normal{0.0f};         // unit, from the other collider toward this one
  float separation = 0.0f;   // negative while the shapes overlap
  float normal_impulse = 0;  // of the last solver pass
};

// What a collision callback sees. Pointers are valid during the callback.
struct Collision {
  Collider* collider = nullptr;            // the other object's collider
  Collider* own_collider = nullptr;        // the collider of the object receiving the call
  Rigidbody* rigidbody = nullptr;          // the other collider's body; null when it is static
  Rigidbody* own_rigidbody = nullptr;      // null when ours is static
  Vec3 relative_velocity{0.0f};            // the other's velocity minus ours, at the start of the step
  Vec3 impulse{0.0f};                      // pushing us away from the other, summed over the contacts
  std::span<const ContactPoint> contacts;  // empty on exit

  [[nodiscard]] int contact_count() const { return int(contacts.size()); }
  // The other object (null only if it is gone).
  [[nodiscard]] Object* object() const;
  [[nodiscard]] Transform* transform() const;
};

// Implemented by a behaviour (next to Behaviour, by multiple inheritance).
class ContactListener3D {
 public:
  virtual ~ContactListener3D() = default;
  virtual void on_collision_enter(const Collision& /*collision*/) {}
  virtual void on_collision_stay(const Collision& /*collision*/) {}
  virtual void on_collision_exit(const Collision& /*collision*/) {}
  // `other` is the collider that entered, stays in or left our trigger (or whose trigger we touch).
  virtual void on_trigger_enter(Collider& /*other*/) {}
  virtual void on_trigger_stay(Collider& /*other*/) {}
  virtual void on_trigger_exit(Collider& /*other*/) {}
};

namespace detail {
// The listeners on one object, found once and looked up again only when the
// object's component list changed (its size or its last component).
struct ContactListeners3D {
  struct Entry {
    Handle<Behaviour> behaviour;
    ContactListener3D* listener = nullptr;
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
