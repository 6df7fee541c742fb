/*
 * Supplies the engine, the physics service and the building blocks that the 3D physics tests
 * share. A test creates an object with make, hangs a body or a collider on it, then advances time
 * with step and looks at the result through transforms, queries or a ContactRecorder. The recorder
 * turns contact callbacks into text lines that count and saw search afterwards. Objects and
 * components are handed out as raw pointers that the fixture does not delete.
 */
#pragma once
// A small 3D world for tests: an engine stepped one fixed step per frame,
// helpers that make bodies and colliders, and a behaviour that writes down
// contact events.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics3d/physics3d.h"

namespace engine::test {

// Writes "collision_enter:Other" and the like.
class ContactRecorder : public Behaviour, public ContactListener3D {
 public:
  // Holds what a Collision said, with the contact points copied into a vector of its own so they
  // can be read after the callback. The colliders and bodies are plain pointers, good only while
  // their objects live.
  struct Seen {
    Collider* collider;
    Collider* own_collider;
    Rigidbody* rigidbody;
    Rigidbody* own_rigidbody;
    Vec3 relative_velocity;
    Vec3 impulse;
    std::vector<ContactPoint> contacts;
  };
  std::vector<Seen> enters;
  std::vector<std::string> events;                                         // "kind:other"
  std::function<void(const std::string& kind, Collider& other)> on_event;  // runs after the event is written

  void on_collision_enter(const Collision& c) override {
    // Stored before write runs, so a hook in on_event already finds this contact in enters.
    enters.push_back({c.collider, c.own_collider, c.rigidbody, c.own_rigidbody, c.relative_velocity, c.impulse,
                      std::vector<ContactPoint>(c.contacts.begin(), c.contacts.end())});
    write("collision_enter", *c.collider);
  }
  void on_collision_stay(const Collision& c) override { write("collision_stay", *c.collider); }
  void on_collision_exit(const Collision& c) override { write("collision_exit", *c.collider); }
  void on_trigger_enter(Collider& o) override { write("trigger_enter", o); }
  void on_trigger_stay(Collider& o) override { write("trigger_stay", o); }
  void on_trigger_exit(Collider& o) override { write("trigger_exit", o); }

  // Counts lines that start with the kind. The colon is part of the match, so a shortened kind
  // such as "collision" counts nothing.
  [[nodiscard]] int count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : events)
      if (e.rfind(kind + ":", 0) == 0) ++n;
    return n;
  }
  [[nodiscard]] bool saw(const std::string& line) const {
    return std::find(events.begin(), events.end(), line) != events.end();
  }

 private:
  void write(const char* kind, Collider& other) {
    events.push_back(std::string(kind) + ":" + other.object().name());
    // Calling an empty std::function throws, and most recorders have no hook set.
    if (on_event) on_event(kind, other);
  }
};

class World3DTest : public ::testing::Test {
 protected:
  // The echo switch is static and outlives the test, so the destructor turns it on again.
  World3DTest() : physics(e.service<Physics3D>()) { Log::set_echo(false); }
  ~World3DTest() override { Log::set_echo(true); }

  [[nodiscard]] float dt() const { return e.time().fixed_delta_time(); }
  // n frames of one fixed step each.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) e.step(dt());
  }

  Object* make(const std::string& name, Vec3 at, Transform* parent = nullptr) {
    Object* o = e.create(name, parent);
    // Sets the world position after the parent is in place, so a child lands at the given point,
    // not at that offset from its parent.
    o->transform().set_position(at);
    return o;
  }
  Rigidbody* body(Object* o, bool kinematic = false) {
    auto* rb = o->add_component<Rigidbody>();
    rb->set_is_kinematic(kinematic);
    return rb;
  }
  BoxCollider* box(Object* o, Vec3 size = Vec3(1.0f), bool trigger = false) {
    auto* c = o->add_component<BoxCollider>();
    c->set_size(size);
    c->set_is_trigger(trigger);
    return c;
  }
  SphereCollider* sphere(Object* o, float radius = 0.5f, bool trigger = false) {
    auto* c = o->add_component<SphereCollider>();
    c->set_radius(radius);
    c->set_is_trigger(trigger);
    return c;
  }
  // A wide static floor whose top is at y = 0.
  Object* ground() {
    // One metre thick and centred at -0.5, which puts the top at 0; it reaches 20 metres to each
    // side.
    Object* g = make("Ground", Vec3(0, -0.5f, 0));
    box(g, Vec3(40, 1, 40));
    return g;
  }
  ContactRecorder* recorder(Object* o) { return o->add_component<ContactRecorder>(); }

  // Must stay declared before the reference below, which is bound to one of its services.
  Engine e;
  Physics3D& physics;
};

}  // namespace engine::test
