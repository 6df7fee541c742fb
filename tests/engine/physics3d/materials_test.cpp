// Physics materials: how two colliders' bounciness and friction combine, and
// a shared material changed at run time.
#include "tests/engine/physics3d/world_fixture.h"

namespace engine::test {
namespace {

using Materials3D = World3DTest;

TEST(MaterialCombine, TheStrongerModeWinsAndMixes) {
  using M = MaterialCombine;
  EXPECT_FLOAT_EQ(combine_material_values(0.2f, M::average, 0.6f, M::average), 0.4f);
  EXPECT_FLOAT_EQ(combine_material_values(0.2f, M::average, 0.6f, M::minimum), 0.2f);
  EXPECT_FLOAT_EQ(combine_material_values(0.2f, M::multiply, 0.6f, M::minimum), 0.12f);
  EXPECT_FLOAT_EQ(combine_material_values(0.2f, M::multiply, 0.6f, M::maximum), 0.6f);
}

// The height a ball dropped from 2 m comes back up to, over the drop height.
class BounceTest : public Materials3D {
 protected:
  // Runs until the ball starts down again after its first bounce. A ball that never bounces leaves
  // peak at 0, so the result is 0 after 200 steps.
  float rebound(Collider& ball_collider, Object& ball) {
    Rigidbody* rb = ball.get_component<Rigidbody>();
    bool bounced = false;
    float peak = 0;
    for (int i = 0; i < 200; ++i) {
      // The bounce is a change of sign within one step, so the speed from before the step is
      // needed.
      const float before = rb->velocity().y;
      step();
      if (!bounced && before < 0 && rb->velocity().y > 0) bounced = true;
      // Measures the ball's lowest point, not its centre, to match the 2 m drop used as divisor
      // below.
      if (bounced) peak = std::max(peak, ball.transform().position().y - ball_collider.bounds().extents.y);
      if (bounced && rb->velocity().y < 0) break;
    }
    return peak / 2.0f;
  }
};

struct BounceCase {
  float ball;
  MaterialCombine ball_mode;
  float floor;
  MaterialCombine floor_mode;
  float restitution;  // what the two make together
};

class Bounces : public BounceTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(Bounces, ReboundFollowsTheCombinedBounciness) {
  const BounceCase& c = GetParam();
  Object* g = ground();
  PhysicsMaterial floor;
  floor.bounciness = c.floor;
  floor.bounce_combine = c.floor_mode;
  g->get_component<Collider>()->set_material(floor);
  // Puts the lowest point 2 m above the floor, the drop height that rebound() divides by.
  Object* ball = make("Ball", Vec3(0, 2.5f, 0));
  body(ball)->set_angular_drag(0);
  SphereCollider* s = sphere(ball);
  PhysicsMaterial m;
  m.bounciness = c.ball;
  m.bounce_combine = c.ball_mode;
  s->set_material(m);
  const float ratio = rebound(*s, *ball);
  // Rebound height goes with the square of the restitution.
  EXPECT_NEAR(ratio, c.restitution * c.restitution, 0.05f) << c.ball << " " << c.floor;
}

// Averaging 0.8 and 0 gives 0.4, so the ball should return to 0.16 of the drop. Multiplying 0.9 by
// 0.9 gives 0.81 and a ratio of about 0.66.
INSTANTIATE_TEST_SUITE_P(
    Materials3D, Bounces,
    ::testing::Values(BounceCase{0.8f, MaterialCombine::average, 0.0f, MaterialCombine::average, 0.4f},
                      BounceCase{0.8f, MaterialCombine::maximum, 0.0f, MaterialCombine::average, 0.8f},
                      BounceCase{0.8f, MaterialCombine::average, 0.5f, MaterialCombine::minimum, 0.5f},
                      BounceCase{0.9f, MaterialCombine::multiply, 0.9f, MaterialCombine::average, 0.81f},
                      BounceCase{1.0f, MaterialCombine::average, 1.0f, MaterialCombine::average, 1.0f}));

struct FrictionCase {
  float box;
  MaterialCombine box_mode;
  float floor;
  float friction;  // what the two make together
};

class Frictions : public Materials3D, public ::testing::WithParamInterface<FrictionCase> {};

TEST_P(Frictions, SlideStopsWhereTheCombinedFrictionSays) {
  const FrictionCase& c = GetParam();
  Object* g = ground();
  PhysicsMaterial floor;
  floor.dynamic_friction = c.floor;
  g->get_component<Collider>()->set_material(floor);
  Object* b = make("Box", Vec3(0, 0.5f, 0));
  Rigidbody* rb = body(b);
  // Keeps the box flat, so it slides and does not tip when friction brakes it.
  rb->set_freeze_rotation(true);
  BoxCollider* bc = box(b);
  PhysicsMaterial m;
  m.dynamic_friction = c.box;
  m.friction_combine = c.box_mode;
  bc->set_material(m);
  // Lets the box settle on the floor before it is pushed.
  step(5);
  const float v0 = 4.0f;
  rb->set_velocity(Vec3(v0, 0, 0));
  for (int i = 0; i < 400 && rb->velocity().x > 1e-3f; ++i) step();
  // Friction slows the box by friction * g, so it stops after v0² / (2 * friction * g): 16 / (2 *
  // 0.6 * 9.81) = 1.36 m. The box starts at x = 0, so its position is the distance.
  const float expected = v0 * v0 / (2 * c.friction * 9.81f);
  EXPECT_NEAR(b->transform().position().x, expected, 0.1f * expected) << c.friction;
}

// The floor's combine mode is left at its default, and the box's mode decides in each row.
INSTANTIATE_TEST_SUITE_P(Materials3D, Frictions,
                         ::testing::Values(FrictionCase{0.4f, MaterialCombine::average, 0.8f, 0.6f},
                                           FrictionCase{0.4f, MaterialCombine::minimum, 0.8f, 0.4f},
                                           FrictionCase{0.5f, MaterialCombine::multiply, 0.6f, 0.3f},
                                           FrictionCase{0.2f, MaterialCombine::maximum, 0.9f, 0.9f}));

TEST_F(BounceTest, SharedMaterialChangesReachEveryColliderAtTheNextStep) {
  // Both colliders hold this one object, so changing it once changes both sides of the contact.
  auto shared = std::make_shared<PhysicsMaterial>();
  shared->bounciness = 0;
  Object* g = ground();
  g->get_component<Collider>()->set_shared_material(shared);
  Object* ball = make("Ball", Vec3(0, 2.5f, 0));
  body(ball);
  SphereCollider* s = sphere(ball);
  s->set_shared_material(shared);
  EXPECT_LT(rebound(*s, *ball), 0.02f);

  // Back to the same drop from rest, so the two rebounds differ only by the material.
  ball->get_component<Rigidbody>()->set_position(Vec3(0, 2.5f, 0));
  ball->get_component<Rigidbody>()->set_velocity(Vec3(0.0f));
  // Changed through the shared pointer alone; neither collider is given the material again. Both
  // sides now have 1, which should bring the ball back to nearly its full height.
  shared->bounciness = 1;
  EXPECT_GT(rebound(*s, *ball), 0.85f);
  EXPECT_FLOAT_EQ(g->get_component<Collider>()->material().bounciness, 1.0f);
}

}  // namespace
}  // namespace engine::test
