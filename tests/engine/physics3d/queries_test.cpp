// Ray casts and overlap tests: distances, normals, masks, first and all hits,
// triggers, and the shapes a ray can meet.
#include "tests/engine/physics3d/world_fixture.h"

namespace engine::test {
namespace {

using Queries3D = World3DTest;

// A row of unit boxes along +x at x = 2, 4, 6 on layers 0, 1, 2.
class Row : public Queries3D {
 protected:
  Row() {
    for (int i = 0; i < 3; ++i) {
      Object* o = make("Box" + std::to_string(i), Vec3(2.0f * float(i + 1), 0, 0));
      // The third box goes on layer 3, so the boxes sit on layers 0, 1 and 3; a mask for it needs
      // bit 3, not its index.
      o->set_layer(i == 2 ? 3 : i);
      boxes.push_back(box(o));
    }
  }
  // Nearest to the origin first; RayCase::expected holds indices into this list.
  std::vector<BoxCollider*> boxes;
};

TEST_F(Row, FirstHitGivesDistancePointAndNormal) {
  // The direction has length 3, yet the distance must come out in world units: the box at x = 2
  // has its near face at 2 - 0.5 = 1.5. Counted in lengths of the direction it would be 0.5.
  const auto hit = physics.raycast(Vec3(0, 0, 0), Vec3(3, 0, 0));  // any length of direction
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, boxes[0]);
  // The boxes of this row have a collider but no body, so there is none to report.
  EXPECT_EQ(hit->rigidbody, nullptr);
  EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hit->point.x, 1.5f, 1e-4f);
  EXPECT_NEAR(hit->normal.x, -1.0f, 1e-4f);
  EXPECT_EQ(hit->object()->name(), "Box0");
}

struct RayCase {
  const char* name;
  float max_distance;
  uint32_t mask;
  std::vector<int> expected;  // boxes hit, nearest first
};

class RayCases : public Row, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCases, AllHitsAreSortedAndFiltered) {
  const RayCase& c = GetParam();
  const auto hits = physics.raycast_all(Vec3(0, 0, 0), Vec3(1, 0, 0), c.max_distance, c.mask);
  ASSERT_EQ(hits.size(), c.expected.size()) << c.name;
  for (size_t i = 0; i < hits.size(); ++i) {
    EXPECT_EQ(hits[i].collider, boxes[size_t(c.expected[i])]) << c.name;
    if (i > 0) {
      EXPECT_LT(hits[i - 1].distance, hits[i].distance) << c.name;
    }
  }
  // The single cast must agree with the list: the same nearest box, or no hit where the list is
  // empty.
  const auto first = physics.raycast(Vec3(0, 0, 0), Vec3(1, 0, 0), c.max_distance, c.mask);
  ASSERT_EQ(first.has_value(), !c.expected.empty()) << c.name;
  if (first) {
    EXPECT_EQ(first->collider, boxes[size_t(c.expected[0])]) << c.name;
  }
}

// The near faces are at x = 1.5, 3.5 and 5.5. A reach of 3.0 therefore meets the first box alone,
// 5.6 touches the third without passing through it, and 1.4 stops short of them all. The mask ~1u
// clears bit 0 and leaves the boxes on layers 1 and 3.
INSTANTIATE_TEST_SUITE_P(Queries3D, RayCases,
                         ::testing::Values(RayCase{"endless", Physics3D::infinity, Physics3D::all_layers, {0, 1, 2}},
                                           RayCase{"short of the second", 3.0f, Physics3D::all_layers, {0}},
                                           RayCase{"reaching the third's face", 5.6f, Physics3D::all_layers, {0, 1, 2}},
                                           RayCase{"too short for any", 1.4f, Physics3D::all_layers, {}},
                                           RayCase{"layer 1 only", Physics3D::infinity, 1u << 1, {1}},
                                           RayCase{"all but layer 0", Physics3D::infinity, ~1u, {1, 2}},
                                           RayCase{"nothing", Physics3D::infinity, 0u, {}}));

TEST_F(Row, ZeroDirectionFindsNothing) {
  // A zero vector cannot be normalized, so there is no ray to follow and the answer is an empty
  // result.
  EXPECT_FALSE(physics.raycast(Vec3(0.0f), Vec3(0.0f)));
}

