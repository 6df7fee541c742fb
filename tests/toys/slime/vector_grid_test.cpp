// The slime sheet on its own: how it is built from the screen's shape, how a
// finger pushes and drags its points, when its springs act, the colour step,
// the decorations that ride it, and the sizes it refuses.
#include "toys/slime/vector_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/harness.h"
#include "toys/slime/slime_catalogue.h"
#include "toys/slime/slime_simulator.h"

namespace toys::test {
namespace {

using engine::Color;
using engine::Vec3;

class SheetTest : public ::testing::Test {
 protected:
  SheetTest() {
    engine::Log::set_echo(false);
    UIMain::m_bDown = false;
    UIMain::m_fUpDelay = 0;
  }
  ~SheetTest() override {
    UIMain::m_bDown = false;
    UIMain::m_fUpDelay = 0;
  }
  // A 9 x 16 sheet of unit spacing at the reference screen, its mesh drawn point for point.
  VectorGrid& build(int height = 16, int subdivide = 1) {
    engine::Object* o = h.engine().create("VectorGrid");
    o->add_component<engine::MeshFilter>();
    o->add_component<engine::MeshRenderer>();
    grid = o->add_component<VectorGrid>();
    grid->m_GridHeight = height;
    grid->m_GridScale = 1;
    grid->m_RenderMode = 1;
    grid->m_Subdivide = subdivide;
    grid->m_VelocityDamping = 0.05f;
    h.run_frames(1);
    return *grid;
  }
  // The world point over grid point (x, y).
  Vec3 over(int x, int y) { return grid->transform().transform_point(grid->GridPoint(x, y).m_OriginalPosition); }
  // A finger held at `at` (moving to `to` over the frames) for n frames, with the springs acting.
  void hold(Vec3 at, Vec3 to, int frames, float force = -0.5f, float radius = 2, Color c = Color(1, 1, 1, 0)) {
    UIMain::m_bDown = true;
    Vec3 pre = at;
    for (int i = 0; i < frames; ++i) {
      const Vec3 cur = glm::mix(at, to, float(i + 1) / float(frames));
      grid->AddGridForce(cur, pre, force, radius, c, true);
      pre = cur;
      h.run_frames(1);
    }
  }

