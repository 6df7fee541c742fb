/*
 * Builds small UI scenes with the shared fixture and checks the quads they turn into. Image tests
 * call populate() on a single graphic and measure its quads in that graphic's own space. The other
 * tests run step() and read ui().draw_list(), where corners are in screen pixels and the order is
 * the paint order. Text tests also compare a font's glyph count before and after a change, so the
 * point where the baseline count is read matters as much as the change itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/ui/text_prebake.h"
#include "ui_fixture.h"

namespace engine::test {
namespace {

// Shoelace formula: adds the cross product of each corner with the next and halves the sum, so the
// corners must run in order around the edge. For a 200 x 100 rect from the origin the terms are 0,
// 20000, 20000 and 0, which gives 20000. The absolute value makes either winding count the same,
// and a triangle stored with a repeated corner still measures right, as the repeat adds zero.
float quad_area(const UiQuad& q) {
  float a = 0;
  for (size_t i = 0; i < 4; ++i) {
    const Vec2 p = q.corners[i], n = q.corners[(i + 1) % 4];
    a += p.x * n.y - n.x * p.y;
  }
  return std::abs(a) * 0.5f;
}

// Quads that overlap are counted twice, so an image drawn over itself shows up as too much area.
// An empty list gives 0, the expected result for an empty fill.
float total_area(const std::vector<UiQuad>& qs) {
  float a = 0;
  for (const UiQuad& q : qs) a += quad_area(q);
  return a;
}

// A plain white sprite without borders unless told otherwise. At the default of 100 pixels per
// unit, one sprite pixel comes out as one canvas unit, which keeps the expected sizes equal to the
// image sizes.
SpritePtr make_sprite(int w, int h, glm::vec4 border = glm::vec4(0.0f), float ppu = 100) {
  auto s = std::make_shared<Sprite>();
  s->texture = Texture::make(Image(w, h, Color(1.0f)));
  s->border = border;
  s->pixels_per_unit = ppu;
  return s;
}

using Graphics = UiFixture;

TEST_F(Graphics, FillAmountIsClampedAndDrawnClamped) {
  UiImage* img = make_graphic("bar", {0, 0, 200, 100});
  img->type = ImageType::filled;
  img->fill_method = FillMethod::horizontal;
  struct Case {
    float set, read;
  };
  // Values outside 0..1 must read back as the nearest end and draw like it: -0.5 covers nothing
  // and 1.7 covers the full 20000, while 0.25 covers 5000.
  for (Case c : {Case{-0.5f, 0}, Case{0, 0}, Case{0.25f, 0.25f}, Case{1, 1}, Case{1.7f, 1}}) {
    img->set_fill_amount(c.set);
    EXPECT_FLOAT_EQ(img->fill_amount(), c.read) << c.set;
    std::vector<UiQuad> quads;
    img->populate(quads, {});
    EXPECT_NEAR(total_area(quads), 200 * 100 * c.read, 0.5f) << c.set;
  }
}

TEST_F(Graphics, FilledImagesCoverTheirShareOfTheRect) {
  UiImage* img = make_graphic("ring", {0, 0, 300, 200});
  img->type = ImageType::filled;
  struct Case {
    FillMethod method;
    int origin;
    float amount;
  };
  // The expected area depends on the amount alone, whatever the method and origin: 0.3 of 60000 is
  // 18000. The radial amounts are whole quarter turns, and each quadrant of a rectangle holds a
  // quarter of its area whatever its aspect, so share of turn and share of area agree here.
  const Case cases[] = {
      {FillMethod::horizontal, fill_origin::left, 0.3f},
      {FillMethod::horizontal, fill_origin::right, 0.6f},
      {FillMethod::vertical, fill_origin::bottom, 0.45f},
      {FillMethod::vertical, fill_origin::top, 0.9f},
      {FillMethod::radial360, fill_origin::radial_top, 0.25f},
      {FillMethod::radial360, fill_origin::radial_bottom, 0.5f},
      {FillMethod::radial360, fill_origin::radial_left, 0.75f},
      {FillMethod::radial360, fill_origin::radial_right, 1.0f},
  };
  for (const Case& c : cases) {
    img->fill_method = c.method;
    img->fill_origin = c.origin;
    img->set_fill_amount(c.amount);
    std::vector<UiQuad> quads;
    img->populate(quads, {});
    EXPECT_NEAR(total_area(quads), 300 * 200 * c.amount, 1.0f)
        << int(c.method) << " origin " << c.origin << " at " << c.amount;
  }
}

TEST_F(Graphics, RadialFillSweepsFromItsOriginInItsDirection) {
  UiImage* img = make_graphic("dial", {0, 0, 200, 200});  // pivot at the bottom-left: local rect 0..200
  img->type = ImageType::filled;
  img->fill_method = FillMethod::radial360;
  img->fill_origin = fill_origin::radial_top;
  // An eighth of a turn is 45 degrees. In a square that is the triangle from the centre (100, 100)
  // to the top middle and a top corner: 100 x 100 / 2 = 5000, the same as 40000 / 8.
  img->set_fill_amount(0.125f);
  for (bool clockwise : {true, false}) {
    img->fill_clockwise = clockwise;
    std::vector<UiQuad> quads;
    img->populate(quads, {});
    EXPECT_NEAR(total_area(quads), 200 * 200 / 8.0f, 0.5f);
    // The area is equal both ways round, so only the corners tell the direction. The line x = 100
    // belongs to both halves, because the sweep starts on it, and the small tolerance lets
    // rounding fall on either side.
    for (const UiQuad& q : quads)
      for (Vec2 p : q.corners) {
        EXPECT_GE(p.y, 100 - 1e-3f);  // the upper half
        if (clockwise) {
          EXPECT_GE(p.x, 100 - 1e-3f);  // from 12 o'clock towards 3
        } else {
          EXPECT_LE(p.x, 100 + 1e-3f);
        }
      }
  }
}

TEST_F(Graphics, SlicedImageKeepsItsBorders) {
  UiImage* img = make_graphic("card", {0, 0, 200, 100});
  img->sprite = make_sprite(30, 30, {10, 10, 10, 10});
  img->type = ImageType::sliced;
  std::vector<UiQuad> quads;
  img->populate(quads, {});
  // An ASSERT, because the checks below index into the list. Index 0 is the bottom-left corner and
  // index 4 the middle piece.
  ASSERT_EQ(quads.size(), 9u);
  // Bottom-left corner: 10 x 10 units showing the sprite's 10 x 10 corner pixels.
  EXPECT_EQ(quads[0].corners[2], Vec2(10, 10));
  // The border ends 10 pixels into a 30 pixel sprite, so the texture coordinate there is a third.
  EXPECT_NEAR(quads[0].uvs[2].x, 1 / 3.0f, 1e-5f);
  // Middle: stretched over the rest.
  EXPECT_EQ(quads[4].corners[0], Vec2(10, 10));
  // The right and top borders take 10 units each: 200 - 10 and 100 - 10.
  EXPECT_EQ(quads[4].corners[2], Vec2(190, 90));

  img->fill_center = false;
  // Emptied before each further call, so that the size and the indexes speak of that call alone.
  quads.clear();
  img->populate(quads, {});
  EXPECT_EQ(quads.size(), 8u);
  // Borders wider than a small rect shrink to fit.
  RectTransform::of(img->object()).set_size_delta({12, 12});
  quads.clear();
  img->populate(quads, {});
  // Left and right borders want 10 + 10 = 20 units but only 12 exist, so each is scaled by 12 / 20
  // to 6, and the same holds vertically. Without this the opposite corners would overlap.
  EXPECT_EQ(quads[0].corners[2], Vec2(6, 6));
}

TEST_F(Graphics, NativeSizeAndPreservedAspect) {
  UiImage* img = make_graphic("icon", {0, 0, 100, 100});
  img->sprite = make_sprite(64, 32);
  img->set_native_size();
  EXPECT_EQ(RectTransform::of(img->object()).size(), Vec2(64, 32));
  img->sprite = make_sprite(64, 32, glm::vec4(0.0f), 50);  // fewer pixels per unit: drawn larger
  img->set_native_size();
  // Halving the pixels per unit doubles the size: 64 x 100 / 50 = 128 and 32 x 100 / 50 = 64.
  EXPECT_EQ(RectTransform::of(img->object()).size(), Vec2(128, 64));

  RectTransform::of(img->object()).set_size_delta({100, 100});
  img->preserve_aspect = true;
  std::vector<UiQuad> quads;
  // The sprite is twice as wide as high, so the 100 unit width is the limit and the height becomes
  // 100 x 32 / 64 = 50. The spare 50 units go above the picture because place() set the pivot to
  // the bottom.
  img->populate(quads, {});
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].corners[0], Vec2(0, 0));  // pivot at the bottom: the picture sits on it
  EXPECT_EQ(quads[0].corners[2], Vec2(100, 50));
}

TEST_F(Graphics, DrawListFollowsHierarchyGroupsAndCanvasOrder) {
  Canvas* top = make_canvas("Popup", 5);
  UiImage* popup = make_graphic("popup", {0, 0, 50, 50}, &top->object());
  UiImage* back = make_graphic("back", {0, 0, 1080, 1920});
  UiImage* panel = make_graphic("panel", {100, 200, 300, 400});
  UiImage* inner = make_graphic("inner", {10, 10, 50, 50}, &panel->object());
  UiImage* hidden = make_graphic("hidden", {0, 0, 50, 50});
  // Two ways to drop out of the list: an inactive object here and a disabled component below. Of
  // the six graphics made, four are left to draw.
  hidden->object().set_active(false);
  UiImage* off = make_graphic("off", {0, 0, 50, 50});
  off->set_enabled(false);
  panel->color = Color(1, 0, 0, 0.8f);
  // The group's alpha multiplies into its own object's graphic and into those below it: panel gets
  // 0.8 x 0.5 = 0.4, and inner, opaque itself, gets 0.5.
  panel->object().add_component<CanvasGroup>()->alpha = 0.5f;
  step();

  const UiDrawList& list = ui().draw_list();
  ASSERT_EQ(list.quads.size(), 4u);  // back, panel, inner, then the popup canvas on top
  EXPECT_EQ(list.quads[0].corners[2], Vec2(1080, 1920));
  EXPECT_EQ(list.quads[1].corners[0], Vec2(100, 200));
  EXPECT_EQ(list.quads[1].corners[2], Vec2(400, 600));
  EXPECT_FLOAT_EQ(list.quads[1].color.a, 0.4f);
  // Nested rects add up: inner sits at (10, 10) inside a panel at (100, 200).
  EXPECT_EQ(list.quads[2].corners[0], Vec2(110, 210));
  EXPECT_FLOAT_EQ(list.quads[2].color.a, 0.5f);
  EXPECT_EQ(list.quads[3].corners[2], Vec2(50, 50));
  (void)back, (void)inner, (void)popup;

  top->sorting_order = -1;  // now below the main canvas
  step();
  // The main canvas has order 0, so the popup's 50 x 50 quad now leads the list. The change shows
  // only after the step has rebuilt it.
  EXPECT_EQ(ui().draw_list().quads[0].corners[2], Vec2(50, 50));
}

TEST_F(Graphics, TextDrawsCoverageQuadsWithOutlinesUnderneath) {
  Text* label = make_graphic<Text>("label", {0, 0, 600, 100});
  label->text = "Score 07";
  step();
  // Kept as a number before the next step, since the list is rebuilt and the same call then
  // returns the outlined text.
  const size_t plain = ui().draw_list().quads.size();
  ASSERT_EQ(plain, 7u);  // one quad per visible glyph
  for (const UiQuad& q : ui().draw_list().quads) {
    EXPECT_TRUE(q.alpha_is_coverage);
    ASSERT_TRUE(q.texture);
  }
  label->use_outlined_look();
  step();
  const auto& quads = ui().draw_list().quads;
  ASSERT_EQ(quads.size(), 3 * plain);  // shadow, outline, then the glyphs
  EXPECT_EQ(quads.back().color, Color(1.0f));
  // The layers follow one another whole: 0 to 6 shadow, 7 to 13 outline, 14 to 20 glyphs. Index
  // plain is therefore the first outline quad, which must be dark, while the last quad is white
  // fill.
  EXPECT_LT(quads[plain].color.r, 0.2f);
  EXPECT_GT(label->preferred_size().x, 0);
}

// A counter's later digits, in its outlined look, are ready from its first
// draw: showing them later rasterises nothing new.
TEST_F(Graphics, PreparedGlyphsAreMadeAtTheFirstDraw) {
  Text* counter = make_graphic<Text>("counter", {0, 0, 600, 200});
  counter->use_outlined_look();
  counter->font_size = 97;  // a size no other test draws at
  counter->text = "00";
  counter->prepared_glyphs = "0123456789";
  step();
  // Read after the first draw, when the prepared digits should already be in. Only the change from
  // here on counts, as the font may hold glyphs from other text.
  const size_t made = counter->resolved_font()->glyph_count();
  counter->text = "58";
  step();
  EXPECT_EQ(counter->resolved_font()->glyph_count(), made);
  EXPECT_EQ(ui().draw_list().quads.size(), 6u);  // shadow, outline and fill of two digits

  counter->text = "AB";  // not prepared: made when shown
  step();
  EXPECT_GT(counter->resolved_font()->glyph_count(), made);
}

// A canvas' texts have their glyphs made before they are drawn: those shown
// at once when it starts, a hidden panel's (with the digits it will show)
// queued for the worker. The panel then shows and counts without
// making any; a character nobody declared is made, and logged, when drawn.
TEST_F(Graphics, TextPrebakeMakesACanvasGlyphsBeforeTheyAreDrawn) {
  canvas->object().add_component<TextPrebake>();
  const FontPtr font = Font::load(Font::dejavu()->path());  // an atlas of this test's own
  ASSERT_TRUE(font);
  Text* title = make_graphic<Text>("title", {0, 1500, 1000, 200});
  title->font = font;
  title->text = "Settings";
  Object* panel = e.create("panel", &canvas->transform());
  Text* count = make_graphic<Text>("count", {0, 0, 600, 300}, panel);
  count->font = font;
  count->font_size = 120;
  count->use_outlined_look();
  count->text = "5";
  count->prepared_glyphs = "0123456789";
  // Hidden only once its text is set up and before the first step, so its glyphs take the queued
  // path and not the immediate one.
  panel->set_active(false);

  // Lets debug lines through for this test. The destructor puts the level back however the test is
  // left, so later tests don't run with debug output.
  struct DebugLines {
    DebugLines() { Log::set_min_level(LogLevel::debug); }
    ~DebugLines() { Log::set_min_level(LogLevel::info); }
  } debug_lines;
  LogCapture logs;
  step();
  // The title was visible at the start, so its letters must be in the atlas after a single step.
  // The last argument is the outline width, 0 for the plain fill.
  EXPECT_TRUE(font->is_baked('S', glyph_look(title->font_size, 1, 0)));
  const GlyphLook outline = glyph_look(count->font_size, 1, count->outline_width);
  GlyphQueue& queue = e.service<GlyphQueue>();
  EXPECT_GT(queue.pending(), 0u);  // the panel's are with the worker, not yet in the atlas
  EXPECT_FALSE(font->is_baked('7', outline));
  // Brings the queued glyphs into the atlas at this point, so the test doesn't hang on the
  // worker's timing. The digit 7 is in no text yet and can only come from prepared_glyphs.
  EXPECT_GT(queue.finish(), 0u);
  EXPECT_EQ(queue.pending(), 0u);
  EXPECT_TRUE(font->is_baked('7', outline));
  // The baseline must follow finish(); taken earlier, the queued glyphs would look as if showing
  // the panel had made them.
  const size_t made = font->glyph_count();

  panel->set_active(true);
  step();
  for (const char* shown : {"4", "3", "10"}) {
    count->text = shown;
    step();
  }
  EXPECT_EQ(font->glyph_count(), made);
  EXPECT_FALSE(logs.contains("glyph baked during play"));
  EXPECT_EQ(ui().draw_list().quads.size(), 3u * 2 + 8);  // shadow, outline and fill of "10"; the title

  count->text = "x";
  step();
  EXPECT_GT(font->glyph_count(), made);
  EXPECT_TRUE(logs.contains("glyph baked during play: \"x\""));
}

TEST_F(Graphics, RectMaskClipsAndCullsItsChildren) {
  UiImage* view = make_graphic("view", {100, 100, 200, 200});
  view->object().add_component<RectMask2D>();
  make_graphic("inside", {50, 150, 100, 100}, &view->object());  // sticks out at the top
  make_graphic("outside", {0, 400, 100, 100}, &view->object());  // wholly above the view
  step();
  const UiDrawList& list = ui().draw_list();
  // Three graphics exist, but the one above the view is culled and adds no quad. The one sticking
  // out spans y 250 to 350 on screen, past the view's top at 300, so it stays in the list and
  // relies on the clip.
  ASSERT_EQ(list.quads.size(), 2u);
  EXPECT_EQ(list.quads[0].clip, -1);  // the mask's own graphic
  // clip is an index into list.clips, with -1 for no clipping.
  ASSERT_EQ(list.quads[1].clip, 0);
  const Rect clip = list.clips[0];
  EXPECT_EQ(Vec4(clip.x, clip.y, clip.width, clip.height), Vec4(100, 100, 200, 200));
}

TEST_F(Graphics, StencilMaskWrapsItsChildren) {
  UiImage* shape = make_graphic("shape", {100, 100, 200, 200});
  shape->object().add_component<Mask>()->show_mask_graphic = false;
  make_graphic("child", {0, 0, 50, 50}, &shape->object());
  make_graphic("after", {0, 0, 50, 50});
  step();
  const auto& q = ui().draw_list().quads;
  // Three graphics give four quads: the mask's shape, its child, a quad that takes the mask off
  // again, and the sibling after it.
  ASSERT_EQ(q.size(), 4u);
  EXPECT_TRUE(q[0].writes_mask);
  EXPECT_EQ(q[0].stencil_depth, 0);
  // A hidden mask graphic is still emitted, only fully transparent, because its shape is what
  // marks the stencil.
  EXPECT_EQ(q[0].color.a, 0);
  EXPECT_EQ(q[1].stencil_depth, 1);
  EXPECT_TRUE(q[2].pops_mask);
  // The closing quad runs at the child's depth, the level it undoes, so the sibling after it is
  // back at 0.
  EXPECT_EQ(q[2].stencil_depth, 1);
  EXPECT_EQ(q[3].stencil_depth, 0);
  EXPECT_FALSE(q[3].writes_mask || q[3].pops_mask);
}

TEST_F(Graphics, ScreenCameraCanvasFillsTheCamerasView) {
  Object* cam_obj = e.create("camera");
  auto* cam = cam_obj->add_component<Camera>();
  cam->orthographic_size = 5;
  cam_obj->transform().set_position({3, 2, -10});
  canvas->render_mode = CanvasRenderMode::screen_camera;
  canvas->world_camera = cam;
  canvas->plane_distance = 20;
  make_graphic("half", {0, 0, 540, 960});
  step();
  const auto& q = ui().draw_list().quads;
  ASSERT_EQ(q.size(), 1u);
  // The canvas fills the camera's view, so the quad lands on the same pixels as on an overlay
  // canvas, wherever the camera stands: half of 1080 by half of 1920.
  EXPECT_NEAR(q[0].corners[0].x, 0, 0.05f);
  EXPECT_NEAR(q[0].corners[0].y, 0, 0.05f);
  EXPECT_NEAR(q[0].corners[2].x, 540, 0.05f);
  EXPECT_NEAR(q[0].corners[2].y, 960, 0.05f);
  // The canvas plane lies plane_distance in front of the camera: -10 + 20 = 10.
  EXPECT_NEAR(canvas->transform().position().z, 10, 1e-4f);
}

}  // namespace
}  // namespace engine::test
