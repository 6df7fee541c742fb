// The UI's stencil masks drawn through OpenGL and read back: a rotated mask
// nested inside another clips its children to the overlap of both, and the
// stencil is whole again for what is drawn after them. Skipped only when no
// GL context can be made at all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/app_loop.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/png.h"
#include "engine/ui/ui.h"

namespace engine {
namespace {

struct UiMaskPixels : ::testing::Test {
  Engine e;
  std::unique_ptr<HeadlessLoop> loop;
  Object* canvas = nullptr;

  void SetUp() override {
    LogCapture log;
    loop = std::make_unique<HeadlessLoop>(e, HeadlessSettings{});
    if (!loop->draws_pixels()) {
      std::string why;
      for (const LogLine& l : log.lines()) why += l.text + "; ";
      GTEST_SKIP() << "no OpenGL context: " << why;
    }
    Object* c = e.create("camera");
    c->transform().set_position(Vec3(0, 0, -10));
    c->add_component<Camera>()->clear_color = rgb(0xEAF4FF);
    e.service<Graphics>().set_ui_draw_list(&e.service<UiSystem>().draw_list());
    canvas = e.create("canvas");
    canvas->add_component<Canvas>();  // overlay: canvas units are reference pixels
  }

  // A centred square of side `size` at `centre` (reference pixels), turned by `degrees`.
  UiImage* square(const char* name, Object* parent, Vec2 centre, float size, float degrees, Color c) {
    Object* o = e.create(name, &parent->transform());
    RectTransform& r = RectTransform::of(*o);
    r.set_anchors(Vec2(0.5f), Vec2(0.5f));
    r.set_pivot(Vec2(0.5f));
    r.set_size_delta(Vec2(size));
    r.set_anchored_position(centre);
    o->transform().set_local_euler_angles(Vec3(0, 0, degrees));
    auto* img = o->add_component<UiImage>();
    img->color = c;
    return img;
  }

  // The frame pixel showing reference point p (the frame is half the reference).
  static Color at(const Image& frame, Vec2 p) { return frame.get(int(p.x / 2), int(p.y / 2)); }
};

TEST_F(UiMaskPixels, ARotatedMaskInsideANestedMaskClipsToTheOverlap) {
  // The outer mask: an upright 600 square in the middle of the screen, shown in blue.
  const Vec2 mid(540, 960);
  UiImage* outer = square("outer", canvas, Vec2(0), 600, 0, rgb(0x38B6FF));
  outer->object().add_component<Mask>();
  // Inside it, a 500 square turned by 45 degrees whose centre sits 250 right of
  // the outer centre: its right corner pokes out of the outer mask, its left
  // corner stays inside. The turned mask's own graphic is not drawn.
  UiImage* turned = square("turned", &outer->object(), Vec2(250, 0), 500, 45, Color(1.0f));
  turned->object().add_component<Mask>()->show_mask_graphic = false;
  // Its child fills far more than both masks, upright, in pink.
  square("fill", &turned->object(), Vec2(0), 1400, -45, rgb(0xFF5A7A));
  // Drawn after the masks, outside them: the stencil must be back at zero here.
  square("after", canvas, Vec2(0, -700), 200, 30, rgb(0x4CD97B));

  e.step(1.0f / 60);
  Image frame;
  ASSERT_TRUE(e.service<Graphics>().read_frame(frame));
  write_png(frame, std::string(FB_TEST_BINARY_DIR) + "/ui_nested_masks.png", true);

  const auto is_pink = [](Color c) { return c.r > 0.9f && c.g < 0.5f && c.b < 0.6f; };
  const auto is_blue = [](Color c) { return c.b > 0.9f && c.r < 0.35f; };
  const auto is_sky = [](Color c) { return std::abs(c.r - 0xEA / 255.0f) < 0.03f && c.b > 0.95f; };
  const Vec2 tc = mid + Vec2(250, 0);         // the turned square's centre
  const float reach = 250 * std::sqrt(2.0f);  // centre to corner of the turned square

  struct Case {
    const char* where;
    Vec2 p;
    int expect;  // 0: sky, 1: the outer mask's blue, 2: the clipped pink
  };
  const Case cases[] = {
      {"centre of the turned mask", tc, 2},
      {"inside both, near the turned left corner", tc - Vec2(reach - 30, 0), 2},
      {"inside the outer, just past the turned left corner", tc - Vec2(reach + 20, 0), 1},
      {"inside the outer, outside a turned edge (upper left)", tc + Vec2(-200, 200), 1},
      {"inside the outer, outside a turned edge (lower left)", tc + Vec2(-200, -200), 1},
      {"inside the turned, near the outer right edge", mid + Vec2(280, 0), 2},
      {"inside the turned, past the outer right edge", mid + Vec2(320, 0), 0},
      {"inside the turned corner, above the outer top edge", tc + Vec2(0, 330), 0},
      {"inside the turned, just under the outer top edge", tc + Vec2(0, 280), 2},
      {"outside both", mid + Vec2(-450, 500), 0},
  };
  for (const Case& c : cases) {
    const Color got = at(frame, c.p);
    const bool ok = c.expect == 2 ? is_pink(got) : c.expect == 1 ? is_blue(got) : is_sky(got);
    EXPECT_TRUE(ok) << c.where << ": " << got.r << " " << got.g << " " << got.b;
  }
  // The square after the masks is drawn, turned, with no stencil left behind.
  EXPECT_GT(at(frame, mid + Vec2(0, -700)).g, 0.8f);
  EXPECT_LT(at(frame, mid + Vec2(0, -700)).r, 0.4f);
  EXPECT_TRUE(is_sky(at(frame, mid + Vec2(95, -605))));  // an upright square's corner, cut by the turn
}

}  // namespace
}  // namespace engine
