// A small known scene drawn through OpenGL on an offscreen context, checked
// pixel by pixel. Skipped only when no GL context can be made at all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app_loop.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/png.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text/text_mesh.h"
#include "engine/render/trail_renderer.h"

namespace engine {
namespace {

// Draws scenes through a headless loop, reads the picture back and compares chosen pixels with the
// colours expected there. The helpers make the images, sprites and meshes, and the fixture creates
// the loop before the camera and the scene, because without a context the test is skipped. After a
// step, one path reads the render texture and finds pixels from world positions, while the other
// reads the main frame and goes through the camera's screen coordinates. Positions in the scene
// and in the probes belong together: moving an object means moving its probe.
Image disc_image(int n, Color c) {
  // Clear pixels keep the disc's colour, so filtering across the edge does not mix in black.
  Image img(n, n, Color(c.r, c.g, c.b, 0));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float d = std::hypot(float(x) + 0.5f - float(n) / 2, float(y) + 0.5f - float(n) / 2);
      // The edge fades over one pixel. For n = 64 alpha is 1 up to a distance of 31, 0.5 at 31.5
      // and 0 from 32 on.
      img.set(x, y, Color(c.r, c.g, c.b, std::clamp(float(n) / 2 - d, 0.0f, 1.0f)));
    }
  return img;
}

// World size is image size divided by ppu: 32 pixels at 32 are one unit, 16 pixels at 10 are 1.6.
SpritePtr sprite_of(Image img, float ppu) {
  auto s = std::make_shared<Sprite>();
  s->texture = Texture::make(std::move(img));
  s->pixels_per_unit = ppu;
  return s;
}

// Builds a grid of rings from the top pole to the bottom one, with the first vertex of a ring
// repeated at its end so that u can run from 0 to 1 without jumping back. With 24 rings and 48
// segments that is 25 * 49 = 1225 vertices. Both counts must be at least 1, since they are
// divisors.
std::shared_ptr<MeshData> sphere(float radius, int rings, int segments) {
  auto m = std::make_shared<MeshData>();
  for (int r = 0; r <= rings; ++r) {
    const float v = float(r) / float(rings), phi = v * 3.14159265f;
    for (int s = 0; s <= segments; ++s) {
      const float u = float(s) / float(segments), theta = u * 6.2831853f;
      const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      m->positions.push_back(n * radius);
      // On a sphere round the origin the unit position is also the normal.
      m->normals.push_back(n);
      m->uvs.emplace_back(u, v);
    }
  }
  // The repeated seam vertex makes a row one longer than the segment count; using segments alone
  // would shear the mesh.
  const uint32_t row = uint32_t(segments + 1);
  for (uint32_t r = 0; r < uint32_t(rings); ++r)
    for (uint32_t s = 0; s < uint32_t(segments); ++s) {
      // Vertex b lies directly below a on the next ring. With 48 segments, r = 1 and s = 0 give a
      // = 49 and b = 98. At the poles one triangle of the pair collapses, which draws nothing
      // visible.
      const uint32_t a = r * row + s, b = a + row;
      // Clockwise seen from outside.
      m->triangles.insert(m->triangles.end(), {a, a + 1, b, a + 1, b + 1, b});
    }
  return m;
}

// The weights add up to 1, so white gives 1; green counts most and blue least.
float luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

struct GlScene : ::testing::Test {
  Engine e;
  // Declared after the engine it refers to, so it is destroyed before it.
  std::unique_ptr<HeadlessLoop> loop;
  Camera* cam = nullptr;
  RenderTexturePtr target = RenderTexture::make(270, 480);
  // The target has the 9:16 shape of the reference screen, so a half height of 5 units leaves a
  // half width of 2.8125.
  static constexpr float half_w = 5.0f * 270.0f / 480.0f;

  void SetUp() override {
    // Capture starts before the loop is made, so that messages from a failed context can be quoted
    // as the reason for skipping.
    LogCapture log;
    loop = std::make_unique<HeadlessLoop>(e, HeadlessSettings{});
    if (!loop->draws_pixels()) {
      std::string why;
      for (const LogLine& l : log.lines()) why += l.text + "; ";
      // Skipping returns from SetUp at once and the test body does not run, so nothing below needs
      // to handle a missing context.
      GTEST_SKIP() << "no OpenGL context: " << why;
    }
    Object* c = e.create("camera");
    c->transform().set_position(Vec3(0, 0, -10));
    cam = c->add_component<Camera>();
    cam->clear_color = rgb(0xEAF4FF);
    cam->target_texture = target;
    build();
  }

