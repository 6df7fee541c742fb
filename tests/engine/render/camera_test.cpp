// Camera conversions between world, viewport and screen, both projections.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

// Projects known points through one camera and checks the result against numbers worked out by
// hand, then converts back to catch errors that a one-way check would miss. The fixture places the
// camera ten units behind the origin, and the tests change its projection, pose, viewport or
// target before converting. Expected screen values are in pixels with y growing upwards, and their
// z is the distance in front of the camera.
void expect_near(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct CameraTest : ::testing::Test {
  Engine e;
  Camera* cam = nullptr;
  void SetUp() override {
    Object* o = e.create("cam");
    // With the camera at z = -10 and unturned, depth is world z plus 10, which is where the
    // expected values 10, 13 and 6 come from.
    o->transform().set_position(Vec3(0, 0, -10));
    cam = o->add_component<Camera>();
  }
};

TEST_F(CameraTest, OrthographicMapsTheVisibleHeightToTheScreen) {
  cam->orthographic_size = 5;
  // The screen is 1080x1920: half height 5 units, half width 5 * 1080 / 1920.
  const float hw = 5.0f * 1080.0f / 1920.0f;
  struct Case {
    Vec3 world;
    Vec3 screen;
  } cases[] = {
      {{0, 0, 0}, {540, 960, 10}},
      {{0, 5, 0}, {540, 1920, 10}},
      {{-hw, -5, 3}, {0, 0, 13}},
      {{hw / 2, 2.5f, -4}, {810, 1440, 6}},
  };
  // Take the last case: half of hw is a quarter of the width, 540 + 270 = 810, and 2.5 of 5 units
  // gives 960 + 480 = 1440.
  for (const Case& c : cases) {
    expect_near(cam->world_to_screen(c.world), c.screen, 0.01f);
    expect_near(cam->screen_to_world(c.screen), c.world);
  }
}

TEST_F(CameraTest, PerspectiveEdgesFollowTheFieldOfView) {
  cam->orthographic = false;
  cam->field_of_view = 60;
  const float d = 8;
  // The field of view spans the full height, so half the height uses half the angle, 30 of 60
  // degrees.
  const float half_h = d * std::tan(glm::radians(30.0f));
  const float half_w = half_h * 1080.0f / 1920.0f;
  // The camera sits at z = -10: a point 8 units in front is at z = -2.
  expect_near(cam->world_to_screen({0, half_h, -2}), {540, 1920, d}, 0.05f);
  expect_near(cam->world_to_screen({-half_w, -half_h, -2}), {0, 0, d}, 0.05f);
  expect_near(cam->screen_to_world({540, 1920, d}), {0, half_h, -2});
  // Farther points of the same screen pixel spread out with distance.
  const Vec3 near_p = cam->screen_to_world({1000, 200, 2});
  const Vec3 far_p = cam->screen_to_world({1000, 200, 20});
  expect_near(cam->world_to_screen(near_p), {1000, 200, 2}, 0.05f);
  expect_near(cam->world_to_screen(far_p), {1000, 200, 20}, 0.05f);
  // The camera has x = 0, so a pixel's world x grows in proportion to depth: 20 / 2 = 10.
  EXPECT_NEAR(far_p.x / near_p.x, 10.0f, 0.01f);
}

TEST_F(CameraTest, RoundTripsHoldForATurnedCameraInBothProjections) {
  cam->transform().set_position(Vec3(3, 4, -6));
  cam->transform().look_at(Vec3(0, 0, 2));
  for (bool ortho : {true, false}) {
    cam->orthographic = ortho;
    for (Vec3 world : {Vec3(0, 0, 2), Vec3(1, -2, 3), Vec3(-2, 1, 0.5f)}) {
      const Vec3 s = cam->world_to_screen(world);
      expect_near(cam->screen_to_world(s), world, 2e-3f);
      const Vec3 v = cam->world_to_viewport(world);
      expect_near(cam->viewport_to_world(v), world, 2e-3f);
      expect_near(cam->viewport_to_screen(v), s, 0.05f);
    }
  }
}

TEST_F(CameraTest, ScreenPointRaysPassThroughWhatThePixelShows) {
  cam->transform().set_euler_angles(Vec3(20, -15, 0));
  for (bool ortho : {true, false}) {
    cam->orthographic = ortho;
    const Vec2 pixel(300, 1500);
    const Ray r = cam->screen_point_to_ray(pixel);
    EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-4f);
    for (float t : {1.0f, 7.5f, 30.0f}) {
      const Vec3 s = cam->world_to_screen(r.point_at(t));
      EXPECT_NEAR(s.x, pixel.x, 0.05f);
      EXPECT_NEAR(s.y, pixel.y, 0.05f);
    }
    // The ray starts on the near plane.
    EXPECT_NEAR(glm::dot(r.origin - cam->transform().position(), cam->transform().forward()), cam->near_clip, 1e-3f);
    // The pixel is off centre, so a perspective ray tilts away from forward; orthographic rays are
    // parallel to it.
    if (ortho) expect_near(r.direction, cam->transform().forward(), 1e-4f);
  }
}

TEST_F(CameraTest, ViewportsAndRenderTargetsChangeThePixelRectangle) {
  cam->viewport = Rect{0.5f, 0, 0.5f, 1};
  const Rect pr = cam->pixel_rect();
  EXPECT_FLOAT_EQ(pr.x, 540);
  EXPECT_FLOAT_EQ(pr.width, 540);
  // The right half starts at 540 and is 540 wide, so its centre is 540 + 270 = 810.
  EXPECT_NEAR(cam->world_to_screen({0, 0, 0}).x, 810, 0.01f);

  cam->viewport = Rect{0, 0, 1, 1};
  cam->target_texture = RenderTexture::make(200, 100);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  // World y = 5 is the top edge, now 100 pixels up, and x = 0 is the middle of 200.
  expect_near(cam->world_to_screen({0, 5, 0}), {100, 100, 10}, 0.01f);
}

}  // namespace
}  // namespace engine
