// 300 boxes falling onto a ground box, 600 fixed steps: once through the
// engine (objects, components, Engine::step) and once through raw Bullet with
// the same bodies and settings. Prints the times and the ratio engine / raw.
// Setup and the first step are not timed; each figure is the best of several runs.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/common/engine_vs_raw.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics3d/physics3d.h"

namespace {

constexpr int box_count = 300;
constexpr int per_side = 10;  // 10 x 10 boxes a layer, three layers
constexpr float spacing = 1.5f;
constexpr int steps = 600;
constexpr float dt = 0.02f;
// Bullet multiplies the two colliders' frictions, the engine averages them: with 0.75 a
// collider in the raw world both give 0.5625 exactly (the engine's default is 0.6).
constexpr float friction = 0.5625f;
constexpr float raw_friction = 0.75f;
constexpr float angular_drag = 0.05f;  // the engine's default body
constexpr float sleep_threshold = 0.1f;
constexpr int iterations = 10;

// Layers shifted and turned a little so the boxes tumble rather than stack.
struct Pose {
  engine::Vec3 position;
  engine::Quat rotation;
};
Pose box_pose(int i) {
  const int layer = i / (per_side * per_side), in_layer = i % (per_side * per_side);
  const float x = (float(in_layer % per_side) - 4.5f) * spacing + (layer % 2 ? 0.3f : 0.0f);
  const float z = (float(in_layer / per_side) - 4.5f) * spacing + (layer % 2 ? 0.2f : 0.0f);
  return {{x, 1.0f + float(layer) * spacing, z}, engine::angle_axis(17.0f * float(i % 7), engine::Vec3(1, 0, 1))};
}

// The engine turns a drag into Bullet's damping for the solver step.
float bullet_damping(float drag) {
  return 1.0f - std::pow(1.0f / (1.0f + dt * drag), 1.0f / dt);
}

using Clock = std::chrono::steady_clock;

using bench::Run;

Run run_engine() {
  engine::Log::set_echo(false);
  engine::Engine e;
  e.time().settings.fixed_delta = dt;
  auto& physics = e.service<engine::Physics3D>();
  physics.set_solver_iterations(iterations);
  physics.set_sleep_threshold(sleep_threshold);
  // Objects are set up inactive and then switched on, so each body is made
  // once with its final shape, in the same order as the raw world makes them.
  engine::Object* ground = e.create("Ground");
  ground->set_active(false);
  ground->transform().set_position({0, -0.5f, 0});
  engine::PhysicsMaterial material;
  material.dynamic_friction = friction;
  auto* ground_collider = ground->add_component<engine::BoxCollider>();
  ground_collider->set_size({100, 1, 100});
  ground_collider->set_material(material);
  ground->set_active(true);
  std::vector<engine::Object*> boxes;
  for (int i = 0; i < box_count; ++i) {
    engine::Object* o = e.create("Box");
    o->set_active(false);
    const Pose p = box_pose(i);
    o->transform().set_position(p.position);
    o->transform().set_rotation(p.rotation);
    // Raw Bullet has no cap on spin; without it the two worlds run the very same simulation.
    o->add_component<engine::Rigidbody>()->set_max_angular_velocity(1e6f);
    o->add_component<engine::BoxCollider>()->set_material(material);
    o->set_active(true);
    boxes.push_back(o);
  }
  e.step(dt);
  const auto start = Clock::now();
  for (int i = 1; i < steps; ++i) e.step(dt);
  Run r;
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (engine::Object* o : boxes) r.mean_height += o->transform().position().y / float(box_count);
  return r;
}

Run run_raw() {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getSolverInfo().m_numIterations = iterations;
  world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0;  // as the engine sets it

  btBoxShape ground_shape(btVector3(50, 0.5f, 50));
  btCollisionObject ground;
  ground.setCollisionShape(&ground_shape);
  ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  ground.setFriction(raw_friction);
  world.addCollisionObject(&ground);
  ground.forceActivationState(ISLAND_SLEEPING);

  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  for (int i = 0; i < box_count; ++i) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
    btVector3 inertia;
    shapes.back()->calculateLocalInertia(1, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shapes.back().get(), inertia);
    const Pose p = box_pose(i);
    const engine::Quat q = glm::normalize(p.rotation);  // as Transform::set_rotation keeps it
    info.m_startWorldTransform =
        btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.position.x, p.position.y, p.position.z));
    info.m_friction = raw_friction;
    info.m_angularDamping = bullet_damping(angular_drag);
    info.m_linearSleepingThreshold = sleep_threshold;
    info.m_angularSleepingThreshold = sleep_threshold;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    world.addRigidBody(bodies.back().get());
  }
  world.stepSimulation(dt, 0, dt);
  const auto start = Clock::now();
  for (int i = 1; i < steps; ++i) world.stepSimulation(dt, 0, dt);
  Run r;
  r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (auto& b : bodies) r.mean_height += b->getWorldTransform().getOrigin().y() / float(box_count);
  for (auto& b : bodies) world.removeRigidBody(b.get());
  world.removeCollisionObject(&ground);
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  return bench::engine_vs_raw_main(argc, argv, "physics3d: " + std::to_string(box_count) + " boxes", steps, run_engine,
                                   run_raw);
}