  void build() {
    Object* red = e.create("red sprite");
    red->transform().set_position(Vec3(-1.5f, 3, 0));
    red->add_component<SpriteRenderer>(sprite_of(Image(32, 32, rgb(0xFF0000)), 32));

    Object* ball = e.create("sphere");
    ball->add_component<MeshFilter>(sphere(1.2f, 24, 48));
    auto mat = Material::make(rgb(0x38B6FF));
    mat->shininess = 40;
    ball->add_component<MeshRenderer>(mat);

    Object* fx = e.create("burst");
    fx->transform().set_position(Vec3(1.5f, -3, 0));
    auto* ps = fx->add_component<ParticleSystem>();
    ps->rate_over_time = 0;
    // No speed and a point shape keep the 40 particles on one spot, so their overlap gives a
    // strong colour at the probe.
    ps->start_speed = 0;
    ps->start_size = 0.8f;
    ps->start_lifetime = 10;
    ps->start_color = rgb(0xFFE14D);
    ps->shape.type = ParticleShape::point;
    // The leading values are the start time, the count, the number of repeats and the gap between
    // them: 40 particles at once, at time 0.
    ps->bursts.push_back({0, MinMaxFloat(40), 1, 0.01f, 1});

    Object* masked = e.create("masked");
    masked->transform().set_position(Vec3(-1.5f, -3, 0));
    // The sprite is 1.6 units wide and its mask one unit, which leaves corners that are on the
    // sprite but outside the mask.
    auto* m = masked->add_component<SpriteRenderer>(sprite_of(Image(16, 16, rgb(0x4CD97B)), 10));
    m->mask_interaction = MaskInteraction::visible_inside_mask;
    Object* mask = e.create("mask");
    mask->transform().set_position(Vec3(-1.5f, -3, 0));
    mask->add_component<SpriteMask>(sprite_of(disc_image(64, Color(1.0f)), 64));

    Object* line = e.create("line");
    auto* lr = line->add_component<LineRenderer>();
    lr->positions = {{-2, -1.8f, 0}, {2, -1.8f, 0}};
    lr->start_width = lr->end_width = 0.25f;
    lr->start_color = lr->end_color = rgb(0x8A6CFF);

    Object* label = e.create("label");
    label->transform().set_position(Vec3(1.4f, 3, 0));
    auto* text = label->add_component<TextMesh>("Hi");
    text->bold = true;
    text->character_size = 1.2f;
    text->color = rgb(0x2A2350);
  }

