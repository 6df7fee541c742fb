// Joints: limits and motors hold, springs swing toward their rest length,
// dragging reaches its target, and joints come back with their bodies.
#include <algorithm>

#include "tests/engine/physics2d/world_fixture.h"

namespace engine::test {
namespace {

using JointsTest = World2DTest;

// A bar 2 long lying along +x from a hinge at the origin.
Object* make_bar(World2DTest& t, Engine& e, const char* name) {
  Object* bar = e.create(name);
  // The box is centred on the object, so with a half-length of 1 the bar's left end falls on the
  // origin. The hinge tests anchor at local (-1, 0) for that reason; changing the position or the
  // size moves the hinge point away from the origin.
  bar->transform().set_position({1, 0, 0});
  bar->add_component<Rigidbody2D>();
  bar->add_component<BoxCollider2D>()->set_size({2, 0.2f});
  (void)t;
  return bar;
}

TEST_F(JointsTest, HingeLimitsHoldAgainstGravity) {
  Object* bar = make_bar(*this, e, "Bar");
  auto* hinge = bar->add_component<HingeJoint2D>();
  hinge->set_anchor({-1, 0});  // the bar's left end, in its own space
  hinge->set_use_limits(true);
  // Limits are in degrees, measured from the pose the bar has at the start. Gravity turns the bar
  // clockwise, the negative direction, so it is the -30 side that has to catch it.
  hinge->set_limits({-30, 20});
  float lowest = 0, highest = 0;
  for (int i = 0; i < 150; ++i) {
    step();
    lowest = std::min(lowest, hinge->joint_angle());
    // Both extremes start at 0, the starting angle, so highest stays at 0 unless the bar swings up
    // above where it began.
    highest = std::max(highest, hinge->joint_angle());
  }
  EXPECT_GT(lowest, -31.0f);
  EXPECT_LT(lowest, -28.0f);  // it fell onto the lower limit
  EXPECT_LT(highest, 0.5f);
  // The transform reports its angle in the range from 0 to 360, so a joint angle of -30 reads as
  // 330 here.
  EXPECT_NEAR(bar->transform().euler_angles().z, 330.0f, 1.5f);
  // The left end stays at the hinge.
  const Vec3 end = bar->transform().transform_point({-1, 0, 0});
  EXPECT_NEAR(end.x, 0.0f, 0.02f);
  EXPECT_NEAR(end.y, 0.0f, 0.02f);
  // Limits changed at run time take hold.
  hinge->set_limits({-60, 20});
  // The bar rests on the old limit at this point, so it has to start falling again; 100 steps of
  // 0.02 s give it 2 s to reach -60.
  step(100);
  EXPECT_NEAR(hinge->joint_angle(), -60.0f, 1.5f);
}

TEST_F(JointsTest, HingeMotorTurnsAtItsSpeed) {
  physics.set_gravity({0, 0});
  Object* bar = make_bar(*this, e, "Bar");
  auto* hinge = bar->add_component<HingeJoint2D>();
  hinge->set_anchor({-1, 0});
  hinge->set_use_motor(true);
  hinge->set_motor({90, 1000});
  step(30);
  // The other side of the hinge is the world, which does not turn, so the joint's speed and the
  // body's own angular velocity must agree, both in degrees per second.
  EXPECT_NEAR(hinge->joint_speed(), 90.0f, 0.5f);
  EXPECT_NEAR(bar->get_component<Rigidbody2D>()->angular_velocity(), 90.0f, 0.5f);
}

TEST_F(JointsTest, SpringSwingsPastItsRestLengthAndSettlesThere) {
  physics.set_gravity({0, 0});
  Object* o = make("Weight", {4, 0});
  body(o);
  circle(o, 0.25f);
  auto* spring = o->add_component<SpringJoint2D>();  // to the world at the origin
  spring->set_connected_anchor({0, 0});
  spring->set_distance(2);
  spring->set_frequency(1);
  spring->set_damping_ratio(0.2f);
  // Starts above the initial length of 4, so the first step already replaces it.
  float shortest = 10;
  // At 1 Hz a swing takes about 50 steps of 0.02 s, so 100 steps cover two. The spring starts
  // stretched by 2, and a damping ratio of 0.2 leaves roughly half of that on the far side, a
  // length near 1, well below the 1.7 asked for.
  for (int i = 0; i < 100; ++i) {
    step();
    shortest = std::min(shortest, spring->current_distance());
  }
  EXPECT_LT(shortest, 1.7f);  // overshot the rest length
  step(400);
  EXPECT_NEAR(spring->current_distance(), 2.0f, 0.05f);
}

TEST_F(JointsTest, DistanceJointKeepsItsLengthWhileSwinging) {
  Object* o = make("Bob", {2, 0});
  body(o);
  circle(o, 0.2f);
  auto* rod = o->add_component<DistanceJoint2D>();  // world anchor placed under the body's anchor
  rod->set_auto_configure_connected_anchor(false);
  rod->set_connected_anchor({0, 0});
  // No length was set: 2 is the gap between the bob at (2, 0) and the world anchor at the origin.
  EXPECT_NEAR(rod->distance(), 2.0f, 1e-4f);
  for (int i = 0; i < 60; ++i) {
    step();
    // Checked after each step, because a rod that stretches and recovers would pass a single check
    // at the end. ASSERT stops at the first step that breaks the length.
    ASSERT_NEAR(glm::length(Vec2(o->transform().position())), 2.0f, 0.02f);
  }
  // The bob starts level with the anchor. On a circle of radius 2, a height below -1 means it has
  // swung down more than 30 degrees, so the length was held in motion and not at rest.
  EXPECT_LT(o->transform().position().y, -1.0f);
}

TEST_F(JointsTest, SliderStaysOnItsAxisWithinItsLimits) {
  physics.set_gravity({0, 0});
  Object* o = make("Slide", {0, 0});
  Rigidbody2D* rb = body(o);
  box(o, {0.5f, 0.5f});
  auto* slider = o->add_component<SliderJoint2D>();
  slider->set_use_limits(true);
  slider->set_limits({0, 1});
  // The diagonal push tests two things at once: x runs into the upper limit and y has to be
  // absorbed by the axis. Free of the joint, a mass of 1 would travel 5 * 1.2 s = 6 both ways.
  rb->add_force({5, 5}, ForceMode2D::impulse);
  step(60);
  EXPECT_NEAR(slider->joint_translation(), 1.0f, 0.02f);
  EXPECT_NEAR(o->transform().position().y, 0.0f, 1e-3f);
  EXPECT_NEAR(o->transform().position().x, 1.0f, 0.02f);
}

TEST_F(JointsTest, FixedJointCarriesTheConnectedBody) {
  Object* a = ball("A", {0, 3});
  Object* b = ball("B", {1.5f, 3});
  auto* weld = b->add_component<FixedJoint2D>();
  weld->set_connected_body(a->get_component<Rigidbody2D>());
  step(30);
  const Vec3 d = b->transform().position() - a->transform().position();
  EXPECT_NEAR(glm::length(Vec2(d)), 1.5f, 0.02f);
  // In 30 steps, or 0.6 s, free fall covers about 1.8 from a height of 3. This catches a weld that
  // keeps the spacing by holding the pair in the air.
  EXPECT_LT(a->transform().position().y, 2.0f);
}

TEST_F(JointsTest, TargetJointDragsTheBodyToTheTarget) {
  Object* o = ball("Held", {0, 0});
  auto* drag = o->add_component<TargetJoint2D>();
  drag->set_target({3, 2});
  step(120);
  EXPECT_NEAR(o->transform().position().x, 3.0f, 0.05f);
  EXPECT_NEAR(o->transform().position().y, 2.0f, 0.05f);  // against gravity
  // Moving the target after the body has settled must set it going again.
  drag->set_target({-1, 1});
  step(120);
  EXPECT_NEAR(o->transform().position().x, -1.0f, 0.05f);
}

TEST_F(JointsTest, JointsComeBackWithTheirBodies) {
  Object* anchor = make("Anchor", {0, 0});
  body(anchor, BodyType2D::kinematic);
  Object* o = ball("Bob", {0, -2});
  auto* rod = o->add_component<DistanceJoint2D>();
  rod->set_connected_body(anchor->get_component<Rigidbody2D>());
  ASSERT_TRUE(rod->is_simulating());
  anchor->set_active(false);
  // An inactive object has no body, so the joint has nothing to hold on to and stops, although its
  // own component is still enabled.
  EXPECT_FALSE(rod->is_simulating());
  step(10);  // free fall meanwhile
  // Ten steps that update velocity before position drop the bob 9.81 * 0.02² * 55 = 0.216, just
  // past the 0.2 asked for; ½gt² alone would give 0.196. Changing the step count or the step
  // length upsets this bound.
  EXPECT_LT(o->transform().position().y, -2.2f);
  // Puts the bob back at the rod's length before the anchor returns, so the check at -2 measures
  // whether the rod holds.
  o->transform().set_position({0, -2, 0});
  anchor->set_active(true);
  EXPECT_TRUE(rod->is_simulating());
  step(30);
  EXPECT_NEAR(o->transform().position().y, -2.0f, 0.05f);
  rod->set_enabled(false);
  EXPECT_FALSE(rod->is_simulating());
}

}  // namespace
}  // namespace engine::test
