// What each camera draws and in which order, through the null renderer.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// Builds a one unit square: 8 pixels at 8 pixels per unit. Each call makes its own Texture, so
// sprites from two calls cannot share a batch, which the batching test relies on.
SpritePtr make_sprite(Color c = Color(1.0f)) {
  auto s = std::make_shared<Sprite>();
  s->texture = Texture::make(Image(8, 8, c));
  s->pixels_per_unit = 8;  // one unit square
  return s;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own Engine that
// holds just the camera made in SetUp.
struct SortingTest : ::testing::Test {
  Engine e;
  Camera* cam = nullptr;
  Graphics* g = nullptr;
  SpritePtr sprite = make_sprite();
  // The camera sits at z = -10 and looks towards rising z, so an object on its axis at z is z + 10
  // units away: 15 for z = 5, 5 for z = -5.
  void SetUp() override {
    Object* c = e.create("cam");
    c->transform().set_position(Vec3(0, 0, -10));
    cam = c->add_component<Camera>();
    g = &e.service<Graphics>();
  }
  // Without a sprite of its own, the renderer gets the fixture's shared one, and so the same
  // texture as its neighbours. The sorting values are set after the component is added and take
  // effect at the next step.
  SpriteRenderer* add(const char* name, Vec3 pos, int layer = 0, int order = 0, SpritePtr s = nullptr) {
    Object* o = e.create(name);
    o->transform().set_position(pos);
    auto* r = o->add_component<SpriteRenderer>(s ? s : sprite);
    r->sorting_layer = layer;
    r->sorting_order = order;
    return r;
  }
  // Steps the engine before asking, since the draw order belongs to a frame. Each call therefore
  // moves the engine on by one sixtieth of a second.
  std::vector<std::string> order() {
    e.step(1.0f / 60);
    std::vector<std::string> names;
    for (const Renderer* r : g->draw_order(*cam)) names.push_back(r->object().name());
    return names;
  }
};

TEST_F(SortingTest, LayersThenOrdersThenDistanceBackToFront) {
  // Added in a different order from the expected one, so creation order alone cannot pass. Layer
  // beats order (1 with order -5 is last, -1 with order 100 is first), and order beats distance.
  add("front layer", {0, 0, 0}, 1, -5);
  add("order 2", {0, 0, 0}, 0, 2);
  add("far", {0, 0, 5}, 0, 0);
  add("near", {0, 0, -5}, 0, 0);
  add("back layer", {0, 0, -9}, -1, 100);
  // x = 1 and x = -1 mirror each other about the camera's axis, so the tie holds whether distance
  // is taken along the view or straight to the object.
  add("tie a", {1, 0, 0}, 0, 1);
  add("tie b", {-1, 0, 0}, 0, 1);  // same layer, order and distance: made later, drawn later
  const std::vector<std::string> expected = {"back layer", "far", "near", "tie a", "tie b", "order 2", "front layer"};
  EXPECT_EQ(order(), expected);
}

TEST_F(SortingTest, ChangingTheOrderReordersTheNextFrame) {
  SpriteRenderer* a = add("a", {0, 0, 0});
  add("b", {0, 0, 0});
  EXPECT_EQ(order(), (std::vector<std::string>{"a", "b"}));
  // Writing the field is enough: the next step sorts by the new value, 3 against b's 0.
  a->sorting_order = 3;
  EXPECT_EQ(order(), (std::vector<std::string>{"b", "a"}));
}

TEST_F(SortingTest, OpaqueMeshesDrawFirstNearestFirst) {
  auto mesh = std::make_shared<MeshData>();
  mesh->positions = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  auto add_mesh = [&](const char* name, float z, bool transparent) {
    Object* o = e.create(name);
    o->transform().set_position(Vec3(0, 0, z));
    o->add_component<MeshFilter>(mesh);
    auto m = Material::make();
    m->transparent = transparent;
    o->add_component<MeshRenderer>(m);
  };
  // On layer -10 the sprite still follows both opaque meshes, so layers do not lift anything above
  // that group. It precedes the glass by layer: by distance the glass, at 12 against 11, would
  // come first.
  add("sprite", {0, 0, 1}, -10);
  add_mesh("far mesh", 4, false);
  add_mesh("glass", 2, true);
  add_mesh("near mesh", -2, false);
  EXPECT_EQ(order(), (std::vector<std::string>{"near mesh", "far mesh", "sprite", "glass"}));
  // The glass counts as a mesh draw although it is sorted among the sprites; the sprite does not
  // count.
  EXPECT_EQ(g->stats().mesh_draws, 3);
}

TEST_F(SortingTest, HiddenCulledAndRemovedRenderersAreNotDrawn) {
  add("shown", {0, 0, 0});
  add("disabled", {0, 0, 0})->enabled = false;
  add("off screen", {40, 0, 0});
  add("behind", {0, 0, -20});
  add("inactive", {0, 0, 0})->object().set_active(false);
  SpriteRenderer* layered = add("other layer", {0, 0, 0});
  layered->object().set_layer(5);
  // Clears bit 5 alone, so the camera still sees every other layer.
  cam->culling_mask = ~(1u << 5);
  SpriteRenderer* doomed = add("destroyed", {0, 0, 0});
  // The step that follows lets the destruction take effect before anything is checked. The doomed
  // pointer must not be used after it.
  e.destroy(&doomed->object());
  e.step(1.0f / 60);
  EXPECT_EQ(order(), (std::vector<std::string>{"shown"}));
  // Seven were added. The inactive and the destroyed one drop out, which leaves five.
  EXPECT_EQ(g->renderer_count(), 5u);  // disabled, culled and layered ones stay known
}

TEST_F(SortingTest, SpritesShareBatchesUntilTheTextureChanges) {
  SpritePtr other = make_sprite(rgb(0xFF0000));
  // A 10 by 10 grid from -1.5 to 1.2, small enough to be wholly in view: i = 37 lands at x = 0.6,
  // y = -0.6. Four vertices for each of the 100 sprites give the 400 below.
  for (int i = 0; i < 100; ++i) add("same", {float(i % 10) * 0.3f - 1.5f, float(i / 10) * 0.3f - 1.5f, 0}, 0, 0);
  order();
  EXPECT_EQ(g->stats().sprite_batches, 1);
  EXPECT_EQ(g->stats().vertices, 400);
  // Orders 10, 12, 14 and 16 use the other texture, and 11, 13 and 15 the shared one. The texture
  // changes at every step, so these seven sprites need seven batches on top of the first hundred's
  // one.
  for (int i = 0; i < 4; ++i) add("other", {0, 0, 0}, 0, 10 + i * 2, other);
  for (int i = 0; i < 3; ++i) add("between", {0, 0, 0}, 0, 11 + i * 2);
  order();
  EXPECT_EQ(g->stats().sprite_batches, 1 + 7);
}

TEST_F(SortingTest, CamerasDrawInRisingDepthWithTextureTargetsFirst) {
  add("s", {0, 0, 0});
  Object* c2 = e.create("overlay cam");
  c2->transform().set_position(Vec3(0, 0, -10));
  auto* overlay = c2->add_component<Camera>();
  overlay->depth = -1;
  overlay->clear_flags = CameraClear::depth_only;
  Object* c3 = e.create("picture cam");
  c3->transform().set_position(Vec3(0, 0, -10));
  auto* picture = c3->add_component<Camera>();
  // The highest depth of the three would put this camera last; its texture target puts it first.
  picture->depth = 5;
  picture->target_texture = RenderTexture::make(64, 64);
  e.step(1.0f / 60);
  const FrameData& f = g->last_frame();
  // Must stop the test on failure, because the passes are indexed below.
  ASSERT_EQ(f.pass_count(), 3u);
  EXPECT_EQ(f.pass(0).camera, picture);
  EXPECT_EQ(f.pass(1).camera, overlay);
  EXPECT_EQ(f.pass(2).camera, cam);
  EXPECT_FALSE(f.pass(1).clear_color);
  EXPECT_EQ(f.pass(0).viewport, (std::array<int, 4>{0, 0, 64, 64}));
  EXPECT_EQ(g->stats().cameras, 3);
}

}  // namespace
}  // namespace engine