  // The pixel that shows world point (x, y) in an image of the target's size.
  [[nodiscard]] Color at(const Image& img, float x, float y) const {
    // World x from -half_w to half_w becomes 0 to 1 and then a column; y does the same with 5
    // units, counted from the bottom row. Point (0, 3) in a 270 x 480 image is pixel (135, 384).
    // Points must lie inside the view, as x = half_w would give column 270, one past the last.
    const int px = int((x / half_w * 0.5f + 0.5f) * float(img.width));
    const int py = int((y / 5.0f * 0.5f + 0.5f) * float(img.height));
    return img.get(px, py);
  }
};

TEST_F(GlScene, DrawsTheKnownSceneIntoARenderTexture) {
  e.step(1.0f / 60);
  const Image img = target->read_pixels();
  ASSERT_EQ(img.width, 270);
  ASSERT_EQ(img.height, 480);
  write_png(img, std::string(FB_TEST_BINARY_DIR) + "/gl_scene_target.png");

  // A spot near the upper right corner that no object covers, used as the reference for later
  // background checks.
  const Color bg = at(img, 2.5f, 4.5f);
  EXPECT_NEAR(bg.r, 0xEA / 255.0f, 0.02f);
  EXPECT_NEAR(bg.b, 1.0f, 0.02f);

  const Color red = at(img, -1.5f, 3);
  EXPECT_GT(red.r, 0.95f);
  EXPECT_LT(red.g, 0.05f);
  EXPECT_LT(red.b, 0.05f);
  // The sprite is one unit wide: a unit away it is background again.
  EXPECT_NEAR(at(img, -0.4f, 3).g, bg.g, 0.02f);

  // The lit sphere: brighter towards the key light on its upper left, never black.
  const float upper_left = luminance(at(img, -0.55f, 0.55f));
  const float lower_right = luminance(at(img, 0.55f, -0.55f));
  // The two probes mirror each other through the sphere's centre, so lighting is what sets them
  // apart.
  EXPECT_GT(upper_left, lower_right + 0.15f);
  // Walks a circle of radius 1.1 inside the sphere's 1.2, close to the outline where surfaces turn
  // away from the viewer and shading is weakest.
  for (float a = 0; a < 6.28f; a += 0.3f) {
    const Color c = at(img, std::cos(a) * 1.1f, std::sin(a) * 1.1f);
    EXPECT_GT(std::max({c.r, c.g, c.b}), 0.1f) << "angle " << a;
    EXPECT_GT(c.b, c.r) << "angle " << a;  // still blue
  }

  const Color burst = at(img, 1.5f, -3);
  EXPECT_GT(burst.r, 0.9f);
  EXPECT_GT(burst.g, 0.75f);
  EXPECT_LT(burst.b, 0.5f);

  // Visible only inside its round mask (radius 0.5 around its centre).
  const Color inside = at(img, -1.5f, -3);
  EXPECT_GT(inside.g, 0.75f);
  EXPECT_LT(inside.r, 0.5f);
  // An offset of 0.7 both ways is about 0.99 from the centre: past the mask's 0.5, yet within the
  // sprite's half width of 0.8.
  const Color outside = at(img, -1.5f + 0.7f, -3 + 0.7f);  // on the sprite, outside the mask
  EXPECT_NEAR(outside.g, bg.g, 0.02f);

  // The label: dark glyph pixels around its centre, none beyond its block.
  int dark = 0, stray = 0;
  // A step of 0.02 units is just under one pixel (10 / 480 = 0.0208), so thin strokes are not
  // stepped over.
  for (float y = 2.2f; y <= 3.8f; y += 0.02f)
    for (float x = 0.3f; x <= 2.6f; x += 0.02f) {
      const bool ink = luminance(at(img, x, y)) < 0.4f;
      const bool in_block = std::abs(x - 1.4f) < 0.8f && std::abs(y - 3) < 0.65f;
      dark += ink && in_block;
      // Ink beyond the block would mean a misplaced or oversized label, which a count of dark
      // pixels alone would not reveal.
      stray += ink && !in_block;
    }
  EXPECT_GT(dark, 200);
  EXPECT_EQ(stray, 0);

  const Color stroke = at(img, 0, -1.8f);
  EXPECT_NEAR(stroke.r, 0x8A / 255.0f, 0.06f);
  EXPECT_NEAR(stroke.b, 1.0f, 0.06f);
}

TEST_F(GlScene, TheMainFrameCarriesTheUiAndBecomesAScreenshot) {
  // Without a target texture the camera draws to the main frame, which is what the reads below
  // use.
  cam->target_texture.reset();
  Graphics& g = e.service<Graphics>();
  // A UI panel over the bottom quarter of the reference screen, clipped to its left half.
  UiDrawList& ui = g.ui_draw_list();
  UiQuad q;
  q.corners = {Vec2(0, 0), Vec2(1080, 0), Vec2(1080, 480), Vec2(0, 480)};
  q.uvs = {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)};
  q.color = rgb(0xFF5A7A);
  // An index into the list's clips; the rectangle is added below, before the step that uses it.
  q.clip = 0;
  ui.quads.push_back(q);
  ui.clips.push_back(Rect{0, 0, 540, 1920});
  e.step(1.0f / 60);
  Image frame;
  ASSERT_TRUE(g.read_frame(frame));
  ASSERT_EQ(frame.width, 540);
  ASSERT_EQ(frame.height, 960);
  // Frame pixels are half reference pixels: (100, 100) is (200, 200), inside the panel and its
  // clip, while column 400 is 800, beyond the clip's edge at 540.
  const Color panel = frame.get(100, 100);
  EXPECT_NEAR(panel.r, 1.0f, 0.02f);
  EXPECT_NEAR(panel.g, 0x5A / 255.0f, 0.02f);
  const Color clipped = frame.get(400, 100);  // right half: the camera's picture shows
  EXPECT_GT(clipped.b, 0.9f);
  // The red sprite sits where the camera puts it in the full frame.
  const Vec3 s = cam->world_to_screen(Vec3(-1.5f, 3, 0));
  // The camera answers in reference pixels, 1080 x 1920, so both coordinates are halved for the
  // 540 x 960 frame.
  const Color red = frame.get(int(s.x / 2), int(s.y / 2));
  EXPECT_GT(red.r, 0.95f);
  EXPECT_LT(red.g, 0.05f);

