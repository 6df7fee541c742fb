/*
 * Checks the arithmetic of transforms: composing poses through parents, changing parents,
 * converting Euler angles, aiming, and moving in own or world space. Expected values are worked
 * out by hand for right-angle turns and compared within a small tolerance, since the results pass
 * through floating-point rotations. Angles are in degrees and forward is +z.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/engine.h"

namespace engine {
namespace {

void expect_near(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WorldPoseComposesThroughParents) {
  Engine e;
  auto* p = e.create("p");
  auto* c = e.create("c", &p->transform());
  p->transform().set_position({10, 0, 0});
  p->transform().set_local_euler_angles({0, 0, 90});
  p->transform().set_local_scale({2, 2, 2});
  c->transform().set_local_position({1, 0, 0});
  // The child's (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about z to (0, 2, 0), then
  // shifted by the parent's (10, 0, 0).
  expect_near(c->transform().position(), {10, 2, 0});
  expect_near(c->transform().lossy_scale(), {2, 2, 2});
  expect_near(c->transform().right(), {0, 1, 0});
  // Moving the parent moves the child (cached matrices are refreshed).
  p->transform().set_position({0, 0, 0});
  expect_near(c->transform().position(), {0, 2, 0});
  // The way back: (0, 2, 0) is turned to (2, 0, 0) and divided by the scale of 2.
  expect_near(p->transform().inverse_transform_point(c->transform().position()), {1, 0, 0});
  // A direction is rotated but not scaled, so its length stays 1 under a parent scaled by 2.
  expect_near(p->transform().transform_direction({1, 0, 0}), {0, 1, 0});
}

TEST(Transform, ReparentKeepsWorldPoseOrLocalPose) {
  Engine e;
  auto* a = e.create("a");
  a->transform().set_position({5, 5, 0});
  a->transform().set_euler_angles({0, 90, 0});
  auto* child = e.create("child");
  child->transform().set_position({1, 2, 3});
  // With true the world pose is kept and the local pose changes to fit. With false, further down,
  // the local numbers are kept and the object moves in the world.
  child->transform().set_parent(&a->transform(), true);
  expect_near(child->transform().position(), {1, 2, 3});
  child->transform().set_parent(nullptr, true);
  expect_near(child->transform().position(), {1, 2, 3});
  child->transform().set_parent(&a->transform(), false);
  expect_near(child->transform().local_position(), {1, 2, 3});
  EXPECT_EQ(a->transform().child_count(), 1u);
  // Refused: an object cannot become its own descendant.
  a->transform().set_parent(&child->transform());
  EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST(Transform, EulerAnglesRoundTripInDegrees) {
  const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 270}, {10, 20, 30}, {350, 100, 5}};
  for (const Vec3& c : cases) {
    const Vec3 back = euler_from_quat(quat_from_euler(c));
    const Quat a = quat_from_euler(c), b = quat_from_euler(back);
    // Different angles can describe the same rotation, so the rotations are compared and not the
    // numbers. The absolute value is needed because q and -q are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << c.x << "," << c.y << "," << c.z;
  }
  expect_near(euler_from_quat(quat_from_euler({0, 0, 90})), {0, 0, 90}, 1e-3f);
  // Negative angles do not come back as given: -90 returns as 270.
  expect_near(euler_from_quat(quat_from_euler({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
  Engine e;
  auto* o = e.create("o");
  o->transform().set_position({1, 1, 1});
  o->transform().look_at({1, 1, 10});
  expect_near(o->transform().forward(), {0, 0, 1});
  // The offset to the target is (4, 0, 0), so forward becomes that direction at length 1.
  o->transform().look_at({5, 1, 1});
  expect_near(o->transform().forward(), {1, 0, 0});
  expect_near(o->transform().up(), {0, 1, 0});
}

TEST(Transform, TranslateAndRotateInSelfOrWorldSpace) {
  Engine e;
  auto* o = e.create("o");
  o->transform().set_euler_angles({0, 90, 0});
  o->transform().translate({0, 0, 1});  // along own forward (= world +x)
  expect_near(o->transform().position(), {1, 0, 0});
  // With true the step follows the world axes, so z grows by 1 although the object faces +x.
  o->transform().translate({0, 0, 1}, true);
  expect_near(o->transform().position(), {1, 0, 1});
  // 90 degrees on top of the first 90 makes 180, which turns forward from +z to -z.
  o->transform().rotate({0, 90, 0});
  expect_near(o->transform().forward(), {0, 0, -1});
}

}  // namespace
}  // namespace engine
