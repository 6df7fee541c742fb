#pragma once
// A small 2D world for tests: an engine stepped one fixed step per frame,
// helpers that make bodies, and a behaviour that writes down contact events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics2d/physics2d.h"

namespace engine::test {

// Writes "collision_enter:Other" and the like into a shared log.
class ContactRecorder : public Behaviour, public ContactListener2D {
 public:
  explicit ContactRecorder(std::vector<std::string>* log = nullptr) : log_(log) {}
  std::vector<std::string>* log_;
  struct Enter {
    Collider2D* collider;
    Collider2D* own_collider;
    Rigidbody2D* rigidbody;
    Rigidbody2D* own_rigidbody;
    Vec2 relative_velocity;
    std::vector<ContactPoint2D> contacts;
  };
  std::vector<Enter> enters;

  void on_collision_enter_2d(const Collision2D& c) override {
    enters.push_back({c.collider, c.own_collider, c.rigidbody, c.own_rigidbody, c.relative_velocity,
                      std::vector<ContactPoint2D>(c.contacts.begin(), c.contacts.end())});
    write("collision_enter", c.collider);
  }
  void on_collision_stay_2d(const Collision2D& c) override { write("collision_stay", c.collider); }
  void on_collision_exit_2d(const Collision2D& c) override { write("collision_exit", c.collider); }
  void on_trigger_enter_2d(Collider2D& o) override { write("trigger_enter", &o); }
  void on_trigger_stay_2d(Collider2D& o) override { write("trigger_stay", &o); }
  void on_trigger_exit_2d(Collider2D& o) override { write("trigger_exit", &o); }

  [[nodiscard]] int count(const std::string& kind) const {
    int n = 0;
    for (const auto& e : events)
      if (e.rfind(kind + ":", 0) == 0) ++n;
    return n;
  }
  std::vector<std::string> events;  // this recorder's own, "kind:other"

 private:
  void write(const char* kind, Collider2D* other) {
    std::string line = std::string(kind) + ":" + (other ? other->object().name() : std::string("?"));
    events.push_back(line);
    if (log_) log_->push_back(object().name() + " " + line);
  }
};

class World2DTest : public ::testing::Test {
 protected:
  World2DTest() : physics(e.service<Physics2D>()) { Log::set_echo(false); }
  ~World2DTest() override { Log::set_echo(true); }

  [[nodiscard]] float dt() const { return e.time().fixed_delta_time(); }
  // n frames of one fixed step each.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) e.step(dt());
  }

  Object* make(const std::string& name, Vec2 at, Transform* parent = nullptr) {
    Object* o = e.create(name, parent);
    o->transform().set_position(Vec3(at, 0));
    return o;
  }
  Rigidbody2D* body(Object* o, BodyType2D type = BodyType2D::dynamic) {
    auto* rb = o->add_component<Rigidbody2D>();
    rb->set_body_type(type);
    return rb;
  }
  BoxCollider2D* box(Object* o, Vec2 size) {
    auto* c = o->add_component<BoxCollider2D>();
    c->set_size(size);
    return c;
  }
  CircleCollider2D* circle(Object* o, float r) {
    auto* c = o->add_component<CircleCollider2D>();
    c->set_radius(r);
    return c;
  }
  // A static floor whose top is at y = 0.
  Object* ground(const std::string& name = "Ground") {
    Object* g = make(name, {0, -0.5f});
    box(g, {20, 1});
    return g;
  }
  // A dynamic ball of radius 0.5 at the given height.
  Object* ball(const std::string& name = "Ball", Vec2 at = {0, 2}) {
    Object* b = make(name, at);
    body(b);
    circle(b, 0.5f);
    return b;
  }
  ContactRecorder* record(Object* o, std::vector<std::string>* log = nullptr) {
    return o->add_component<ContactRecorder>(log);
  }


 public:
  Engine e;
  Physics2D& physics;
};

// Names parameterised cases after their `name` field.
struct CaseName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& p) const {
    return p.param.name;
  }
};

}  // namespace engine::test
