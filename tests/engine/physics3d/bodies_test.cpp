// Rigid bodies: kinds switched at run time, kinematic moves, forces in every
// mode, gravity, constraints, transform sync, compound shapes and copies.
#include "tests/engine/physics3d/world_fixture.h"

namespace engine::test {
namespace {

using Bodies3D = World3DTest;

// Follows one body through kinematic, dynamic and kinematic again, so each switch has to take hold
// on a body already in the world rather than only when it is made.
TEST_F(Bodies3D, KinematicFlagSwitchesAtRunTime) {
  Object* o = make("Box", Vec3(0, 10, 0));
  Rigidbody* rb = body(o, true);
  box(o);
  step(25);
  EXPECT_FLOAT_EQ(o->transform().position().y, 10.0f);  // kinematic: gravity does nothing

  rb->set_is_kinematic(false);
  step(25);  // half a second of free fall from rest
  // 25 steps of 0.02 s make t = 0.5 s, so the fall is 0.5 * 9.81 * 0.25 = 1.23 m. An integrator
  // that updates velocity before position falls about 0.05 m further, which the tolerance of 0.1
  // allows for.
  EXPECT_NEAR(o->transform().position().y, 10.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_LT(rb->velocity().y, -4.0f);

  rb->set_is_kinematic(true);
  // Read after the switch and before any step, so fall speed left over from the dynamic phase
  // would show up as a difference from this height.
  const float held = o->transform().position().y;
  step(10);
  EXPECT_FLOAT_EQ(o->transform().position().y, held);
  EXPECT_TRUE(rb->is_kinematic());
}

TEST_F(Bodies3D, KinematicMoveCarriesItsVelocityAndPushesDynamicBodies) {
  physics.set_gravity(Vec3(0.0f));
  Object* pusher = make("Pusher", Vec3(-2, 0, 0));
  Rigidbody* k = body(pusher, true);
  box(pusher);
  Object* target = make("Target", Vec3(0, 0, 0));
  Rigidbody* d = body(target);
  box(target);

  for (int i = 1; i <= 30; ++i) {
    // The target is absolute and computed from i, so each step asks for 0.1 m more than the last:
    // 0.1 m / 0.02 s = 5 m/s. The call comes before step() because the step carries the move out.
    k->move_position(Vec3(-2.0f + 0.1f * float(i), 0, 0));  // 5 m/s
    step();
    // Checked on the first step, while the unit boxes are still apart: they meet when the pusher's
    // centre reaches x = -1, at i = 10.
    if (i == 1) {
      EXPECT_NEAR(k->velocity().x, 5.0f, 1e-3f);
    }
  }
  EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
  // The pusher ends at x = 1 and touching unit boxes have centres 1 m apart, so the target should
  // be near or past x = 2. The lower bound leaves room for some overlap.
  EXPECT_GT(target->transform().position().x, 1.5f);  // shoved ahead of the pusher
  EXPECT_GT(d->velocity().x, 1.0f);

  k->move_rotation(angle_axis(90, Vec3(0, 1, 0)));
  step();
  // A quarter turn about +y takes +x to -z. Comparing a rotated axis avoids the sign ambiguity of
  // quaternions, where q and -q are the same rotation.
  EXPECT_NEAR(glm::dot(pusher->transform().rotation() * Vec3(1, 0, 0), Vec3(0, 0, -1)), 1.0f, 1e-3f);
}

struct ForceCase {
  ForceMode mode;
  Vec3 expected_velocity;  // of a 2 kg body after one step of 0.02 s, for an input of (10, 0, 0)
};

class ForceModes : public Bodies3D, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheModeSays) {
  physics.set_gravity(Vec3(0.0f));
  Object* o = make("Box", Vec3(0.0f));
  Rigidbody* rb = body(o);
  rb->set_mass(2.0f);
  rb->set_angular_drag(0);
  box(o);
  rb->add_force(Vec3(10, 0, 0), GetParam().mode);
  step();
  EXPECT_NEAR(rb->velocity().x, GetParam().expected_velocity.x, 1e-4f);
  // A force that lingered would double the speed here, for example from 0.1 to 0.2 m/s, so the
  // same expected value is compared again.
  step();  // forces last one step; impulses happen once
  EXPECT_NEAR(rb->velocity().x, GetParam().expected_velocity.x, 1e-4f);
}

// The 2 kg mass keeps the four modes apart: 0.1, 0.2, 5 and 10 m/s. With 1 kg, force would equal
// acceleration and impulse would equal velocity change.
INSTANTIATE_TEST_SUITE_P(Bodies3D, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::force, Vec3(10.0f / 2 * 0.02f, 0, 0)},
                                           ForceCase{ForceMode::acceleration, Vec3(10.0f * 0.02f, 0, 0)},
                                           ForceCase{ForceMode::impulse, Vec3(10.0f / 2, 0, 0)},
                                           ForceCase{ForceMode::velocity_change, Vec3(10, 0, 0)}));