  engine::Harness h{60};
  VectorGrid* grid = nullptr;
};

TEST_F(SheetTest, BuildsTheScreensShapeWithItsMeshAndClampedBorder) {
  VectorGrid& g = build();
  ASSERT_EQ(g.width(), 9);  // 1080 x 16 / 1920
  ASSERT_EQ(g.GridPoints().size(), 9u * 16u);
  EXPECT_EQ(g.GridPoint(0, 0).m_OriginalPosition, Vec3(-4.5f, -8, 0));
  EXPECT_EQ(g.GridPoint(8, 15).m_OriginalPosition, Vec3(3.5f, 7, 0));
  const engine::MeshData& m = *g.m_Mesh;
  ASSERT_EQ(m.positions.size(), 144u);
  EXPECT_EQ(m.triangle_count(), 8u * 15u * 2u);
  // Vertex (x, y) is at x * H + y, its texture coordinate spanning the sheet.
  EXPECT_EQ(m.positions[3 * 16 + 5], g.GridPoint(3, 5).m_Position);
  EXPECT_EQ(m.uvs[8 * 16 + 15], engine::Vec2(1, 1));
  EXPECT_EQ(m.uvs[4 * 16 + 0], engine::Vec2(0.5f, 0));
  const uint32_t first[] = {0, 1, 17, 17, 16, 0};  // (0,0) (0,1) (1,1) and back
  for (int i = 0; i < 6; ++i) EXPECT_EQ(m.triangles[size_t(i)], first[i]);
  EXPECT_LT(m.normals[5 * 16 + 5].z, -0.99f);  // facing the camera

  // A finger over the corner moves nothing of the clamped ring.
  hold(over(0, 0), over(1, 1), 30, -0.5f, 3);
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 16; ++y)
      if (x == 0 || y == 0 || x == 8 || y == 15) {
        ASSERT_EQ(g.GridPoint(x, y).m_Position, g.GridPoint(x, y).m_OriginalPosition) << x << "," << y;
      }
  EXPECT_GT(g.GridPoint(1, 1).m_Position.z, 0.5f);
}

TEST_F(SheetTest, RefusesSheetsWithoutTwoPointsEachWay) {
  struct Case {
    int screen_w, screen_h, height;
  };
  for (const Case c : {Case{1080, 1920, 1}, Case{1080, 1920, 0}, Case{100, 1920, 16}, Case{1080, 0, 16}}) {
    engine::Harness hh(60);
    hh.engine().service<engine::Screen>().width = c.screen_w;
    hh.engine().service<engine::Screen>().height = c.screen_h;
    engine::Object* o = hh.engine().create("VectorGrid");
    o->add_component<engine::MeshFilter>();
    auto* g = o->add_component<VectorGrid>();
    g->m_GridHeight = c.height;
    g->m_RenderMode = 1;
    hh.run_frames(3);
    EXPECT_FALSE(g->built()) << c.screen_w << "x" << c.screen_h << " h" << c.height;
    EXPECT_TRUE(g->GridPoints().empty());
    g->AddGridForce(Vec3(0), Vec3(0), -1, 1, Color(1), true);
    g->SetEffect(0, true);
    g->Reset(Color(1));
    hh.run_frames(1);
    EXPECT_EQ(g->effect_count(), 0);
  }
}

TEST_F(SheetTest, AStillFingerPushesStraightInAndAMovingOneDragsAlong) {
  VectorGrid& g = build();
  VectorGridPoint& p = g.GridPoint(4, 8);
  hold(over(4, 8), over(4, 8), 40);
  // Only the neighbours' springs move it sideways, a little.
  EXPECT_NEAR(p.m_Position.x, p.m_OriginalPosition.x, 0.02f);
  EXPECT_NEAR(p.m_Position.y, p.m_OriginalPosition.y, 0.02f);
  EXPECT_GT(p.m_Position.z, 2);  // pushed until it is more than 2 deep, then no further
  EXPECT_LT(p.m_Position.z, 3.5f);
  EXPECT_TRUE(p.m_bStiff);
  g.ClearGridForce();
  EXPECT_FALSE(p.m_bStiff);

  g.Reset(Color(1));
  EXPECT_EQ(p.m_Position, p.m_OriginalPosition);
  // A stroke to the right carries the points under it to the right.
  hold(over(3, 8), over(5, 8), 12);
  EXPECT_GT(g.GridPoint(4, 8).m_Position.x - g.GridPoint(4, 8).m_OriginalPosition.x, 0.1f);
}

TEST_F(SheetTest, APointExactlyOnTheRadiusGetsNothing) {
  VectorGrid& g = build();
  // Radius 1 compared with the squared distance: the neighbour one unit away is on it.
  UIMain::m_bDown = false;
  g.AddGridForce(over(4, 8), over(4, 8), -1, 1, Color(0, 0, 1, 1), true);
  EXPECT_EQ(g.GridPoint(5, 8).m_Acceleration, Vec3(0));
  EXPECT_EQ(Vec3(g.GridPoint(5, 8).m_TargetColor), Vec3(1));
  EXPECT_GT(g.GridPoint(4, 8).m_Acceleration.z, 0);
}

TEST_F(SheetTest, SpringsActOnlyWhileDownOrUntilTheReleaseDelayRunsOut) {
  VectorGrid& g = build();
  hold(over(4, 8), over(4, 8), 20);
  const float dented = g.GridPoint(4, 8).m_Position.z;
  // Released with no delay: the dent stays as it is.
  UIMain::m_bDown = false;
  UIMain::m_fUpDelay = 0;
  h.run_frames(120);
  EXPECT_NEAR(g.GridPoint(4, 8).m_Position.z, dented, 0.05f);
  // Held (or with a delay running) the springs pull it back out.
  UIMain::m_bDown = true;
  h.run_frames(600);
  EXPECT_LT(g.GridPoint(4, 8).m_Position.z, dented * 0.5f);
}

TEST_F(SheetTest, TheTintStaysInsideZeroToOneUnderAFingerHeldTenSeconds) {
  VectorGrid& g = build();
  for (const char* text : UICreate::m_color) {
    g.Reset(Color(1));
    const Color c = Global::color_of(text, Color(1));
    // 600 frames at the spot, the strongest weight right under the finger.
    hold(over(4, 8), over(4, 8), 600, -0.5f, 2, c);
    for (const VectorGridPoint& p : g.GridPoints())
      for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(std::isfinite(p.m_Color[i])) << text;
        ASSERT_GE(p.m_Color[i], 0) << text;
        ASSERT_LE(p.m_Color[i], 1) << text;
        ASSERT_GE(p.m_TargetColor[i], 0) << text;
        ASSERT_LE(p.m_TargetColor[i], 1) << text;
      }
    EXPECT_NEAR(g.GridPoint(4, 8).m_Color.r, c.r, 1e-3f) << text;  // and it did take the colour
  }
}

TEST_F(SheetTest, DecorationsRideTheirPointsAndANegativeIndexOnlyRemovesThem) {
  VectorGrid& g = build(16, 4);
  g.m_EffectMesh = std::make_shared<engine::MeshData>();
  g.SetEffect(1, false);
  const int made = g.effect_count();
  EXPECT_GT(made, 10);
  EXPECT_LE(made, 30);
  for (int x = 0; x < g.width(); ++x)
    for (int y = 0; y < g.height() / 3; ++y) EXPECT_FALSE(g.GridPoint(x, y).m_objEffect) << "lower third";
  // Each rides 0.2 in front of its point as the point moves.
  VectorGridPoint* ridden = nullptr;
  for (VectorGridPoint& p : g.GridPoints())
    if (p.m_objEffect && !p.m_Clamped) ridden = &p;
  ASSERT_NE(ridden, nullptr);
  ridden->m_Velocity = Vec3(0, 0, 1);
  h.run_frames(1);
  EXPECT_NEAR(glm::distance(ridden->m_objEffect->transform().local_position(), ridden->m_Position + Vec3(0, 0, -0.2f)),
              0, 1e-4f);
  g.SetEffect(-1, true);
  h.run_frames(1);
  EXPECT_EQ(g.effect_count(), 0);
  EXPECT_EQ(h.find("Effect"), nullptr);
}

TEST(SpringMath, FastSquareRootIsCloseEverywhere) {
  EXPECT_EQ(VectorGridSpring::SqrtFast(0), 0);
  for (float z : {1e-6f, 0.01f, 0.5f, 1.0f, 2.0f, 9.0f, 1e4f})
    EXPECT_NEAR(VectorGridSpring::SqrtFast(z), std::sqrt(z), std::sqrt(z) * 0.002f) << z;
}

}  // namespace
}  // namespace toys::test
