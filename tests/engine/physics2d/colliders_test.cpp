// Collider shapes, offsets, materials and run-time changes.
#include <functional>
#include <memory>

#include "tests/engine/physics2d/world_fixture.h"

namespace engine::test {
namespace {

using CollidersTest = World2DTest;

// One row of the shape table. The function adds and sets up the collider on a given object, and
// the points are relative to that object's position.
struct ShapeCase {
  const char* name;
  std::function<Collider2D*(Object*)> add;
  std::vector<Vec2> inside;
  std::vector<Vec2> outside;
};
// GoogleTest finds this overload by the argument's type and prints the row's name in place of its
// raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }


class ShapeTest : public World2DTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeTest, PointQueriesSeeTheShape) {
  // Placed away from the origin, so a query that ignored the object's position would miss. The
  // checks add the same (10, 0) to every point.
  Object* o = make("Shape", {10, 0});
  Collider2D* c = GetParam().add(o);
  // No step has run yet: the shape must exist as soon as the collider is added and set up.
  ASSERT_TRUE(c->is_simulating());
  for (Vec2 p : GetParam().inside) EXPECT_EQ(physics.overlap_point(p + Vec2(10, 0)), c) << p.x << "," << p.y;
  for (Vec2 p : GetParam().outside) EXPECT_EQ(physics.overlap_point(p + Vec2(10, 0)), nullptr) << p.x << "," << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        ShapeCase{"box_with_offset",
                  [](Object* o) {
                    auto* c = o->add_component<BoxCollider2D>();
                    c->set_size({2, 1});
                    // The box now covers x from 0 to 2 and y from -0.5 to 0.5. A centred box would
                    // hold (-0.1, 0) and miss (1.9, 0.4), so these points prove the offset.
                    c->set_offset({1, 0});
                    return c;
                  },
                  {{0.1f, 0}, {1.9f, 0.4f}},
                  {{-0.1f, 0}, {1, 0.6f}}},
        ShapeCase{"circle",
                  [](Object* o) {
                    auto* c = o->add_component<CircleCollider2D>();
                    // (0.7, 0.7) is 0.99 from the centre and (0.75, 0.75) is 1.06, so the two
                    // points close in on the radius from both sides.
                    c->set_radius(1);
                    return c;
                  },
                  {{0.7f, 0.7f}},
                  {{0.75f, 0.75f}}},
        ShapeCase{"vertical_capsule",
                  [](Object* o) {
                    auto* c = o->add_component<CapsuleCollider2D>();
                    // The size includes the round ends: radius 0.5 around (0, 1) and (0, -1). The
                    // corner point (0.45, 1.45) is 0.64 from the upper centre, so it is outside,
                    // though a box of this size would hold it.
                    c->set_size({1, 3});
                    return c;
                  },
                  {{0, 1.45f}, {0.45f, 0}},
                  {{0.45f, 1.45f}, {0.55f, 0}}},
        ShapeCase{"horizontal_capsule",
                  [](Object* o) {
                    auto* c = o->add_component<CapsuleCollider2D>();
                    c->set_size({3, 1});
                    // The round ends now sit at x = -1 and x = 1, which puts (1.45, 0) inside.
                    c->set_direction(CapsuleDirection2D::horizontal);
                    return c;
                  },
                  {{1.45f, 0}},
                  {{0, 0.55f}}},
        ShapeCase{"concave_polygon",  // an L: the notch at the top right is empty
                  [](Object* o) {
                    auto* c = o->add_component<PolygonCollider2D>();
                    c->set_points({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
                    return c;
                  },
                  {{0.5f, 1.5f}, {1.5f, 0.5f}, {0.5f, 0.5f}},
                  {{1.5f, 1.5f}, {-0.1f, 1}}},
        ShapeCase{"many_sided_polygon",
                  [](Object* o) {
                    std::vector<Vec2> ring;
                    for (int i = 0; i < 12; ++i) {
                      // Corners every 30 degrees on the unit circle. The sides come no closer to
                      // the centre than cos 15° = 0.97, so the points at 0.9 are inside and the
                      // one at 1.06 is outside.
                      const float a = float(i) * 6.2831853f / 12;
                      ring.push_back({std::cos(a), std::sin(a)});
                    }
                    auto* c = o->add_component<PolygonCollider2D>();
                    c->set_points(ring);
                    return c;
                  },
                  {{0.9f, 0}, {0, -0.9f}},
                  {{0.75f, 0.75f}}}),
    CaseName{});

TEST_F(CollidersTest, EdgesAndChainsStopBodiesFromEitherSide) {
  Object* floor = make("Floor", {0, 0});
  auto* edge = floor->add_component<EdgeCollider2D>();
  // A shallow V whose lowest point lies right under the ball dropped at x = 0, so the ball comes
  // to the joint of the two segments.
  edge->set_points({{-3, 0}, {0, -0.5f}, {3, 0}});
  Object* roof = make("Roof", {10, 0});
  auto* chain = roof->add_component<ChainCollider2D>();
  chain->set_points({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  // Adds the fourth side, from (-1, 1) back to (-1, -1), and so closes the square.
  chain->set_loop(true);
  Object* above = ball("Above", {0, 2});
  Object* below = ball("Below", {10, -3});
  below->get_component<Rigidbody2D>()->set_gravity_scale(-1);  // falls up into the loop's bottom
  step(100);
  EXPECT_GT(above->transform().position().y, -0.5f);
  EXPECT_LT(below->transform().position().y, -1.4f);
  // Edges have no inside.
  EXPECT_EQ(physics.overlap_point({10, 0}), nullptr);
  auto hit = physics.raycast({10, 0}, {0, 1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, chain);
  EXPECT_NEAR(hit->distance, 1.0f, 1e-4f);
}

// Bounce height off the ground for a ball dropped from 3 m.
float bounce_peak(World2DTest& t, Object* b) {
  // Far below any expected height: a ball that never bounces returns this and fails the
  // comparison.
  float peak = -10;
  bool bounced = false;
  for (int i = 0; i < 150; ++i) {
    t.e.step(t.e.time().fixed_delta_time());
    const float vy = b->get_component<Rigidbody2D>()->velocity().y;
    // Heights count only once the ball moves up. Without this the start of the fall, near 3, would
    // pass for a rebound.
    if (vy > 0.5f) bounced = true;
    if (bounced) peak = std::max(peak, b->transform().position().y);
  }
  return peak;
}

TEST_F(CollidersTest, BouncinessChangesTheRebound) {
  ground();
  Object* dead = ball("Dead", {-3, 3});
  Object* lively = ball("Lively", {3, 3});
  // The first value is friction, the second bounciness.
  lively->get_component<Collider2D>()->set_material({0.4f, 1.0f});
  // The steps move the whole world, so the dead ball has fallen and settled by the time its height
  // is read below.
  const float lively_peak = bounce_peak(*this, lively);
  EXPECT_GT(lively_peak, 2.7f);
  EXPECT_LT(dead->transform().position().y, 0.55f);
}

TEST_F(CollidersTest, ASharedMaterialChangedAtRunTimeReachesItsColliders) {
  ground();
  auto rubber = std::make_shared<PhysicsMaterial2D>();
  Object* a = ball("A", {-3, 3});
  Object* b = ball("B", {3, 3});
  a->get_component<Collider2D>()->set_shared_material(rubber);
  b->get_component<Collider2D>()->set_shared_material(rubber);
  // Written straight into the shared object, with no call on either collider. Both have to notice
  // the change before they land.
  rubber->bounciness = 1;  // after the colliders were made
  const float peak = bounce_peak(*this, a);
  EXPECT_GT(peak, 2.7f);
  // This reads one moment, the end of the 150 steps in bounce_peak. With another number of steps a
  // bouncing ball could be near the ground just then.
  EXPECT_GT(b->transform().position().y, 0.6f);  // bouncing too
  EXPECT_EQ(b->get_component<Collider2D>()->material().bounciness, 1.0f);
}

TEST_F(CollidersTest, FrictionDecidesWhetherABlockSlidesDownASlope) {
  Object* slope = make("Slope", {0, 0});
  // At 20 degrees a block holds when the friction of the pair is above tan 20° = 0.36. With 0.8 on
  // both surfaces the grippy block does.
  slope->transform().set_euler_angles({0, 0, 20});
  box(slope, {20, 1})->set_material({0.8f, 0});
  Object* grippy = make("Grippy", {0, 1});
  grippy->transform().set_euler_angles({0, 0, 20});
  body(grippy);
  box(grippy, {1, 1})->set_material({0.8f, 0});
  // At x = 4 the slope is 4 * 0.36 = 1.46 higher than at the origin, hence the higher start.
  Object* slick = make("Slick", {4, 2.5f});
  slick->transform().set_euler_angles({0, 0, 20});
  body(slick);
  // Zero has to pull the pair below 0.36. A plain average with the slope, (0.8 + 0) / 2 = 0.4,
  // would hold the block in place.
  box(slick, {1, 1})->set_material({0.0f, 0});
  // Lets both blocks settle on the slope, so that the distances measured next come from sliding
  // alone.
  step(20);
  const Vec3 g0 = grippy->transform().position();
  const Vec3 s0 = slick->transform().position();
  step(50);
  EXPECT_NEAR(glm::length(grippy->transform().position() - g0), 0.0f, 0.05f);
  EXPECT_GT(glm::length(slick->transform().position() - s0), 1.0f);
  // Making the slope icy at run time sets the grippy block going too.
  slope->get_component<Collider2D>()->set_material({0, 0});
  // A block at rest may have fallen asleep, and a sleeping body would not move however slippery
  // the slope became.
  grippy->get_component<Rigidbody2D>()->wake_up();
  const Vec3 g1 = grippy->transform().position();
  step(50);
  EXPECT_GT(glm::length(grippy->transform().position() - g1), 0.3f);
}

TEST_F(CollidersTest, ResizingAtRunTimeChangesTheShapeAndTheMassCentre) {
  Object* o = make("Body", {0, 0});
  Rigidbody2D* rb = body(o, BodyType2D::kinematic);
  auto* c = circle(o, 0.5f);
  EXPECT_EQ(physics.overlap_point({0.9f, 0}), nullptr);
  // No step is made anywhere in this test, so each change must show in the very next query.
  c->set_radius(1);
  EXPECT_EQ(physics.overlap_point({0.9f, 0}), c);
  rb->set_body_type(BodyType2D::dynamic);
  c->set_offset({1, 0});
  // The body's origin stays at 0 and the disc's centre is now at x = 1; the mass centre follows
  // the disc.
  EXPECT_NEAR(rb->center_of_mass().x, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);  // the set mass, whatever the shape
  rb->set_use_auto_mass(true);
  EXPECT_NEAR(rb->mass(), 3.14159f, 1e-3f);  // density 1 over the unit disc
}

}  // namespace
}  // namespace engine::test