  const std::string path = std::string(FB_TEST_BINARY_DIR) + "/gl_scene_frame.png";
  // A picture left by an earlier run would let the check below pass even if nothing was written.
  std::remove(path.c_str());
  ASSERT_TRUE(loop->take_screenshot(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char sig[8] = {};
  EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
  std::fclose(f);
  // The letters PNG start at the second byte of the file signature, so index 0 is left out.
  EXPECT_EQ(sig[1], 'P');
  EXPECT_EQ(sig[2], 'N');
}

TEST_F(GlScene, PartialTextureWritesReachTheScreen) {
  // Paint a texture a pixel at a time after it has been drawn once.
  auto s = sprite_of(Image(16, 16, rgb(0xFFFFFF)), 8);
  Object* o = e.create("paint");
  o->transform().set_position(Vec3(1.5f, 3, 0));
  o->add_component<SpriteRenderer>(s);
  e.step(1.0f / 60);
  // This first draw matters: the texture has been used in white before the writes, so the later
  // picture shows a change and not a first upload.
  EXPECT_GT(at(target->read_pixels(), 1.5f, 3).g, 0.95f);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) s->texture->set_pixel(x, y, rgb(0x38B6FF));
  // Comes after the whole batch of writes and before the step that has to show them.
  s->texture->apply();
  e.step(1.0f / 60);
  const Image img = target->read_pixels();
  // The sprite is 16 / 8 = 2 units wide, so half a unit either side is the middle of each half.
  EXPECT_NEAR(at(img, 1.5f - 0.5f, 3).r, 0x38 / 255.0f, 0.03f);  // the painted left half
  EXPECT_GT(at(img, 1.5f + 0.5f, 3).r, 0.95f);                    // the right half stayed white
}

// Procedural art for the look check: what the art kit makes, in small.
Image rounded_rect_image(int w, int h, float radius, Color c) {
  Image img(w, h, Color(c.r, c.g, c.b, 0));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      // Measures how far the pixel lies outside an inner rectangle shrunk by the radius; along the
      // straight sides one of the two parts is 0. For 64 x 64 and radius 20 the corner pixel gives
      // 19.5 both ways, a distance of 27.6 - 20 = 7.6, and so no alpha. The radius must not exceed
      // half the shorter side.
      const float qx = std::max(std::abs(px - float(w) / 2) - (float(w) / 2 - radius), 0.0f);
      const float qy = std::max(std::abs(py - float(h) / 2) - (float(h) / 2 - radius), 0.0f);
      const float d = std::hypot(qx, qy) - radius;
      img.set(x, y, Color(c.r, c.g, c.b, c.a * std::clamp(0.5f - d, 0.0f, 1.0f)));
    }
  return img;
}

Image soft_shadow_image(int n, float strength) {
  Image img(n, n, Color(0, 0, 0, 0));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float d = std::hypot(float(x) + 0.5f - float(n) / 2, float(y) + 0.5f - float(n) / 2) / (float(n) / 2);
      const float t = std::clamp(1 - d, 0.0f, 1.0f);
      // The curve is flat at both ends, so the shadow has no visible rim. Halfway out t = 0.5
      // gives half the strength, 0.16 for 0.32. The tint is a dark blue, which keeps shadows off
      // pure black.
      img.set(x, y, Color(0.1f, 0.1f, 0.2f, strength * t * t * (3 - 2 * t)));
    }
  return img;
}

Image gradient_image(Color top, Color bottom) {
  Image img(4, 256);
  // Row 0 is the bottom one and takes the bottom colour; dividing by 255 lets row 255 reach the
  // top colour exactly.
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 4; ++x) img.set(x, y, bottom + (top - bottom) * (float(y) / 255.0f));
  return img;
}

