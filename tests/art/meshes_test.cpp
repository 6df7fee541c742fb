/*
 * Checks generated meshes by measuring them: their extents, unit normals, triangle winding and
 * vertex colours are compared with values worked out from the requested dimensions. The blend
 * shape tests first add shapes to a sphere, then apply them with weights in percent, in the order
 * the shapes were added, and measure the resulting positions and normals. The source mesh keeps
 * its rest positions, so before and after can be compared vertex by vertex.
 */
#include "art/meshes.h"

#include <gtest/gtest.h>

#include <functional>

namespace art {
namespace {

struct Extent {
  // Starts inside out, so the first point sets both corners. An empty list leaves lo above hi.
  Vec3 lo{1e30f}, hi{-1e30f};
};
Extent extent(const std::vector<Vec3>& ps) {
  Extent e;
  for (const Vec3& p : ps) e.lo = glm::min(e.lo, p), e.hi = glm::max(e.hi, p);
  return e;
}

// Normals unit; every triangle faces the way its vertices' normals do.
void expect_well_formed(const MeshData& m) {
  ASSERT_FALSE(m.positions.empty());
  ASSERT_EQ(m.normals.size(), m.positions.size());
  ASSERT_EQ(m.uvs.size(), m.positions.size());
  ASSERT_EQ(m.triangles.size() % 3, 0u);
  for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
  // Must pass before the loop below uses these indices to read positions and normals.
  for (uint32_t i : m.triangles) ASSERT_LT(i, m.positions.size());
  int against = 0;
  for (size_t t = 0; t < m.triangles.size(); t += 3) {
    const uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
    const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    const Vec3 avg = m.normals[a] + m.normals[b] + m.normals[c];
    // The cross product follows the winding a, b, c, so a positive dot product means it agrees
    // with the normals. A triangle without area gives 0 and counts as wrong too.
    against += glm::dot(face, avg) <= 0;
  }
  EXPECT_EQ(against, 0);
}

TEST(Meshes, EveryShapeIsWellFormedAndTheSizeAsked) {
  struct Case {
    const char* name;
    MeshData mesh;
    Vec3 size;
  };
  const Case cases[] = {
      {"box", box({2, 1, 0.5f}), {2, 1, 0.5f}},
      {"rounded box", rounded_box({2, 1, 1}, 0.2f, 4), {2, 1, 1}},
      {"rounded box, full radius", rounded_box({1, 1, 1}, 0.5f, 3), {1, 1, 1}},
      {"sphere", sphere(0.5f, 24, 12), {1, 1, 1}},
      {"cylinder", cylinder(0.5f, 2, 20), {1, 2, 1}},
      {"capsule", capsule(0.25f, 1.5f, 16, 6), {0.5f, 1.5f, 0.5f}},
      {"torus", torus(1, 0.25f, 32, 12), {2.5f, 0.5f, 2.5f}},
      {"lathe vase", lathe({{0, 0}, {0.4f, 0}, {0.5f, 0.3f}, {0.25f, 0.8f}, {0.3f, 1}, {0, 1}}, 24), {1, 1, 1}},
      {"lathe flat bands", lathe({{0, 0}, {0.5f, 0.2f}, {0.5f, 0.6f}, {0, 0.8f}}, 12, false), {1, 0.8f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_well_formed(c.mesh);
    const Extent e = extent(c.mesh.positions);
    // Allows one percent plus a little: a side of 2.5 may be off by 0.0251.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(e.hi[k] - e.lo[k], c.size[k], c.size[k] * 0.01f + 1e-4f) << k;
  }
}

TEST(Meshes, SphereNormalsPointStraightOut) {
  const MeshData s = sphere(2, 20, 10);
  for (size_t i = 0; i < s.positions.size(); ++i) {
    EXPECT_NEAR(glm::length(s.positions[i]), 2, 1e-4f);
    EXPECT_GT(glm::dot(s.normals[i], glm::normalize(s.positions[i])), 0.9999f) << i;
  }
}

TEST(Meshes, RoundedBoxIsFlatInTheMiddleAndRoundAtTheEdges) {
  const MeshData m = rounded_box({2, 2, 2}, 0.5f, 4);
  int flat_top = 0, slanted = 0;
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3& p = m.positions[i];
    // Half the side minus the radius, 1 - 0.5, leaves a flat square reaching 0.5 from the middle;
    // the extra 0.0001 takes in vertices on its border.
    if (std::abs(p.x) <= 0.5001f && std::abs(p.z) <= 0.5001f && p.y > 0) {
      EXPECT_NEAR(p.y, 1, 1e-5f);
      EXPECT_GT(m.normals[i].y, 0.9999f);
      ++flat_top;
    }
    // A normal of a flat face has a single non-zero component, so two above 0.3 occur only on
    // rounded parts.
    if (m.normals[i].x > 0.3f && m.normals[i].y > 0.3f) ++slanted;  // along the top-right edge
  }
  // Without these counts the test would pass even if no vertex matched the conditions above.
  EXPECT_GT(flat_top, 0);
  EXPECT_GT(slanted, 0);
}

TEST(BlendShapes, SquashFlattensYWidensXzAndKeepsTheBottom) {
  MeshData m = sphere(1, 24, 12);
  add_squash(m, 0.4f);
  ASSERT_EQ(m.blend_shape_index("squash"), 0);
  std::vector<Vec3> p, n;
  apply_blend_shapes(m, {100}, p, n);
  const Extent before = extent(m.positions), after = extent(p);
  // Full weight takes 0.4 of the height of 2, leaving 1.2.
  EXPECT_NEAR(after.hi.y - after.lo.y, 2 * 0.6f, 1e-4f);
  EXPECT_GT(after.hi.x - after.lo.x, 2.2f);
  EXPECT_NEAR(after.hi.x - after.lo.x, after.hi.z - after.lo.z, 1e-4f);
  EXPECT_NEAR(after.lo.y, before.lo.y, 1e-5f);
  // The squashed sphere is an ellipsoid: its blended normals must match its surface.
  const float sx = 1 / std::sqrt(0.6f), sy = 0.6f;
  for (size_t i = 0; i < p.size(); ++i) {
    // The bottom stays at -1, so the centre drops from 0 to -0.4.
    const Vec3 q = p[i] - Vec3(0, -1 + sy, 0);  // about the ellipsoid's centre
    // The normal of an ellipsoid points along each coordinate divided by the square of its half
    // axis.
    const Vec3 expected = glm::normalize(Vec3(q.x / (sx * sx), q.y / (sy * sy), q.z / (sx * sx)));
    ASSERT_GT(glm::dot(n[i], expected), 0.999f) << i;
  }
  // Half weight goes half way; larger weights extrapolate.
  apply_blend_shapes(m, {50}, p, n);
  // Half of the 0.4 is taken away, so 0.8 of the height is left; at 150 below, 0.6 is taken away
  // and 0.4 is left.
  EXPECT_NEAR(extent(p).hi.y - extent(p).lo.y, 2 * 0.8f, 1e-4f);
  apply_blend_shapes(m, {150}, p, n);
  EXPECT_NEAR(extent(p).hi.y - extent(p).lo.y, 2 * 0.4f, 1e-4f);
}

TEST(BlendShapes, PressDentsTheTopOnly) {
  MeshData m = sphere(1, 32, 16);
  // Added first so that press gets index 1; the weights {0, 100} then apply press alone.
  add_squash(m);
  add_press(m, 0.6f, 0.3f);
  const int press = m.blend_shape_index("press");
  ASSERT_EQ(press, 1);
  std::vector<Vec3> p, n;
  apply_blend_shapes(m, {0, 100}, p, n);
  EXPECT_LT(extent(p).hi.y, 0.95f);  // the top went down...
  EXPECT_NEAR(extent(p).lo.y, -1, 1e-5f);  // ...the bottom did not
  for (size_t i = 0; i < p.size(); ++i) {
    if (m.positions[i].y < 0) {
      // Compared exactly: below the middle the press must not move a vertex at all.
      ASSERT_EQ(p[i], m.positions[i]);
    }
    ASSERT_NEAR(glm::length(n[i]), 1, 1e-4f);
  }
  // In the dent the surface tilts toward its middle: normals on a side of it lean inward.
  int in_dent = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const float r = std::hypot(m.positions[i].x, m.positions[i].z);
    // A ring on the side of the dent, away from its middle, where no outward direction exists. The
    // limit on y keeps out the matching ring at the bottom.
    if (m.positions[i].y > 0.9f && r > 0.15f && r < 0.35f) {
      const Vec3 outward = glm::normalize(Vec3(m.positions[i].x, 0, m.positions[i].z));
      // The sphere's own normals already lean outward here, so the test is that they lean less
      // than before.
      EXPECT_LT(glm::dot(n[i], outward), glm::dot(m.normals[i], outward)) << i;
      ++in_dent;
    }
  }
  // Makes sure that enough vertices fell in the ring for the comparison to mean something.
  EXPECT_GT(in_dent, 8);
}

TEST(Meshes, PaintFillsColoursPerVertex) {
  MeshData m = cylinder(0.5f, 1, 8);
  paint_vertical(m, Color(0, 0, 1, 1), Color(1, 0, 0, 1));
  ASSERT_EQ(m.colors.size(), m.positions.size());
  // The cylinder runs from y -0.5 to 0.5, so red goes from 0 at the bottom through 0.5 at the
  // middle to 1 at the top.
  for (size_t i = 0; i < m.positions.size(); ++i) EXPECT_NEAR(m.colors[i].r, m.positions[i].y + 0.5f, 1e-5f);
}

}  // namespace
}  // namespace art
