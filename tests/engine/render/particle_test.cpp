// Particle counts over time, on the game clock, with the null renderer.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/graphics.h"
#include "engine/render/particle_system.h"

namespace engine {
namespace {

// Counts particles after a known number of fixed steps and compares them with what rate, lifetime,
// bursts and caps should give. The fixture starts with no continuous emission and a lifetime of
// one second, so particles come from what a test switches on. Tests set up the system first and
// then run the clock; those that go through several cases on one system clear it in between.
// Counts that depend on accumulated frame times get a small tolerance, while bursts are compared
// exactly.
constexpr float frame = 1.0f / 60.0f;

struct ParticleTest : ::testing::Test {
  Engine e;
  Object* obj = nullptr;
  ParticleSystem* ps = nullptr;
  void SetUp() override {
    obj = e.create("fx");
    ps = obj->add_component<ParticleSystem>();
    ps->rate_over_time = 0;
    ps->start_lifetime = 1;
  }
  void run(float seconds) {
    // Rounds to the nearest whole number of frames, so 0.3 seconds is 18 steps and a float just
    // below a whole number does not lose one.
    for (int i = 0, n = int(seconds / frame + 0.5f); i < n; ++i) e.step(frame);
  }
};

TEST_F(ParticleTest, RateOverTimeReachesRateTimesLifetime) {
  struct Case {
    float rate, lifetime, expected;
  } cases[] = {{10, 1, 10}, {20, 0.5f, 10}, {60, 0.25f, 15}};
  for (const Case& c : cases) {
    ps->clear();
    ps->rate_over_time = c.rate;
    ps->start_lifetime = c.lifetime;
    run(0.3f);
    const int early = ps->particle_count();
    // With the first run this makes 2.3 seconds, longer than the longest lifetime, so births and
    // deaths balance at rate times lifetime: 60 * 0.25 = 15.
    run(2);
    EXPECT_NEAR(ps->particle_count(), c.expected, 1) << "rate " << c.rate;
    // Guards against a system that starts out full: at rate 10 there may be 3 + 1 = 4 particles
    // after 0.3 seconds.
    EXPECT_LE(early, int(c.rate * 0.3f) + 1);
  }
}

TEST_F(ParticleTest, BurstsAppearAtOnceAndDieAfterTheirLifetime) {
  ps->looping = false;
  ps->duration = 1;
  ps->start_lifetime = 0.5f;
  ps->bursts.push_back({0, MinMaxFloat(30), 1, 0.01f, 1});
  e.step(frame);
  EXPECT_EQ(ps->particle_count(), 30);
  run(0.4f);
  EXPECT_EQ(ps->particle_count(), 30);
  // The burst is now about 0.62 seconds old, past its lifetime of 0.5, while the system's duration
  // of 1 is not over yet.
  run(0.2f);
  EXPECT_EQ(ps->particle_count(), 0);
  run(0.6f);  // past the duration: nothing more, and the system ends
  EXPECT_EQ(ps->particle_count(), 0);
  EXPECT_TRUE(ps->is_stopped());
  EXPECT_FALSE(ps->is_alive());
}

TEST_F(ParticleTest, LoopingRepeatsBurstsEveryCycleAndRepeatsWithinOne) {
  ps->duration = 0.5f;
  // Longer than the run, so no particle dies and the count is the total emitted.
  ps->start_lifetime = 10;
  ps->bursts.push_back({0, MinMaxFloat(5), 1, 0.01f, 1});
  ps->bursts.push_back({0.2f, MinMaxFloat(1), 3, 0.05f, 1});  // at 0.2, 0.25, 0.3
  run(1.1f);  // cycles start at 0, 0.5 and 1.0
  // The first burst fires in three cycles, 15 particles. The second fires three times in two
  // cycles, 6 more; its third turn would start at 1.2, after the run ends at 1.1.
  EXPECT_EQ(ps->particle_count(), 5 * 3 + 3 * 2);
}

TEST_F(ParticleTest, StopLetsParticlesLiveOnWhileClearRemovesThem) {
  ps->rate_over_time = 50;
  ps->start_lifetime = 1;
  run(0.5f);
  const int before = ps->particle_count();
  ASSERT_GT(before, 20);
  ps->stop();
  EXPECT_FALSE(ps->is_emitting());
  e.step(frame);
  EXPECT_GE(ps->particle_count(), before - 2);
  EXPECT_TRUE(ps->is_alive());
  // Longer than the lifetime of 1, so even the youngest particle at the stop is gone.
  run(1.1f);
  EXPECT_EQ(ps->particle_count(), 0);

  ps->play();
  run(0.5f);
  ASSERT_GT(ps->particle_count(), 20);
  ps->clear();
  EXPECT_EQ(ps->particle_count(), 0);
  EXPECT_TRUE(ps->is_emitting());  // clearing does not stop
  run(0.2f);
  // Emission at 50 per second for 0.2 seconds brings about 10 new particles, and the check asks
  // for a bit over half of them.
  EXPECT_GT(ps->particle_count(), 5);
}

TEST_F(ParticleTest, NonLoopingSystemsEmitOnlyDuringTheirDuration) {
  ps->looping = false;
  ps->duration = 1;
  ps->rate_over_time = 10;
  // Outlasts the three-second run, so the count shows what was emitted in the first second: 10 *
  // 1.
  ps->start_lifetime = 5;
  run(3);
  EXPECT_NEAR(ps->particle_count(), 10, 1);
  EXPECT_FALSE(ps->is_emitting());
  EXPECT_TRUE(ps->is_playing());  // until the last particle dies
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
  ps->max_particles = 40;
  ps->start_lifetime = 5;
  ps->bursts.push_back({0, MinMaxFloat(100), 1, 0.01f, 1});
  run(0.1f);
  // A burst of 100 is cut to the free room rather than dropped or let through whole.
  EXPECT_EQ(ps->particle_count(), 40);
}

TEST_F(ParticleTest, ReactivatingTheObjectReplaysTheEffect) {
  ps->start_lifetime = 5;
  ps->bursts.push_back({0, MinMaxFloat(12), 1, 0.01f, 1});
  run(0.5f);
  ASSERT_EQ(ps->particle_count(), 12);
  obj->set_active(false);
  EXPECT_EQ(ps->particle_count(), 0);
  run(0.5f);
  obj->set_active(true);
  // The replayed burst is emitted by a step, not by the activation itself.
  e.step(frame);
  EXPECT_EQ(ps->particle_count(), 12);
  EXPECT_TRUE(ps->is_playing());
}

// Once stopped with its last particle gone, a system deactivates or destroys
// its object when told to, whether it ran out by itself or was stopped.
TEST_F(ParticleTest, TheStopActionRunsOnceTheLastParticleDies) {
  struct Case {
    ParticleStopAction action;
    bool stopped_and_cleared;
    bool active_after, alive_after;
  } cases[] = {
      {ParticleStopAction::none, false, true, true},      {ParticleStopAction::disable, false, false, true},
      {ParticleStopAction::destroy, false, false, false}, {ParticleStopAction::disable, true, false, true},
      {ParticleStopAction::destroy, true, false, false},
  };
  for (const Case& c : cases) {
    Object* fx = e.create("burst");
    auto* burst = fx->add_component<ParticleSystem>();
    burst->looping = false;
    burst->duration = 0.2f;
    burst->rate_over_time = 0;
    burst->start_lifetime = 0.5f;
    burst->bursts.push_back({0, MinMaxFloat(10), 1, 0.01f, 1});
    burst->stop_action = c.action;
    // The handle turns false once its object is destroyed, so the checks after the run never go
    // through the raw pointer.
    const Handle<Object> h(fx);
    // 0.3 seconds lies after the duration of 0.2 but before the lifetime of 0.5: emission has
    // ended, yet the action must wait for the particles.
    run(0.3f);
    ASSERT_TRUE(fx->active_self()) << "alive while its particles live";
    if (c.stopped_and_cleared) burst->stop(true, true);
    run(0.4f);
    // The handle is tested first, so a destroyed object is not asked whether it is active.
    EXPECT_EQ(h && h->active_self(), c.active_after) << int(c.action) << " " << c.stopped_and_cleared;
    EXPECT_EQ(bool(h), c.alive_after) << int(c.action) << " " << c.stopped_and_cleared;
  }
}

// A stop action that takes a system out of the frame's list leaves the other
// systems' steps alone.
TEST_F(ParticleTest, AStopActionMidStepSkipsNoOtherSystem) {
  ps->looping = false;
  ps->duration = 0.1f;
  ps->start_lifetime = 0.1f;
  ps->bursts.push_back({0, MinMaxFloat(3), 1, 0.01f, 1});
  ps->stop_action = ParticleStopAction::disable;
  auto* other = e.create("steady")->add_component<ParticleSystem>();
  // Far longer than the half second simulated, so the end of a cycle does not come into the time
  // compared below.
  other->duration = 100;
  double stepped = 0;
  for (int i = 0; i < 30; ++i) {
    e.step(frame);
    stepped += frame;
  }
  ASSERT_FALSE(obj->active_self());
  // A missed step would leave a gap of 1/60, about 0.017, far above the tolerance.
  EXPECT_NEAR(other->time(), stepped, 1e-4) << "the steady system missed a step";
}

TEST_F(ParticleTest, TimeScaleAndSimulationSpeedDriveTheClock) {
  ps->rate_over_time = 10;
  ps->start_lifetime = 100;
  e.time().set_time_scale(0);
  run(1);
  EXPECT_EQ(ps->particle_count(), 0);
  // The time scale is still 0, so the particles that appear now can come only from the unscaled
  // clock.
  ps->use_unscaled_time = true;
  run(1);
  EXPECT_NEAR(ps->particle_count(), 10, 1);
  e.time().set_time_scale(1);
  ps->use_unscaled_time = false;
  // With a lifetime of 100 the earlier particles would otherwise still be counted.
  ps->clear();
  ps->simulation_speed = 2;
  run(1);
  // Double speed passes two seconds of effect in one second of game: 10 * 2 = 20.
  EXPECT_NEAR(ps->particle_count(), 20, 1);
}

TEST_F(ParticleTest, GravityAndSimulationSpaceMoveParticles) {
  ps->start_speed = 0;
  ps->gravity_modifier = 1;
  ps->start_lifetime = 10;
  ps->shape.type = ParticleShape::point;
  ps->simulation_space = SimulationSpace::world;
  // Set before the first step, because the particle takes its world position from the emitter when
  // it is born.
  obj->transform().set_position(Vec3(3, 0, 0));
  ps->bursts.push_back({0, MinMaxFloat(1), 1, 0.01f, 1});
  run(1);
  ASSERT_EQ(ps->particle_count(), 1);
  const Particle p = ps->particles()[0];
  // Free fall for one second is 0.5 * 9.81, about 4.9 units; the tolerance allows for moving in
  // steps.
  EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.3f);
  // World space: moving the emitter leaves the particle where it is.
  obj->transform().set_position(Vec3(-5, 0, 0));
  e.step(frame);
  EXPECT_NEAR(ps->particles()[0].position.x, 3, 1e-4f);
  EXPECT_GT(ps->bounds().max().x, 2.5f);
}

TEST_F(ParticleTest, EmitterShapesPlaceAndAimParticles) {
  ps->start_lifetime = 10;
  ps->start_speed = 1;
  ps->shape.radius = 2;
  struct Case {
    ParticleShape shape;
    float thickness;
  } cases[] = {{ParticleShape::sphere, 0}, {ParticleShape::circle, 0}, {ParticleShape::cone, 1}, {ParticleShape::edge, 1}};
  for (const Case& c : cases) {
    ps->clear();
    ps->shape.type = c.shape;
    // A thickness of 0 places particles on the surface or rim, which is why the sphere and circle
    // cases can expect a distance of exactly 2.
    ps->shape.radius_thickness = c.thickness;
    // Emitted directly and without a step, so positions and velocities are still those at birth.
    ps->emit(50);
    ASSERT_EQ(ps->particle_count(), 50);
    for (const Particle& p : ps->particles()) {
      const float speed = glm::length(p.velocity);
      EXPECT_NEAR(speed, 1, 1e-4f);
      switch (c.shape) {
        case ParticleShape::sphere:  // on the surface, moving outwards
          EXPECT_NEAR(glm::length(p.position), 2, 1e-3f);
          EXPECT_GT(glm::dot(p.position, p.velocity), 0);
          break;
        case ParticleShape::circle:  // on the rim, in the plane
          EXPECT_NEAR(glm::length(p.position), 2, 1e-3f);
          EXPECT_NEAR(p.velocity.z, 0, 1e-5f);
          break;
        case ParticleShape::cone:  // from the disc, forwards within 25 degrees
          EXPECT_NEAR(p.position.z, 0, 1e-5f);
          EXPECT_GE(p.velocity.z, std::cos(glm::radians(25.0f)) - 1e-4f);
          break;
        default:  // along x, upwards
          EXPECT_LE(std::abs(p.position.x), 2.0f);
          EXPECT_NEAR(p.velocity.y, 1, 1e-5f);
          break;
      }
    }
  }
}

TEST_F(ParticleTest, OverLifetimeSettingsAndTemplateCopies) {
  ps->size_over_lifetime_enabled = true;
  // Falls from 1 to 0 over the lifetime, so a quarter of the way along it gives 0.75.
  ps->size_over_lifetime = Curve::linear(1, 0);
  ps->color_over_lifetime = Gradient::between(rgb(0xFF0000), rgb(0x0000FF, 0));
  EXPECT_NEAR(ps->size_over_lifetime.evaluate(0.25f), 0.75f, 1e-6f);
  const Color mid = ps->color_over_lifetime.evaluate(0.5f);
  // Halfway from red to a blue with alpha 0, both red and alpha have dropped from 1 to 0.5.
  EXPECT_NEAR(mid.r, 0.5f, 1e-5f);
  EXPECT_NEAR(mid.a, 0.5f, 1e-5f);

  Object* tmpl = e.create_template("sparks");
  auto* t = tmpl->add_component<ParticleSystem>();
  t->rate_over_time = 30;
  t->start_lifetime = 2;
  Object* copy = e.instantiate(*tmpl);
  auto* c = copy->get_component<ParticleSystem>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(t->particle_count(), 0);
  run(0.5f);
  // The copy took over the template's settings: 30 per second for half a second is 15, and a
  // lifetime of 2 means none has died.
  EXPECT_NEAR(c->particle_count(), 15, 1);
  EXPECT_EQ(t->particle_count(), 0);  // templates never run
}

}  // namespace
}  // namespace engine
