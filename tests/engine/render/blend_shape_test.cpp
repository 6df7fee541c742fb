// Blend-shape results of the skinned mesh renderer.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/graphics.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {
namespace {

// A triangle with a "press" shape (moves down) and a "bulge" shape (moves out).
std::shared_ptr<MeshData> make_mesh() {
  // Each shape lists one position delta per vertex, and the empty last list means it has no normal
  // deltas. "press" moves vertex 2 twice as far as the others, so mixed-up vertices show in the
  // results.
  auto m = std::make_shared<MeshData>();
  m->positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  m->triangles = {0, 2, 1};
  m->blend_shapes.push_back({"press", {{0, -1, 0}, {0, -1, 0}, {0, -2, 0}}, {}});
  m->blend_shapes.push_back({"bulge", {{-1, 0, 0}, {1, 0, 0}, {0, 0, 4}}, {}});
  return m;
}

// Each test gets its own engine and mesh, so weights and mesh edits do not carry over. `r` only
// points at the component and does not own it.
struct BlendShapeTest : ::testing::Test {
  Engine e;
  SkinnedMeshRenderer* r = nullptr;
  void SetUp() override { r = e.create("pump")->add_component<SkinnedMeshRenderer>(make_mesh()); }
};

// A weight is a percentage of the delta and is not clamped. Vertex 2 starts at y = 1 with a delta
// of -2, so 150 gives 1 - 2 * 1.5 = -2 and -50 gives 1 + 1 = 2.
TEST_F(BlendShapeTest, WeightsScaleTheDeltasAndExtrapolatePastOneHundred) {
  struct Case {
    float weight;
    float top_y;  // vertex 2 moves by -2 at 100
  } cases[] = {{0, 1}, {50, 0}, {100, -1}, {150, -2}, {-50, 2}};
  for (const Case& c : cases) {
    r->set_blend_shape_weight(0, c.weight);
    const auto& p = r->blended_positions();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_FLOAT_EQ(p[2].y, c.top_y) << "weight " << c.weight;
    EXPECT_FLOAT_EQ(p[0].y, -c.weight / 100) << "weight " << c.weight;
    EXPECT_FLOAT_EQ(r->blend_shape_weight(0), c.weight);
  }
}

TEST_F(BlendShapeTest, ShapesAddUpAndTheSourceMeshStaysUntouched) {
  r->set_blend_shape_weight(0, 50);
  r->set_blend_shape_weight(1, 25);
  const auto& p = r->blended_positions();
  // Half of "press" and a quarter of "bulge" add up per vertex: vertex 0 gets x = -1 * 0.25 and y
  // = -1 * 0.5, and vertex 2 gets z = 4 * 0.25 = 1.
  EXPECT_FLOAT_EQ(p[0].x, -0.25f);
  EXPECT_FLOAT_EQ(p[0].y, -0.5f);
  EXPECT_FLOAT_EQ(p[2].z, 1.0f);
  EXPECT_FLOAT_EQ(r->shared_mesh->positions[2].y, 1.0f);
  // The normals follow the moved surface (the shapes carry no normal deltas).
  const auto& n = r->blended_normals();
  ASSERT_EQ(n.size(), 3u);
  EXPECT_NEAR(glm::length(n[0]), 1.0f, 1e-5f);
  // The source normals point straight along -z, so an x or y part shows that they were worked out
  // again from the moved triangle.
  EXPECT_GT(std::abs(n[2].y) + std::abs(n[2].x), 0.01f);
}

TEST_F(BlendShapeTest, EditedSourceMeshesAreBlendedAgain) {
  r->set_blend_shape_weight(0, 100);
  // This first read makes a blended result exist, so the later reads check that it is replaced and
  // not reused.
  EXPECT_FLOAT_EQ(r->blended_positions()[1].x, 1.0f);
  r->shared_mesh->positions[1].x = 3;
  // Must come after the edit and before the next read, as it tells the renderer that the source
  // differs. The weight still applies afterwards: x becomes 3 while y stays at -1.
  r->shared_mesh->mark_changed();
  EXPECT_FLOAT_EQ(r->blended_positions()[1].x, 3.0f);
  EXPECT_FLOAT_EQ(r->blended_positions()[1].y, -1.0f);
}

TEST_F(BlendShapeTest, UnknownShapesAreReportedAndIgnored) {
  LogCapture log;
  // Keeps the expected message out of the test output while the capture still records it. Echo
  // must be turned on again for the tests that follow.
  Log::set_echo(false);
  r->set_blend_shape_weight(5, 30);
  Log::set_echo(true);
  EXPECT_TRUE(log.contains("blend shape 5"));
  EXPECT_EQ(r->blend_shape_weight(5), 0.0f);
  EXPECT_EQ(r->blend_shape_count(), 2);
}

// The copy starts with the template's weight of 100, so its vertex 2 is at 1 - 2 = -1. Setting the
// copy to 0 brings it back to 1 while the template stays at -1.
TEST_F(BlendShapeTest, TemplateCopiesKeepTheirWeightsButBlendOnTheirOwn) {
  Object* tmpl = e.create_template("pump template");
  auto* t = tmpl->add_component<SkinnedMeshRenderer>(make_mesh());
  t->set_blend_shape_weight(0, 100);
  Object* copy = e.instantiate(*tmpl);
  auto* c = copy->get_component<SkinnedMeshRenderer>();
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->blended_positions()[2].y, -1.0f);
  c->set_blend_shape_weight(0, 0);
  EXPECT_FLOAT_EQ(c->blended_positions()[2].y, 1.0f);
  EXPECT_FLOAT_EQ(t->blended_positions()[2].y, -1.0f);
  // With one baked mesh between them, blending the copy would overwrite the template's result.
  EXPECT_NE(c->baked_mesh(), t->baked_mesh());
}

}  // namespace
}  // namespace engine