TEST_F(Bodies3D, TorqueAndForceAtAPointTurnTheBody) {
  physics.set_gravity(Vec3(0.0f));
  Object* o = make("Box", Vec3(0.0f));
  Rigidbody* rb = body(o);
  rb->set_angular_drag(0);
  rb->set_max_angular_velocity(100);
  box(o);  // 1 kg unit cube: inertia 1/6 about each axis
  rb->add_torque(Vec3(0, 1, 0), ForceMode::impulse);
  step();
  // Angular impulse over inertia: 1 / (1/6) = 6 rad/s.
  EXPECT_NEAR(rb->angular_velocity().y, 6.0f, 1e-2f);
  // Clears the spin of the first half. The pure torque gave no linear velocity, so the checks
  // below see the second impulse alone.
  rb->set_angular_velocity(Vec3(0.0f));
  rb->add_force_at_position(Vec3(0, 0, 1), Vec3(0.5f, 0, 0), ForceMode::impulse);
  step();
  EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-3f);
  EXPECT_NEAR(rb->angular_velocity().y, -0.5f * 6.0f, 1e-2f);  // r × f = (0.5,0,0) × (0,0,1) = (0,-0.5,0)
}

TEST_F(Bodies3D, MaxAngularVelocityCapsSpin) {
  physics.set_gravity(Vec3(0.0f));
  Object* o = make("Spinner", Vec3(0.0f));
  Rigidbody* rb = body(o);
  box(o);
  rb->set_angular_velocity(Vec3(0, 50, 0));
  step();
  // Only the length is compared: 50 rad/s was asked for and one step is enough to bring it down to
  // the cap.
  EXPECT_NEAR(glm::length(rb->angular_velocity()), 7.0f, 1e-3f);  // the default cap
}

TEST_F(Bodies3D, GravityChangeAndUseGravity) {
  EXPECT_EQ(physics.gravity(), Vec3(0, -9.81f, 0));
  ground();
  Object* resting = make("Resting", Vec3(0, 0.5f, 0));
  Rigidbody* r = body(resting);
  box(resting);
  // Bounded at 400 steps (8 s), so a body that never falls asleep fails the assertion below
  // instead of hanging the test.
  for (int i = 0; i < 400 && !r->is_sleeping(); ++i) step();
  ASSERT_TRUE(r->is_sleeping());

  // Made once the other box sleeps, and 5 m to its side so that the rising box cannot touch it.
  Object* floating = make("Floating", Vec3(5, 5, 0));
  Rigidbody* f = body(floating);
  f->set_use_gravity(false);
  box(floating);

  physics.set_gravity(Vec3(0, 20, 0));  // upwards: the resting box wakes and rises
  step(50);
  EXPECT_GT(resting->transform().position().y, 5.0f);
  // 50 steps are 1 s, so 20 m/s² gives 20 m/s and a rise of about 10 m, well over the 5 m asked
  // for above.
  EXPECT_NEAR(r->velocity().y, 20.0f, 0.5f);
  EXPECT_FLOAT_EQ(floating->transform().position().y, 5.0f);
}

