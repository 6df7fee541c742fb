// Joints: hinge limits, motor and spring; fixed joints; spring joints; and
// joints that follow their bodies out of the world and back.
#include "tests/engine/physics3d/world_fixture.h"

namespace engine::test {
namespace {

using Joints3D = World3DTest;

// A 2 m bar lying along +x from a pivot at (0, 5, 0), turning about z.
class HingedBar : public Joints3D {
 protected:
  // The anchor is in the bar's own space: its left end, at world (1 - 1, 5, 0). The drag makes the
  // swing die out, so tests can check where the bar comes to rest.
  HingedBar() {
    bar = make("Bar", Vec3(1, 5, 0));
    rb = body(bar);
    rb->set_drag(3);
    rb->set_angular_drag(3);
    box(bar, Vec3(2, 0.2f, 0.2f));
    hinge = bar->add_component<HingeJoint>();
    hinge->set_anchor(Vec3(-1, 0, 0));
    hinge->set_axis(Vec3(0, 0, 1));
  }
  // The bar's angle about z from its own direction, in degrees.
  [[nodiscard]] float pose_angle() const {
    // Works from the drawn pose and not from the joint, so it can check the angle the joint
    // reports. Hanging straight down gives -90.
    const Vec3 d = bar->transform().rotation() * Vec3(1, 0, 0);
    return glm::degrees(std::atan2(d.y, d.x));
  }
  Object* bar;
  Rigidbody* rb;
  HingeJoint* hinge;
};

struct LimitCase {
  bool use;
  // In degrees from the starting pose, and without effect when use is false.
  float min, max;
  float expected;  // the angle where the bar comes to rest
  float tolerance;
};

class HingeLimits : public HingedBar, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(HingeLimits, HoldTheBarWhereTheySay) {
  const LimitCase& c = GetParam();
  hinge->set_use_limits(c.use);
  hinge->set_limits({c.min, c.max});
  // 5 s, time for the damped bar to settle.
  step(250);
  EXPECT_NEAR(hinge->angle(), c.expected, c.tolerance);
  EXPECT_NEAR(pose_angle(), hinge->angle(), 0.5f);
  // The pivot stays where it was.
  EXPECT_NEAR(glm::length(bar->transform().transform_point(Vec3(-1, 0, 0)) - Vec3(0, 5, 0)), 0.0f, 0.02f);
}

// Gravity pulls the bar toward -90. Limits of -30 to 30 stop it at -30. With -60 to -10 it starts
// outside the range, at 0, and still ends at the lower limit. With -120 to 10 the limit is never
// reached and it hangs at -90.
INSTANTIATE_TEST_SUITE_P(Joints3D, HingeLimits,
                         ::testing::Values(LimitCase{false, 0, 0, -90, 2}, LimitCase{true, -30, 30, -30, 2},
                                           LimitCase{true, -60, -10, -60, 2}, LimitCase{true, -120, 10, -90, 2}));

TEST_F(HingedBar, MotorDrivesToItsTargetSpeed) {
  physics.set_gravity(Vec3(0.0f));
  // Drag would work against the motor and could hold the bar below its target speed.
  rb->set_angular_drag(0);
  hinge->set_use_motor(true);
  hinge->set_motor({90, 100});
  step(50);
  EXPECT_NEAR(hinge->velocity(), 90.0f, 1.0f);
  // The hinge speaks in degrees per second and the body in radians: 90 degrees is about 1.571 rad.
  EXPECT_NEAR(rb->angular_velocity().z, glm::radians(90.0f), 0.02f);
}

TEST_F(HingedBar, SpringTurnsTowardItsTarget) {
  // Gravity would pull the bar away from the spring's target and settle it at some other angle
  // than 45.
  physics.set_gravity(Vec3(0.0f));
  rb->set_angular_drag(0);
  hinge->set_use_spring(true);
  hinge->set_spring({20, 4, 45});
  step(200);
  EXPECT_NEAR(hinge->angle(), 45.0f, 1.0f);
  EXPECT_NEAR(pose_angle(), 45.0f, 1.0f);
}

TEST_F(Joints3D, FixedJointHoldsTwoBodiesTogether) {
  Object* a = make("A", Vec3(0, 5, 0));
  Rigidbody* ra = body(a);
  box(a);
  Object* b = make("B", Vec3(1.5f, 5.5f, 0));
  Rigidbody* rb = body(b);
  box(b);
  auto* j = b->add_component<FixedJoint>();
  j->set_connected_body(ra);
  // Torque goes to A alone, so B turns along only if the joint carries the spin across.
  ra->add_torque(Vec3(0, 0, 2), ForceMode::impulse);
  step(40);
  // Turned back into A's own frame, the offset must stay (1.5, 0.5, 0) however far the pair has
  // spun.
  const Vec3 offset = glm::inverse(a->transform().rotation()) * (b->transform().position() - a->transform().position());
  EXPECT_NEAR(glm::length(offset - Vec3(1.5f, 0.5f, 0)), 0.0f, 0.05f);
  EXPECT_LT(a->transform().position().y, 3.0f);  // they fall together
  // In a rigid pair, B moves just as a point of A's body at that place would.
  EXPECT_NEAR(glm::length(rb->velocity() - ra->get_point_velocity(b->transform().position())), 0.0f, 0.1f);

  Object* nailed = make("Nailed", Vec3(5, 5, 0));
  body(nailed);
  box(nailed);
  // No connected body is set, so the joint holds to the world and gravity cannot move the box.
  nailed->add_component<FixedJoint>();  // to the world
  step(40);
  EXPECT_NEAR(nailed->transform().position().y, 5.0f, 0.01f);
}

struct SpringCase {
  float spring, damper, max_distance;
  float expected_drop;  // below the anchor, at rest
};

class SpringJoints : public Joints3D, public ::testing::WithParamInterface<SpringCase> {};

// At rest the spring's pull equals the weight, so the drop is m * g / k: 2 * 9.81 / 200 = 0.098 m.
// The spring pulls only beyond max_distance, so a slack of 1 m is added to the drop.
TEST_P(SpringJoints, HangABallWhereForcesBalance) {
  const SpringCase& c = GetParam();
  Object* ball = make("Ball", Vec3(0, 5, 0));
  Rigidbody* rb = body(ball);
  rb->set_mass(2);
  sphere(ball);
  auto* j = ball->add_component<SpringJoint>();  // to the world, at the ball's centre
  j->set_spring(c.spring);
  j->set_damper(c.damper);
  j->set_max_distance(c.max_distance);
  // 8 s, for the damper to bring the ball to rest.
  step(400);
  EXPECT_NEAR(5.0f - ball->transform().position().y, c.expected_drop, 0.02f);
  EXPECT_NEAR(j->current_distance(), c.expected_drop, 0.02f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Joints3D, SpringJoints,
                         ::testing::Values(SpringCase{200, 20, 0, 2 * 9.81f / 200},
                                           SpringCase{100, 20, 0, 2 * 9.81f / 100},
                                           SpringCase{200, 20, 1, 1 + 2 * 9.81f / 200}));

TEST_F(HingedBar, JointFollowsItsBodyOutOfTheWorldAndBack) {
  step(5);
  EXPECT_TRUE(hinge->is_simulating());
  bar->set_active(false);
  // The joint leaves and rejoins the world along with its object, with no step between the change
  // and the check.
  EXPECT_FALSE(hinge->is_simulating());
  bar->set_active(true);
  EXPECT_TRUE(hinge->is_simulating());
  hinge->set_enabled(false);
  EXPECT_FALSE(hinge->is_simulating());
  const float y = bar->transform().position().y;
  step(20);
  EXPECT_LT(bar->transform().position().y, y - 0.5f);  // free: it falls
}

TEST_F(Joints3D, JointToAConnectedBodyEndsWithIt) {
  Object* a = make("A", Vec3(0, 5, 0));
  Rigidbody* ra = body(a, true);
  box(a);
  Object* b = make("B", Vec3(0, 3.5f, 0));
  body(b);
  box(b);
  auto* j = b->add_component<HingeJoint>();
  // World (0, 4.5, 0), the middle of A's bottom face, so B hangs directly below it.
  j->set_anchor(Vec3(0, 1, 0));
  j->set_connected_body(ra);
  step(10);
  EXPECT_TRUE(j->is_simulating());
  EXPECT_NEAR(b->transform().position().y, 3.5f, 0.05f);  // hangs from the kinematic one
  e.destroy(a);
  // The destruction is deferred to the end of a frame, after which B falls freely for the
  // remaining steps.
  step(20);
  EXPECT_FALSE(j->connected_body());
  EXPECT_LT(b->transform().position().y, 3.0f);
}

}  // namespace
}  // namespace engine::test