TEST_F(Row, TriggersAreSeenUnlessSwitchedOff) {
  boxes[0]->set_is_trigger(true);
  EXPECT_EQ(physics.raycast(Vec3(0.0f), Vec3(1, 0, 0))->collider, boxes[0]);
  physics.set_queries_hit_triggers(false);
  EXPECT_EQ(physics.raycast(Vec3(0.0f), Vec3(1, 0, 0))->collider, boxes[1]);
  // The argument of a single query wins over the world's switch, which is still off here.
  EXPECT_EQ(
      physics.raycast(Vec3(0.0f), Vec3(1, 0, 0), Physics3D::infinity, Physics3D::all_layers, QueryTriggers::collide)
          ->collider,
      boxes[0]);
}

TEST_F(Row, DefaultMaskSkipsTheIgnoreRaycastLayer) {
  boxes[0]->object().set_layer(Physics3D::ignore_raycast_layer);
  EXPECT_EQ(physics.raycast(Vec3(0.0f), Vec3(1, 0, 0))->collider, boxes[1]);
  // The layer is left out by the default mask alone; a caller who passes all_layers gets it back.
  EXPECT_EQ(physics.raycast(Vec3(0.0f), Vec3(1, 0, 0), Physics3D::infinity, Physics3D::all_layers)->collider, boxes[0]);
}

TEST_F(Queries3D, RaysSeeEveryShapeKindWhereItIs) {
  struct Shape {
    const char* name;
    std::function<Collider*(Object*)> add;
    float top;  // y of the shape's top, for an object at the origin
  };
  const std::vector<Shape> shapes = {
      {"box", [&](Object* o) { return box(o, Vec3(2, 3, 2)); }, 1.5f},
      {"sphere", [&](Object* o) { return sphere(o, 0.75f); }, 0.75f},
      {"capsule",
       [](Object* o) {
         // The height counts the round caps, so the top is at 3 / 2 = 1.5 and not 1.5 plus the
         // radius.
         auto* c = o->add_component<CapsuleCollider>();
         c->set_radius(0.5f);
         c->set_height(3);
         return c;
       },
       1.5f},
      {"lying capsule",
       [](Object* o) {
         // Lying along x, its height no longer matters for the top: that is the radius, left at
         // its default, which must be 0.5 for this case to pass.
         auto* c = o->add_component<CapsuleCollider>();
         c->set_height(3);
         c->set_direction(Axis::x);
         return c;
       },
       0.5f},
      {"cylinder",
       [](Object* o) {
         auto* c = o->add_component<CylinderCollider>();
         c->set_height(1);
         return c;
       },
       0.5f},
      {"convex mesh",
       [](Object* o) {
         auto* c = o->add_component<MeshCollider>();
         c->set_convex(true);
         // The corners run from y = 0 to 2, so the shape is not centred on its object and its top
         // is at 2, not 1.
         c->set_mesh({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, {-1, 2, -1}, {1, 2, -1}, {1, 2, 1}, {-1, 2, 1}});
         return c;
       },
       2.0f},
      {"triangle mesh",
       [](Object* o) {
         auto* c = o->add_component<MeshCollider>();
         // Two triangles share the diagonal from corner 0 to corner 2. The ray comes down at the
         // middle of the square, right on that shared edge, and must not slip between them.
         c->set_mesh({{-1, 0.25f, -1}, {1, 0.25f, -1}, {1, 0.25f, 1}, {-1, 0.25f, 1}}, {0, 1, 2, 0, 2, 3});
         return c;
       },
       0.25f},
  };
  float x = 0;
  for (const Shape& s : shapes) {
    Object* o = make(s.name, Vec3(x, 0, 0));
    Collider* c = s.add(o);
    const auto hit = physics.raycast(Vec3(x, 10, 0), Vec3(0, -1, 0));
    ASSERT_TRUE(hit) << s.name;
    EXPECT_EQ(hit->collider, c) << s.name;
    EXPECT_NEAR(hit->point.y, s.top, 0.02f) << s.name;
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-2f) << s.name;
    // No shape is wider than 3, so ten metres keep each ray clear of the neighbours.
    x += 10;
  }
}