TEST_F(Bodies3D, DragSlowsAsSuchEnginesDo) {
  physics.set_gravity(Vec3(0.0f));
  Object* o = make("Box", Vec3(0.0f));
  Rigidbody* rb = body(o);
  rb->set_drag(5);
  box(o);
  rb->set_velocity(Vec3(10, 0, 0));
  step(10);
  // Each step divides the speed by 1 + 0.02 * 5 = 1.1, so ten steps leave 10 / 1.1^10 = 3.86 m/s.
  // The tolerance is tight enough to tell this from exact exponential decay, which would give
  // 3.68.
  EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 0.02f * 5.0f), 10.0f), 0.05f);
}

// Gravity stays on here, so the frozen y axis is really loaded: a free body would fall about 0.8 m
// in these 20 steps. Motion along x stays free and covers about 0.4 m.
TEST_F(Bodies3D, FrozenAxesStayPut) {
  Object* o = make("Box", Vec3(0, 5, 0));
  Rigidbody* rb = body(o);
  rb->set_constraints(RigidbodyConstraints::freeze_position_y | RigidbodyConstraints::freeze_rotation);
  box(o);
  rb->set_velocity(Vec3(1, 0, 0));
  rb->add_torque(Vec3(0, 5, 0), ForceMode::impulse);
  step(20);
  EXPECT_FLOAT_EQ(o->transform().position().y, 5.0f);
  EXPECT_GT(o->transform().position().x, 0.3f);
  EXPECT_NEAR(glm::length(rb->angular_velocity()), 0.0f, 1e-6f);
}

TEST_F(Bodies3D, MovedTransformTeleportsTheBodyAndKeepsItsVelocity) {
  physics.set_gravity(Vec3(0.0f));
  Object* o = make("Box", Vec3(0.0f));
  Rigidbody* rb = body(o);
  box(o);
  rb->set_velocity(Vec3(0, 0, 2));
  step();
  // Changes x and passes the current z back in, so the motion along z goes on: two steps of 0.02 s
  // at 2 m/s give the 0.08 m expected below.
  o->transform().set_position(Vec3(100, 0, o->transform().position().z));
  step();
  EXPECT_NEAR(o->transform().position().x, 100.0f, 1e-4f);
  EXPECT_NEAR(o->transform().position().z, 0.08f, 1e-4f);
  EXPECT_NEAR(rb->position().x, 100.0f, 1e-4f);
}