TEST_F(GlScene, AGalleryOfEveryFeatureHasNoPureBlackAndAScreenshot) {
  // Start from an empty scene with the camera on the screen.
  for (Object* o : {e.find("red sprite"), e.find("sphere"), e.find("burst"), e.find("masked"), e.find("mask"),
                    e.find("line"), e.find("label")})
    e.destroy(o);
  cam->target_texture.reset();
  e.step(1.0f / 60);

  Object* bg = e.create("background");
  bg->transform().set_position(Vec3(0, 0, 5));
  bg->add_component<SpriteRenderer>(sprite_of(gradient_image(rgb(0xEAF4FF), rgb(0xCFE3FF)), 4))->sorting_order = -100;
  // The picture is 1 x 64 units: scaled to cover the view.
  bg->transform().set_local_scale(Vec3(2 * half_w + 0.2f, 10.2f / 64.0f, 1));

  auto shadow = sprite_of(soft_shadow_image(64, 0.32f), 64);
  auto add_shadow = [&](Vec3 at, Vec2 size) {
    Object* o = e.create("shadow");
    o->transform().set_position(at);
    // The shadow sprite is one unit wide, so the scale is directly the size in world units.
    o->transform().set_local_scale(Vec3(size, 1));
    o->add_component<SpriteRenderer>(shadow)->sorting_order = -10;
  };

  // A rounded card, 9-sliced, with its shadow.
  auto card = sprite_of(rounded_rect_image(64, 64, 20, Color(1.0f)), 64);
  // A border of 22 pixels holds the whole corner radius of 20, so the corners keep their shape and
  // the middle 20 pixels stretch.
  card->border = glm::vec4(22);
  Object* panel = e.create("card");
  panel->transform().set_position(Vec3(0, 2.9f, 1));
  auto* pr = panel->add_component<SpriteRenderer>(card);
  pr->draw_mode = SpriteDrawMode::sliced;
  pr->size = Vec2(4.6f, 2.6f);
  pr->color = rgb(0xFFF4E6);
  add_shadow(Vec3(0, 2.72f, 1.1f), Vec2(5.2f, 3.0f));

  Object* title = e.create("title");
  title->transform().set_position(Vec3(0, 3.3f, 0.5f));
  auto* tm = title->add_component<TextMesh>("Pop 07");
  tm->bold = true;
  tm->character_size = 0.9f;
  tm->color = Color(1.0f);
  tm->outline_width = 0.06f;

  // Buttons on the card: tinted, one flipped.
  for (int i = 0; i < 3; ++i) {
    Object* b = e.create("pill");
    b->transform().set_position(Vec3(-1.4f + float(i) * 1.4f, 2.2f, 0.8f));
    auto* r = b->add_component<SpriteRenderer>(sprite_of(disc_image(64, Color(1.0f)), 64));
    // The discs are white, so multiplying by the tint gives exactly the tint.
    r->color = i == 0 ? rgb(0xFF5A7A) : i == 1 ? rgb(0xFFB340) : rgb(0x4CD97B);
    r->sorting_order = 2;
  }

  // A glossy candy ball and a glass ball with their shadows.
  Object* ball = e.create("ball");
  ball->transform().set_position(Vec3(-1.1f, -0.4f, 0));
  ball->add_component<MeshFilter>(sphere(0.9f, 32, 64));
  auto candy = Material::make(rgb(0xFF5A7A));
  candy->shininess = 60;
  candy->specular = 0.6f;
  ball->add_component<MeshRenderer>(candy);
  add_shadow(Vec3(-1.0f, -1.35f, 1), Vec2(2.0f, 0.6f));

  Object* glass = e.create("glass");
  glass->transform().set_position(Vec3(1.2f, -0.4f, 0));
  glass->add_component<MeshFilter>(sphere(0.8f, 32, 64));
  auto clear = Material::make(rgb(0x38B6FF, 0.45f));
  clear->transparent = true;
  clear->specular = 0.9f;
  clear->shininess = 80;
  glass->add_component<MeshRenderer>(clear);
  add_shadow(Vec3(1.3f, -1.3f, 1), Vec2(1.8f, 0.5f));

  // A star outline, a trail swept across the bottom, and confetti.
  Object* star = e.create("star");
  star->transform().set_position(Vec3(-1.3f, -3.1f, 0));
  auto* lr = star->add_component<LineRenderer>();
  // Points are relative to the object, so the star can be drawn round the origin and placed by its
  // transform.
  lr->use_world_space = false;
  lr->loop = true;
  for (int k = 0; k < 10; ++k) {
    // Starts a quarter turn up and goes on in steps of 36 degrees, switching between the outer and
    // inner radius: ten points, five tips, the first pointing up.
    const float a = 1.5708f + float(k) * 0.6283f, r = k % 2 ? 0.38f : 0.9f;
    lr->positions.emplace_back(std::cos(a) * r, std::sin(a) * r, 0);
  }
  lr->start_width = lr->end_width = 0.12f;
  lr->start_color = lr->end_color = rgb(0xFFB340);

  Object* comet = e.create("comet");
  auto* tr = comet->add_component<TrailRenderer>();
  // The sweep below lasts 41 frames, about 0.7 seconds, so the first points are still there when
  // the frame is read.
  tr->time = 2;
  tr->start_width = 0.35f;
  tr->end_width = 0.02f;
  tr->start_color = rgb(0x8A6CFF);
  tr->end_color = rgb(0x38B6FF, 0);
  // The comet moves at least 4.8 / 40 = 0.12 units per frame, above this minimum, so its steps are
  // long enough to leave points.
  tr->min_vertex_distance = 0.05f;

  Object* sparks = e.create("sparks");
  sparks->transform().set_position(Vec3(1.4f, -3.0f, -0.5f));
  auto* ps = sparks->add_component<ParticleSystem>();
  ps->rate_over_time = 0;
  ps->bursts.push_back({0, MinMaxFloat(60), 1, 0.01f, 1});
  ps->start_speed = MinMaxFloat(0.4f, 1.6f);
  ps->start_size = MinMaxFloat(0.08f, 0.22f);
  ps->start_lifetime = 5;
  ps->shape.type = ParticleShape::circle;
  ps->shape.radius = 0.05f;
  ps->start_color = MinMaxColor(rgb(0xFFE14D), rgb(0xFF5A7A));
  ps->drag = 1.5f;

  // Picture in picture: a second camera looks at the candy ball into a texture.
  auto pip = RenderTexture::make(128, 128);
  Object* pc = e.create("pip camera");
  pc->transform().set_position(Vec3(-1.1f, -0.4f, -10));
  auto* pcam = pc->add_component<Camera>();
  // The ball's radius is 0.9, so a half height of 1.1 leaves a margin of 0.2 around it.
  pcam->orthographic_size = 1.1f;
  pcam->target_texture = pip;
  pcam->clear_color = rgb(0xFFF4E6);
  Object* frame_obj = e.create("pip");
  frame_obj->transform().set_position(Vec3(1.75f, 4.25f, 0));
  auto pip_sprite = std::make_shared<Sprite>();
  // The sprite shows the second camera's target itself, 128 / 160 = 0.8 units wide.
  pip_sprite->texture = pip->texture();
  pip_sprite->pixels_per_unit = 160;
  frame_obj->add_component<SpriteRenderer>(pip_sprite)->sorting_order = 5;

  for (int i = 0; i <= 40; ++i) {
    const float t = float(i) / 40.0f;
    comet->transform().set_position(Vec3(-2.4f + t * 4.8f, -4.3f + std::sin(t * 6.28f) * 0.3f, 0));
    e.step(1.0f / 60);
  }
  Image frame;
  ASSERT_TRUE(e.service<Graphics>().read_frame(frame));
  write_png(frame, std::string(FB_TEST_BINARY_DIR) + "/gl_gallery.png", true);
  int black = 0;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const Color c = frame.get(x, y);
      // Judged by the brightest channel, so a dark but coloured pixel does not count as black.
      black += std::max({c.r, c.g, c.b}) < 0.04f;
    }
  EXPECT_EQ(black, 0);
  // A shadow darkens what is under it without going black.
  const Vec3 under = cam->world_to_screen(Vec3(-1.0f, -1.35f, 0)) * 0.5f;
  // Taken at the same height as the shaded point, where the background gradient has the same
  // colour, so the difference is the shadow's.
  const Vec3 open = cam->world_to_screen(Vec3(-2.4f, -1.35f, 0)) * 0.5f;
  const float shade = luminance(frame.get(int(under.x), int(under.y)));
  const float light = luminance(frame.get(int(open.x), int(open.y)));
  // The two limits work together: the first catches a missing shadow, the second one that is too
  // strong.
  EXPECT_LT(shade, light - 0.05f);
  EXPECT_GT(shade, light * 0.5f);
}

}  // namespace
}  // namespace engine