TEST_F(Queries3D, OverlapSphereAndBoxFindWhatTheyTouch) {
  Object* a = make("A", Vec3(0, 0, 0));
  box(a);
  Object* b = make("B", Vec3(3, 0, 0));
  sphere(b, 0.5f);
  Object* t = make("T", Vec3(0, 3, 0));
  box(t, Vec3(1.0f), true);
  Object* far = make("Far", Vec3(50, 0, 0));
  // A dynamic body would fall, but no step is run here, so it is still at x = 50 when asked for.
  body(far);
  box(far);

  // Sorted, so that the checks do not depend on the order in which colliders are found.
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->object().name());
    std::sort(out.begin(), out.end());
    return out;
  };
  // A ends at x = 0.5 and B begins at 2.5, each 1.0 from the centre at 1.5: radius 1.1 reaches
  // both, 0.9 neither.
  EXPECT_EQ(names(physics.overlap_sphere(Vec3(1.5f, 0, 0), 1.1f)), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(names(physics.overlap_sphere(Vec3(1.0f, 0, 0), 0.9f)), (std::vector<std::string>{"A"}));
  EXPECT_TRUE(physics.overlap_sphere(Vec3(1.5f, 0, 0), 0.9f).empty());  // between the two
  // The same upwards: A's top is at y = 0.5 and T's underside at 2.5, both 1.0 away. T is a
  // trigger, so the next check, which ignores triggers, loses it.
  EXPECT_EQ(names(physics.overlap_sphere(Vec3(0, 1.5f, 0), 1.2f)), (std::vector<std::string>{"A", "T"}));
  EXPECT_EQ(names(physics.overlap_sphere(Vec3(0, 1.5f, 0), 1.2f, Physics3D::all_layers, QueryTriggers::ignore)),
            (std::vector<std::string>{"A"}));
  // The box is given by half extents: 1.2 each way from x = 1.5 covers 0.3 to 2.7 and touches
  // both. Read as a full size it would cover 0.9 to 2.1 and touch neither.
  EXPECT_EQ(names(physics.overlap_box(Vec3(1.5f, 0, 0), Vec3(1.2f, 0.1f, 0.1f))), (std::vector<std::string>{"A", "B"}));
  // Turned a quarter round, the same thin box reaches up instead of along.
  EXPECT_EQ(names(physics.overlap_box(Vec3(0, 1.5f, 0), Vec3(1.2f, 0.1f, 0.1f), angle_axis(90, Vec3(0, 0, 1)))),
            (std::vector<std::string>{"A", "T"}));
  EXPECT_EQ(names(physics.overlap_box(Vec3(50, 0, 0), Vec3(1.0f))), (std::vector<std::string>{"Far"}));
  EXPECT_TRUE(physics.overlap_sphere(Vec3(20, 20, 20), 1.0f).empty());
  // The new layer counts in the very next query, with no step between.
  a->set_layer(4);
  EXPECT_EQ(names(physics.overlap_sphere(Vec3(1.5f, 0, 0), 1.1f, ~(1u << 4))), (std::vector<std::string>{"B"}));
}

TEST_F(Queries3D, QueriesSeeTransformsMovedSinceTheLastStep) {
  Object* o = make("Mover", Vec3(0, 0, 0));
  body(o, true);
  box(o);
  step();
  // Moved after the step on purpose: the query itself has to take up the new position, as no
  // further step does it.
  o->transform().set_position(Vec3(10, 0, 0));
  const auto hit = physics.raycast(Vec3(10, 10, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object(), o);
}

TEST_F(Queries3D, DynamicBodiesAreFoundWhereTheLastStepLeftThem) {
  Object* o = make("Faller", Vec3(0, 10, 0));
  body(o);
  box(o);
  step(30);  // falls about four metres
  const float y = o->transform().position().y;
  const auto hit = physics.raycast(Vec3(0, 20, 0), Vec3(0, -1, 0));
  ASSERT_TRUE(hit);
  // Measured from the transform's own height plus half the box, so the check holds whatever
  // gravity and step length are in use.
  EXPECT_NEAR(hit->point.y, y + 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::test