TEST_F(Bodies3D, ChildCollidersMakeACompoundTurningAboutTheirCentre) {
  physics.set_gravity(Vec3(0.0f));
  Object* o = make("Dumbbell", Vec3(0.0f));
  Rigidbody* rb = body(o);
  for (float x : {2.0f, 4.0f}) {
    Object* end = make("End", Vec3(0.0f), &o->transform());
    // The children have no Rigidbody of their own, so their colliders count toward the parent's.
    // Equal spheres at x = 2 and x = 4 put the centre of mass at x = 3, away from the object's
    // origin.
    end->transform().set_local_position(Vec3(x, 0, 0));
    sphere(end, 0.5f);
  }
  EXPECT_EQ(rb->attached_collider_count(), 2);
  EXPECT_NEAR(rb->center_of_mass().x, 3.0f, 1e-4f);
  rb->set_angular_velocity(Vec3(0, 1, 0));
  rb->set_max_angular_velocity(100);
  step(50);
  EXPECT_NEAR(rb->world_center_of_mass().x, 3.0f, 1e-3f);  // spins in place about the middle
  // About 1 rad in 1 s on a 3 m arm moves the origin roughly 3 * sin(1) = 2.5 m along z.
  EXPECT_GT(std::abs(o->transform().position().z), 0.5f);  // while its origin swings round
  // A hit on a child's collider names that collider and the body.
  const auto hit =
      physics.raycast(Vec3(rb->world_center_of_mass().x, 10, rb->world_center_of_mass().z), Vec3(0, -1, 0));
  EXPECT_FALSE(hit);  // the middle is empty
  auto* end = o->transform().child(1)->object().get_component<Collider>();
  // The sphere has swung away from where it was placed, so the ray is aimed at its present bounds.
  const Vec3 at = end->bounds().center;
  const auto on_end = physics.raycast(at + Vec3(0, 10, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(on_end);
  EXPECT_EQ(on_end->collider, end);
  EXPECT_EQ(on_end->rigidbody, rb);
}

// No step runs in this test, so each raycast has to see the scale, size or centre set just before
// it.
TEST_F(Bodies3D, ScaleScalesShapesAndResizingWorksAtRunTime) {
  Object* o = make("Box", Vec3(0.0f));
  BoxCollider* c = box(o);
  o->transform().set_local_scale(Vec3(1, 4, 1));
  auto hit = physics.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit);
  // Height 1 scaled by 4 puts the top at y = 2, and 10 - 2 = 8. With size 2 below, the top is at 4
  // and the distance 6.
  EXPECT_NEAR(hit->distance, 8.0f, 1e-3f);
  c->set_size(Vec3(1, 2, 1));
  hit = physics.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 6.0f, 1e-3f);
  c->set_center(Vec3(0, 1, 0));
  hit = physics.raycast(Vec3(0, 10, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);  // the centre is scaled too: 4 up, half height 4
}

TEST_F(Bodies3D, TemplateCopiesCarryBodiesAndColliders) {
  ground();
  Object* tmpl = e.create_template("Crate");
  Rigidbody* trb = tmpl->add_component<Rigidbody>();
  trb->set_mass(3);
  tmpl->add_component<BoxCollider>()->set_size(Vec3(0.5f));
  step(5);
  EXPECT_EQ(physics.body_count(), 0);  // templates stay out of the world
  Object* copy = e.instantiate(*tmpl, Vec3(0, 3, 0), Quat(1, 0, 0, 0));
  auto* rb = copy->get_component<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_TRUE(rb->has_body());
  EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
  step(100);
  // The crate is 0.5 m high, so its centre rests at 0.25. The fall takes about 0.75 s of the 2 s
  // stepped.
  EXPECT_NEAR(copy->transform().position().y, 0.25f, 0.05f);  // fell and landed
  e.destroy(copy);
  // destroy() is deferred, so the body is counted only after a frame has run.
  step();
  EXPECT_EQ(physics.body_count(), 0);
}

TEST_F(Bodies3D, DeactivatedBodyLeavesTheWorldAndComesBack) {
  Object* o = make("Box", Vec3(0, 5, 0));
  body(o);
  box(o);
  step(5);
  EXPECT_EQ(physics.body_count(), 1);
  o->set_active(false);
  // Both counts are read before any step: deactivating takes the body and its collider out at
  // once.
  EXPECT_EQ(physics.body_count(), 0);
  EXPECT_EQ(physics.collider_count(), 0);
  const float y = o->transform().position().y;
  step(10);
  EXPECT_FLOAT_EQ(o->transform().position().y, y);
  o->set_active(true);
  step(10);
  EXPECT_LT(o->transform().position().y, y);
  EXPECT_EQ(physics.collider_count(), 1);
}

TEST_F(Bodies3D, ColliderWithoutABodyIsStaticAndJoinsABodyAddedLater) {
  Object* o = make("Box", Vec3(0, 5, 0));
  BoxCollider* c = box(o);
  step(5);
  EXPECT_EQ(c->attached_rigidbody(), nullptr);
  EXPECT_FLOAT_EQ(o->transform().position().y, 5.0f);
  Rigidbody* rb = body(o);
  // The existing collider is attached as soon as the body is added, with no step between.
  EXPECT_EQ(c->attached_rigidbody(), rb);
  step(5);
  EXPECT_LT(o->transform().position().y, 5.0f);
  o->remove_component(rb);
  step();
  EXPECT_EQ(c->attached_rigidbody(), nullptr);
  // Losing the body does not take the collider out of the world; it goes back to being static.
  EXPECT_TRUE(c->is_simulating());
}

}  // namespace
}  // namespace engine::test
