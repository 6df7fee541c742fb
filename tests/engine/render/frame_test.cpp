// What the frame builder hands a backend: lights, masks, clips, the UI list,
// trails and materials, checked on the CPU through the null renderer.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_backend.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

namespace engine {
namespace {

// Builds small scenes, steps the engine and compares the recorded frame data with what the scene
// should produce. The fixture supplies a camera ten units behind the origin and a sprite, and the
// tests add lights, masks, trails or a UI list before stepping. Most checks read the passes,
// commands and clips of the last frame, so a step has to come between a change and its check. The
// drawing and capture test installs its own backend to count rendered frames.
struct FrameTest : ::testing::Test {
  Engine e;
  // This reference is taken from the engine during construction, so the engine member has to be
  // declared first.
  Graphics& g = e.service<Graphics>();
  Camera* cam = nullptr;
  SpritePtr sprite = [] {
    auto s = std::make_shared<Sprite>();
    s->texture = Texture::make(Image(10, 10, Color(1.0f)));
    // Ten pixels at ten pixels per unit make the sprite one unit wide and high.
    s->pixels_per_unit = 10;
    return s;
  }();
  void SetUp() override {
    Object* c = e.create("cam");
    c->transform().set_position(Vec3(0, 0, -10));
    cam = c->add_component<Camera>();
  }
  const FramePass& pass(size_t i = 0) { return g.last_frame().pass(i); }
};

TEST_F(FrameTest, LightsReplaceTheDefaultRig) {
  e.step(0.02f);
  const LightSet& rig = g.last_frame().lights;
  ASSERT_EQ(rig.count, 2);
  EXPECT_LT(rig.position[0].x, 0);  // the key comes from the left...
  EXPECT_GT(rig.position[0].y, 0);  // ...and from above
  EXPECT_GT(rig.color[0].r, rig.color[0].b);  // warm key
  EXPECT_GT(rig.color[1].b, rig.color[1].r);  // cool fill
  EXPECT_NEAR(rig.ambient.g, 0.3f, 0.02f);

  Object* sun = e.create("sun");
  sun->transform().set_euler_angles(Vec3(90, 0, 0));  // shining straight down
  auto* l = sun->add_component<Light>();
  l->intensity = 2;
  Object* bulb = e.create("bulb");
  bulb->transform().set_position(Vec3(1, 2, 3));
  bulb->add_component<Light>(LightType::point)->range = 4;
  e.step(0.02f);
  const LightSet& lights = g.last_frame().lights;
  ASSERT_EQ(lights.count, 2);
  // A turn of 90 degrees about x points forward straight down; the stored vector is the opposite,
  // from the scene towards the light.
  EXPECT_NEAR(lights.position[0].y, 1, 1e-4f);  // towards the light: up
  // The fourth component tells the kinds apart: 0 for a direction, 1 for a position, as in the
  // bulb's (1, 2, 3, 1).
  EXPECT_EQ(lights.position[0].w, 0);
  // Intensity is already multiplied into the stored colour, so a backend must not apply it again.
  EXPECT_FLOAT_EQ(lights.color[0].r, 2);
  EXPECT_EQ(lights.position[1], Vec4(1, 2, 3, 1));
  EXPECT_FLOAT_EQ(lights.range[1], 4);
  sun->set_active(false);
  bulb->set_active(false);
  e.step(0.02f);
  EXPECT_EQ(g.last_frame().lights.position[0], rig.position[0]);
}

TEST_F(FrameTest, SpriteMasksDrawFirstOnlyWhenSomethingUsesThem) {
  Object* m = e.create("mask");
  m->add_component<SpriteMask>(sprite);
  Object* s = e.create("sprite");
  auto* r = s->add_component<SpriteRenderer>(sprite);
  e.step(0.02f);
  // The mask alone adds no command while no sprite interacts with it; the single command is the
  // sprite.
  ASSERT_EQ(pass().commands.size(), 1u);
  EXPECT_EQ(pass().commands[0].stencil, StencilOp::none);

  r->mask_interaction = MaskInteraction::visible_outside_mask;
  e.step(0.02f);
  ASSERT_EQ(pass().commands.size(), 2u);
  EXPECT_EQ(pass().commands[0].stencil, StencilOp::write_mask);
  // The cutoff drops the mask's transparent pixels; without it the whole quad would mark the
  // stencil, not just the picture's shape.
  EXPECT_GT(pass().commands[0].alpha_cutoff, 0);
  EXPECT_EQ(pass().commands[1].stencil, StencilOp::outside_mask);
}

TEST_F(FrameTest, RectMasksClipTheirChildrenOnScreen) {
  Object* area = e.create("scroll area");
  area->add_component<RectMask>(Rect{-1, -1, 2, 2});
  Object* inside = e.create("child", &area->transform());
  inside->add_component<SpriteRenderer>(sprite);
  Object* free = e.create("free");
  free->transform().set_position(Vec3(0, 0, 1));
  // The higher sorting order puts this sprite second, so the indices below are fixed: command 0 is
  // clipped, command 1 is free.
  free->add_component<SpriteRenderer>(sprite)->sorting_order = 1;
  e.step(0.02f);
  ASSERT_EQ(pass().commands.size(), 2u);
  ASSERT_EQ(pass().clips.size(), 1u);
  EXPECT_EQ(pass().commands[0].clip, 0);
  EXPECT_EQ(pass().commands[1].clip, -1);
  // Two units of a ten-unit-tall view, on a 1080 x 1920 frame: 384 pixels.
  const auto& c = pass().clips[0];
  // A clip holds x, y, width and height in pixels. The area runs from y = -1 to 1, so it starts
  // 192 pixels below the middle, at 768.
  EXPECT_NEAR(c[3], 384, 1);
  EXPECT_NEAR(c[1], 960 - 192, 1);
  EXPECT_NEAR(c[0] + c[2] / 2, 540, 1);
}

TEST_F(FrameTest, TheUiListBecomesAScreenPassWithItsMasksAndClips) {
  // Half the 1080 x 1920 reference size, so list coordinates are halved on their way into the
  // pass.
  g.set_frame_size(540, 960);
  UiDrawList list;
  auto quad = [](Rect r) {
    UiQuad q;
    // Corners go round from the lower left, and the uvs must follow the same order.
    q.corners = {Vec2(r.x, r.y), Vec2(r.x + r.width, r.y), Vec2(r.x + r.width, r.y + r.height), Vec2(r.x, r.y + r.height)};
    q.uvs = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
    return q;
  };
  UiQuad mask = quad({100, 100, 400, 400});
  mask.writes_mask = true;
  UiQuad content = quad({0, 0, 1080, 300});
  content.stencil_depth = 1;
  content.clip = 0;
  UiQuad pop = mask;
  pop.writes_mask = false;
  pop.pops_mask = true;
  pop.stencil_depth = 1;
  // A pop quad has nothing to show but must survive the removal of invisible quads, or the mask
  // level would stay raised for what follows.
  pop.color.a = 0;
  UiQuad hidden = quad({0, 0, 10, 10});
  hidden.color.a = 0;
  list.quads = {mask, content, pop, hidden};
  list.clips = {Rect{0, 0, 540, 1920}};
  g.set_ui_draw_list(&list);
  e.step(0.02f);
  const FrameData& f = g.last_frame();
  ASSERT_EQ(f.pass_count(), 2u);
  const FramePass& ui = f.pass(1);
  EXPECT_EQ(ui.camera, nullptr);
  // Clearing here would wipe the camera's picture that the UI lies on.
  EXPECT_FALSE(ui.clear_color);
  ASSERT_EQ(ui.commands.size(), 3u);  // the invisible quad is dropped
  EXPECT_EQ(ui.commands[0].stencil, StencilOp::ui_push);
  // The push refers to the level it starts from, 0; the content and the pop refer to the level it
  // made, 1.
  EXPECT_EQ(ui.commands[0].stencil_ref, 0);
  EXPECT_EQ(ui.commands[1].stencil, StencilOp::ui_test);
  EXPECT_EQ(ui.commands[1].stencil_ref, 1);
  EXPECT_EQ(ui.commands[2].stencil, StencilOp::ui_pop);
  EXPECT_EQ(ui.commands[2].stencil_ref, 1);
  ASSERT_EQ(ui.clips.size(), 1u);
  EXPECT_EQ(ui.clips[0], (std::array<int, 4>{0, 0, 270, 960}));  // reference pixels scaled to the frame
  // The list is local while the graphics service outlives this function, so the pointer is
  // withdrawn before the list goes away.
  g.set_ui_draw_list(nullptr);
}

TEST_F(FrameTest, TrailsRecordWhereTheObjectWentForTheirTime) {
  Object* o = e.create("comet");
  auto* t = o->add_component<TrailRenderer>();
  t->time = 0.5f;
  t->min_vertex_distance = 0.1f;
  for (int i = 0; i < 10; ++i) {
    o->transform().set_position(Vec3(float(i) * 0.05f, 0, 0));  // half the minimum step per frame
    e.step(0.1f);
  }
  // Points every second frame, the oldest gone after half a second.
  EXPECT_GE(t->position_count(), 2);
  EXPECT_LE(t->position_count(), 3);
  EXPECT_GT(t->get_position(0).x, 0.15f);
  o->set_active(false);
  o->set_active(true);
  EXPECT_EQ(t->position_count(), 0);  // no streak from where it was
}

TEST_F(FrameTest, MaterialAccessCopiesOnFirstUseAndSharedOnesStayShared) {
  auto shared = Material::make(rgb(0xFF0000));
  Object* a = e.create("a");
  auto* ra = a->add_component<MeshRenderer>(shared);
  Object* b = e.create("b");
  auto* rb = b->add_component<MeshRenderer>(shared);
  // Asking for the material gives this renderer its own copy, so the green stays out of the shared
  // one and out of the other renderer.
  ra->material().color = rgb(0x00FF00);
  EXPECT_EQ(shared->color, rgb(0xFF0000));
  EXPECT_EQ(rb->shared_material(), shared);
  EXPECT_NE(ra->shared_material(), shared);
  Material& own = ra->material();
  EXPECT_EQ(&own, &ra->material());  // made once
  shared->color = rgb(0x0000FF);
  EXPECT_EQ(rb->shared_material()->color, rgb(0x0000FF));
}

// A backend that counts the frames it is handed and reads back a picture of
// the frame's size whose first pixel's red is the count.
struct CountingBackend final : RenderBackend {
  // The count lives with the test because the backend itself is handed over to the graphics
  // service; it must outlive the backend.
  int* drawn;
  explicit CountingBackend(int* d) : drawn(d) {}
  [[nodiscard]] const char* name() const override { return "counting"; }
  [[nodiscard]] bool draws_pixels() const override { return true; }
  void render(const FrameData& f) override {
    ++*drawn;
    w = f.width, h = f.height;
  }
  bool read_frame(Image& out) override {
    out = Image(w, h, Color(0, 0, 1, 1));
    // One count is one step of an 8-bit channel, so two frames read back as 2/255.
    out.set(0, 0, Color(float(*drawn) / 255.0f, 0, 0, 1));
    return true;
  }
  bool read_target(const RenderTexture&, Image&) override { return false; }
  int w = 0, h = 0;
};

TEST_F(FrameTest, ADrawnFrameIsDrawnOnceWhileFramesAreNotSubmittedAndCapturedIntoOneTexture) {
  int drawn = 0;
  g.set_backend(std::make_unique<CountingBackend>(&drawn));
  g.set_frame_size(40, 30);
  // From here a step still runs the game but renders nothing unless a frame is asked for.
  g.submit_frames = false;
  e.step(0.02f);
  EXPECT_EQ(drawn, 0);
  g.draw_this_frame();
  e.step(0.02f);
  EXPECT_EQ(drawn, 1);
  e.step(0.02f);
  EXPECT_EQ(drawn, 1);  // the request held for one frame only

  auto shot = Texture::make(Image(1, 1));
  const uint64_t before = shot->version();
  ASSERT_TRUE(g.capture_frame(*shot));
  EXPECT_EQ(shot->width(), 40);
  EXPECT_EQ(shot->height(), 30);
  EXPECT_GT(shot->version(), before);  // uploaded again
  g.draw_this_frame();
  e.step(0.02f);
  const Image* pixels = &shot->image();
  ASSERT_TRUE(g.capture_frame(*shot));
  EXPECT_EQ(pixels, &shot->image());
  // The undrawn frames in between did not raise the count, so it stands at 2.
  EXPECT_NEAR(shot->get_pixel(0, 0).r, 2 / 255.0f, 1e-6f);  // the second drawn frame
  EXPECT_EQ(shot->get_pixel(5, 5), Color(0, 0, 1, 1));

  // Removing the backend also ends its use of the local counter.
  g.set_backend(nullptr);
  EXPECT_FALSE(g.capture_frame(*shot));  // no pixels: left as it was
  EXPECT_EQ(shot->width(), 40);
}

}  // namespace
}  // namespace engine
