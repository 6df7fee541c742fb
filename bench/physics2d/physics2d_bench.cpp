// 500 circles falling into a box, 600 fixed steps: once through the engine
// (objects, components, Engine::step) and once through raw Box2D with the same
// bodies and settings. Prints the times and the ratio engine / raw. Setup and
// the first step are not timed; each figure is the best of several runs.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/common/engine_vs_raw.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics2d/physics2d.h"

namespace {

constexpr int circle_count = 500;
constexpr int columns = 20;
constexpr float radius = 0.25f;
constexpr float spacing = 0.6f;
constexpr int steps = 600;
constexpr float dt = 0.02f;
constexpr float friction = 0.4f;       // the engine's default material
constexpr float angular_drag = 0.05f;  // the engine's default body

struct Wall {
  float x, y, w, h;
};
constexpr Wall walls[] = {{0, -0.5f, 24, 1}, {-10.5f, 15, 1, 32}, {10.5f, 15, 1, 32}};

// Rows shifted a little so the pile does not stack in perfect columns.
b2Vec2 circle_position(int i) {
  const int row = i / columns, col = i % columns;
  return {-5.7f + float(col) * spacing + (row % 2 ? 0.13f : -0.07f), 1.0f + float(row) * spacing};
}

using Clock = std::chrono::steady_clock;

using bench::Run;

Run run_engine() {
  engine::Log::set_echo(false);
  engine::Engine e;
  e.time().settings.fixed_delta = dt;
  auto& physics = e.service<engine::Physics2D>();
  physics.set_iterations(8, 3);
  // Objects are set up inactive and then switched on, so each shape is made
  // once with its final size, in the same order as the raw world makes them.
  for (const Wall& w : walls) {
    engine::Object* o = e.create("Wall");
    o->set_active(false);
    o->transform().set_position({w.x, w.y, 0});
    o->add_component<engine::BoxCollider2D>()->set_size({w.w, w.h});
    o->set_active(true);
  }
  std::vector<engine::Object*> circles;
  for (int i = 0; i < circle_count; ++i) {
    engine::Object* o = e.create("Circle");
    o->set_active(false);
    const b2Vec2 p = circle_position(i);
    o->transform().set_position({p.x, p.y, 0});
    o->add_component<engine::Rigidbody2D>();
    o->add_component<engine::CircleCollider2D>()->set_radius(radius);
    o->set_active(true);
    circles.push_back(o);
  }
  e.step(dt);
  const auto start = Clock::now();
  for (int i = 1; i < steps; ++i) e.step(dt);
  Run r;
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (engine::Object* o : circles) r.mean_height += o->transform().position().y / float(circle_count);
  return r;
}

Run run_raw() {
  b2World world(b2Vec2(0, -9.81f));
  b2BodyDef anchor;  // the engine's world keeps an empty static body for joints to the world
  world.CreateBody(&anchor);
  for (const Wall& w : walls) {
    b2BodyDef d;
    d.position.Set(w.x, w.y);
    b2Body* b = world.CreateBody(&d);
    b2PolygonShape s;
    s.SetAsBox(w.w / 2, w.h / 2);
    b2FixtureDef f;
    f.shape = &s;
    f.friction = friction;
    b->CreateFixture(&f);
  }
  std::vector<b2Body*> circles;
  for (int i = 0; i < circle_count; ++i) {
    b2BodyDef d;
    d.type = b2_dynamicBody;
    d.position = circle_position(i);
    d.angularDamping = angular_drag;
    b2Body* b = world.CreateBody(&d);
    b2CircleShape s;
    s.m_radius = radius;
    b2FixtureDef f;
    f.shape = &s;
    f.friction = friction;
    f.density = 1;
    b->CreateFixture(&f);
    // A mass of 1, as the engine's bodies have by default.
    b2MassData m;
    b->GetMassData(&m);
    m.I *= 1.0f / m.mass;
    m.mass = 1;
    b->SetMassData(&m);
    circles.push_back(b);
  }
  world.Step(dt, 8, 3);
  const auto start = Clock::now();
  for (int i = 1; i < steps; ++i) world.Step(dt, 8, 3);
  Run r;
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (b2Body* b : circles) r.mean_height += b->GetPosition().y / float(circle_count);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::engine_vs_raw_main(argc, argv, "physics2d: " + std::to_string(circle_count) + " circles", steps, run_engine,
                                   run_raw);
}
