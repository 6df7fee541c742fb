// The erase mask: both modes, the quality divisors, the tool-follow modes,
// the progress reports, and the input, geometry and set-up faults.
#include "kit/erase_mask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "kit/erase_mask_setup.h"

using namespace engine;
using kit::EraseMask;
using kit::EraseProgress;
using kit::Quality;
using kit::ScratchMode;

namespace {

// An orthographic camera 10 units tall over 1920 pixels (192 px a unit) and
// a 4×4-unit picture of 128×128 pixels at the origin: one picture pixel is
// six screen pixels, and the picture spans x 156..924, y 576..1344 on screen.
struct MaskFixture : ::testing::Test {
  Harness h;
  Camera* cam = nullptr;
  Object* pic = nullptr;
  EraseMask* mask = nullptr;
  EraseProgress* progress = nullptr;
  // Grows across builds, as build() does not empty it; a test that builds in a loop and reads the
  // reports clears it first.
  std::vector<float> reports;
  int builds = 0;

  // The scale follows the pixel count, so the picture is 4 units wide at any size: 128 pixels give
  // 32 a unit, 3 pixels give 0.75. That keeps on_pic() right for every build.
  static SpritePtr picture(int px) {
    auto s = std::make_shared<Sprite>();
    s->texture = Texture::make(Image(px, px, rgb(0x8A6CFF)), "picture");
    s->pixels_per_unit = float(px) / 4.0f;
    return s;
  }
  // Loads a new scene under a new name each time and points cam, pic, mask and progress at its
  // objects, so pointers saved from an earlier build must not be used. It ends by running one
  // frame, which means the first report is already in when a test starts.
  void build(Quality q = Quality::High, ScratchMode mode = ScratchMode::Erase, int px = 128) {
    h.load("mask" + std::to_string(++builds), [&, q, mode, px](Engine& e) {
      Object* c = e.create("Main Camera");
      c->set_tag("MainCamera");
      c->transform().set_position({0, 0, -10});
      cam = c->add_component<Camera>();
      pic = e.create("picture");
      pic->add_component<SpriteRenderer>(picture(px));
      mask = pic->add_component<EraseMask>();
      mask->RenderTextureQuality = q;
      mask->Eraser = kit::EraseBrush::soft_round(16);
      mask->SetMode(mode);
      progress = pic->add_component<EraseProgress>();
      progress->Card = mask;
      progress->AttachOnProgress(*pic, [this](float p) { reports.push_back(p); });
    });
    h.run_frames(1);
  }
  // A screen point of the picture from fractions of its width and height.
  static Vec2 on_pic(float fx, float fy) { return {156 + 768 * fx, 576 + 768 * fy}; }
  // With no report yet this gives -1, which no fraction from 0 to 1 equals, so a missing report
  // fails a check against 0 or 1.
  float last() const { return reports.empty() ? -1.0f : reports.back(); }
  // The camera stands at z = -10, so a depth of 10 puts the tool on the picture's own plane, z =
  // 0, under the given screen point.
  Object* make_roller(Vec2 screen) {
    Object* r = h.engine().create("roller");
    r->transform().set_position(cam->screen_to_world(Vec3(screen, 10)));
    return r;
  }
};

TEST_F(MaskFixture, FirstFrameClearsAndReportsNothingWorked) {
  build();
  EXPECT_TRUE(mask->ready());
  EXPECT_EQ(mask->mask_width(), 128);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(last(), 0.0f);
  // build() has already run the frame that made the one report; these idle frames must add none.
  h.run_frames(3);
  EXPECT_EQ(reports.size(), 1u) << "no change, no report";
  // The picture shows nothing of its art until worked.
  EXPECT_EQ(mask->ScratchSurface()->get_pixel(64, 64).a, 0.0f);
}

TEST_F(MaskFixture, FillAndClearAreReportedEvenWithAStrokeInTheFrame) {
  build(Quality::High, ScratchMode::Restore);
  mask->FillInstantly();
  h.run_frames(1);
  EXPECT_EQ(last(), 1.0f) << "right after a fill the next report is 1";
  EXPECT_EQ(mask->ScratchSurface()->get_pixel(10, 10).a, 1.0f);
  // A fill made while a finger rests on the picture, before the mask draws.
  h.touch_down(0, on_pic(0.5f, 0.5f));
  // In Restore mode the resting finger takes coverage away, so the last report is below 1 but well
  // above 0 when the clear comes.
  h.run_frames(2);
  const size_t before = reports.size();
  mask->ClearInstantly();
  h.run_frames(1);
  // Makes sure the 0 checked next is a new report and not an old one.
  ASSERT_GT(reports.size(), before);
  EXPECT_EQ(last(), 0.0f);
}

// Restore can only take coverage away, so its case starts from a filled mask; from an empty one
// the fraction could not move. rises is the direction the report should take.
struct ModeCase {
  ScratchMode mode;
  bool filled_first;
  bool rises;
};

TEST_F(MaskFixture, BothModesMoveTheReportedFractionTheirWay) {
  for (const ModeCase c : {ModeCase{ScratchMode::Erase, false, true}, ModeCase{ScratchMode::Restore, true, false}}) {
    SCOPED_TRACE(int(c.mode));
    reports.clear();
    build(Quality::High, c.mode);
    if (c.filled_first) mask->FillInstantly();
    h.run_frames(1);
    const float start = last();
    // In picture pixels the drag runs along row 64 from x = 12.8 to 115.2. Pixel (64, 64) is on
    // that path, while (64, 120) is 56 rows from it, far beyond the brush.
    h.drag(on_pic(0.1f, 0.5f), on_pic(0.9f, 0.5f), 0.5f);
    h.run_frames(40);
    EXPECT_FALSE(mask->stroke_running()) << "the lift ends the stroke";
    // Needed beside the next check: in the Restore case a report that never moved would also give
    // last() > start as false and pass.
    EXPECT_NE(last(), start);
    EXPECT_EQ(last() > start, c.rises);
    // Reports come in 8-bit steps.
    EXPECT_FLOAT_EQ(last() * 255.0f, float(mask->progress_byte()));
    // The swept band is worked, off it nothing changed.
    const uint8_t swept = mask->coverage(64, 64), away = mask->coverage(64, 120);
    EXPECT_EQ(swept, c.rises ? 255 : 0);
    EXPECT_EQ(away, c.rises ? 0 : 255);
  }
}

TEST_F(MaskFixture, APressWithoutMovementStampsOneHoleEachFrame) {
  build();
  h.touch_down(0, on_pic(0.5f, 0.5f));
  h.run_frames(2);
  // Counted only after two frames, so the start of the stroke is left out and five more frames
  // must give exactly five reports.
  const size_t before = reports.size();
  h.run_frames(5);
  EXPECT_EQ(reports.size(), before + 5) << "a finger resting on the picture reports every frame";
  EXPECT_EQ(mask->coverage(64, 64), 255);
  // Pixel 76 is 12 from the stamp's centre, further than the 16-pixel brush reaches.
  EXPECT_EQ(mask->coverage(64 + 12, 64), 0) << "one brush wide, no further";
}

TEST_F(MaskFixture, QualityDividesTheMaskButNotTheBrushOnThePicture) {
  struct Case {
    Quality q;
    int texels;
  };
  float high_share = -1;
  // The sizes come from divisors 1, 2 and 4 on a 128-pixel picture.
  for (const Case c : {Case{Quality::High, 128}, Case{Quality::Medium, 64}, Case{Quality::Low, 32}}) {
    SCOPED_TRACE(c.texels);
    reports.clear();
    build(c.q);
    EXPECT_EQ(mask->mask_width(), c.texels);
    EXPECT_EQ(mask->mask_height(), c.texels);
    // The point is in picture pixels, not mask texels, so (64, 64) is the centre at every quality,
    // even on the 32-texel mask.
    mask->ScratchHole({64, 64});
    h.run_frames(1);
    // The High case runs first and sets the share the other two are held to. The tolerance of
    // 0.006 is about one and a half of the 1/255 steps that reports come in.
    if (high_share < 0) high_share = last();
    EXPECT_NEAR(last(), high_share, 0.006f) << "the brush covers the same share of the picture";
    // A line of n = length / divisor stamps; one shorter than a step draws nothing.
    const float before = last();
    // The lengths are 0.5, 1.5 and 3.5 pixels for divisors 1, 2 and 4, giving n = 0.5, 0.75 and
    // 0.875: each is below one stamp.
    mask->ScratchLine({10, 10}, {10 + float(quality_divisor(c.q)) - 0.5f, 10});
    h.run_frames(1);
    EXPECT_EQ(last(), before);
  }
}

TEST_F(MaskFixture, APictureSmallerThanTheDivisorStillHasOneTexel) {
  // 3 / 4 is 0 in whole numbers, so without a lower limit of one the mask would have no texels at
  // all.
  build(Quality::Low, ScratchMode::Erase, 3);
  EXPECT_EQ(mask->mask_width(), 1);
  EXPECT_EQ(mask->mask_height(), 1);
  mask->FillInstantly();
  h.run_frames(1);
  EXPECT_EQ(last(), 1.0f);
}

TEST_F(MaskFixture, SwitchingInputOffEndsTheStroke) {
  build();
  // The stroke starts at picture pixel x = 25.6 and the finger later moves to x = 102.4, which is
  // why 102 is the column checked.
  h.touch_down(0, on_pic(0.2f, 0.5f));
  h.run_frames(2);
  ASSERT_TRUE(mask->stroke_running());
  mask->InputEnabled = false;
  h.run_frames(1);
  EXPECT_FALSE(mask->stroke_running());
  const size_t before = reports.size();
  h.touch_move(0, on_pic(0.8f, 0.5f));
  h.run_frames(3);
  EXPECT_EQ(reports.size(), before) << "nothing stamps behind disabled input";
  EXPECT_EQ(mask->coverage(102, 64), 0);
  // Back on under the same finger, a new stroke starts where it is, with no
  // line drawn back to where the old one stopped.
  mask->InputEnabled = true;
  h.run_frames(2);
  EXPECT_TRUE(mask->stroke_running());
  EXPECT_EQ(mask->coverage(102, 64), 255);
  // Column 64 lies between the two places, so a line joining the old stroke to the new one would
  // have covered it.
  EXPECT_EQ(mask->coverage(64, 64), 0);
}

TEST_F(MaskFixture, ToolFollowModes) {
  // set switches one mode on in a freshly built mask. It is a plain function pointer, which the
  // lambdas convert to because they capture nothing.
  struct Case {
    const char* name;
    void (*set)(EraseMask&);
    bool touch;
    bool works;
  };
  const Case cases[] = {
      {"paint follows the tool while held", [](EraseMask& m) { m.isPaint = true; }, true, true},
      {"paint needs the pointer held", [](EraseMask& m) { m.isPaint = true; }, false, false},
      {"cook works without any touch", [](EraseMask& m) { m.isCook = true; }, false, true},
      {"power wash follows the tool", [](EraseMask& m) { m.isPowerWash = true; }, true, true},
      {"grass follows the tool", [](EraseMask& m) { m.isGrassCut = true; }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build();
    c.set(*mask);
    // Tool and finger are kept apart, at pixels (96, 96) and (32, 32), so the coverage shows which
    // of them the mask followed.
    mask->roller = make_roller(on_pic(0.75f, 0.75f));
    if (c.touch) h.touch_down(0, on_pic(0.25f, 0.25f));
    h.run_frames(3);
    EXPECT_EQ(mask->coverage(96, 96), c.works ? 255 : 0) << "worked under the tool";
    EXPECT_EQ(mask->coverage(32, 32), 0) << "never under the finger";
    // All cases share one harness, so a finger left down would still be pressing in the next case,
    // where one row needs no touch at all.
    if (c.touch) h.touch_up(0, on_pic(0.25f, 0.25f));
    h.run_frames(2);
  }
}

TEST_F(MaskFixture, ADoneOwnerSamplesNothingNewWhileTheFingerStaysDown) {
  for (const bool grass : {false, true}) {
    SCOPED_TRACE(grass ? "grass" : "power wash");
    build();
    // The same owner type serves both modes, but each mode has its own manager field, so the flag
    // and the field must be chosen as a pair.
    auto* owner = h.engine().create("owner")->add_component<kit::EraseMaskOwner>();
    (grass ? mask->isGrassCut : mask->isPowerWash) = true;
    (grass ? mask->GrassCutManager : mask->PowerWashManager) = owner;
    Object* tool = make_roller(on_pic(0.25f, 0.5f));
    mask->roller = tool;
    // The finger only keeps the pointer held. It rests near pixel (64, 13), away from the tool's
    // two places at (32, 64) and (96, 64), so it cannot account for either result.
    h.touch_down(0, on_pic(0.5f, 0.1f));
    h.run_frames(3);
    EXPECT_EQ(mask->coverage(32, 64), 255);
    owner->isDone = true;
    tool->transform().set_position(cam->screen_to_world(Vec3(on_pic(0.75f, 0.5f), 10)));
    h.run_frames(3);
    EXPECT_EQ(mask->coverage(96, 64), 0) << "the tool moved on, but the owner is done";
    h.touch_up(0, on_pic(0.5f, 0.1f));
    h.run_frames(1);
  }
}

TEST_F(MaskFixture, AFollowModeWithoutATool) {
  build();
  mask->isCook = true;
  // Cook needs no touch, so only the missing tool can keep the stroke from starting here.
  h.run_frames(3);
  EXPECT_FALSE(mask->stroke_running());
  mask->isCook = false;
  mask->isPaint = true;
  h.touch_down(0, on_pic(0.5f, 0.5f));
  h.run_frames(3);
  EXPECT_FALSE(mask->stroke_running());
  // The finger is right on this pixel: without a tool the mask does not fall back to following the
  // finger.
  EXPECT_EQ(mask->coverage(64, 64), 0);
}

TEST_F(MaskFixture, PerspectiveCameraMeetsThePictureAndIgnoresARayAlongIt) {
  build();
  cam->orthographic = false;
  cam->transform().set_position({0, 0, -10});
  // The world origin is the picture's centre, so the ray through this screen point should meet it
  // at pixel (64, 64).
  const Vec3 centre = cam->world_to_screen({0, 0, 0});
  auto hit = mask->screen_to_picture(Vec2(centre));
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->x, 64.0f, 0.5f);
  EXPECT_NEAR(hit->y, 64.0f, 0.5f);
  // Turned edge-on to the camera, the picture cannot be met.
  pic->transform().set_euler_angles({0, 90, 0});
  EXPECT_FALSE(mask->screen_to_picture(Vec2(centre)).has_value());
  // The same miss through the touch path: a press that meets no picture must not start a stroke.
  h.touch_down(0, Vec2(centre));
  h.run_frames(3);
  EXPECT_FALSE(mask->stroke_running());
}

TEST_F(MaskFixture, StampsOffThePictureAreNoChange) {
  build();
  h.run_frames(1);
  const size_t before = reports.size();
  // Both centres lie further outside the 0 to 128 range than the brush reaches: 40 pixels to the
  // left and 72 above.
  mask->ScratchHole({-40, 64});
  mask->ScratchHole({64, 200});
  h.run_frames(1);
  EXPECT_EQ(reports.size(), before);
  EXPECT_FALSE(mask->changed());
}

TEST_F(MaskFixture, AttachingTwiceCallsOnceAndHandlersMayDetachWhileCalled) {
  build();
  int calls = 0;
  Object* owner = h.engine().create("owner");
  progress->AttachOnProgress(*owner, [&](float) { ++calls; });
  progress->AttachOnProgress(*owner, [&](float) { ++calls; });
  // One listener is the fixture's own, attached under pic, and the other is this owner's.
  // Listeners are kept by owner, so a second attach adds no entry.
  EXPECT_EQ(progress->listener_count(), 2u);
  mask->FillInstantly();
  h.run_frames(1);
  EXPECT_EQ(calls, 1);
  // This handler takes the place of the owner's earlier one. The clear calls it, making 2, and it
  // detaches itself during that call, so the second fill leaves the count at 2. Had the old
  // handler stayed, the count would be higher.
  progress->AttachOnProgress(*owner, [&](float) {
    ++calls;
    progress->DetachOnProgress(*owner);
  });
  mask->ClearInstantly();
  h.run_frames(1);
  mask->FillInstantly();
  h.run_frames(1);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(progress->IsAttached(*owner));
  EXPECT_EQ(progress->GetProgress(), 1.0f);
}

TEST(EraseMaskFaults, APictureWithoutRendererOrRectLogsAndDoesNotStart) {
  Harness h;
  EraseMask* mask = nullptr;
  h.load("bare", [&](Engine& e) { mask = e.create("bare")->add_component<EraseMask>(); });
  h.run_frames(2);
  EXPECT_FALSE(mask->ready());
  // Two frames have run but the message is logged once, so it is not repeated each frame.
  EXPECT_EQ(h.log().count("Can't find Renderer or RectTransform Component!"), 1u);
  mask->FillInstantly();  // harmless
  EXPECT_FALSE(mask->changed());
}

TEST(EraseMaskSetup, ShowsThePictureOfItsKindAndConfiguresTheMask) {
  Harness h;
  kit::EraseMaskSetup* setup = nullptr;
  Object *mesh_card = nullptr, *sprite_card = nullptr;
  h.load("setup", [&](Engine& e) {
    Object* c = e.create("Main Camera");
    c->set_tag("MainCamera");
    c->add_component<Camera>();
    Object* host = e.create("host");
    mesh_card = e.create("mesh card");
    sprite_card = e.create("sprite card");
    // The renderer has no sprite of its own; the 64-texel mask checked below shows that the set-up
    // supplied ScratchSurfaceSprite.
    sprite_card->add_component<SpriteRenderer>();
    auto* mask = host->add_component<EraseMask>();
    setup = host->add_component<kit::EraseMaskSetup>();
    setup->Card = mask;
    setup->MeshCard = mesh_card;
    setup->SpriteCard = sprite_card;
    setup->ScratchSurfaceSprite = MaskFixture::picture(64);
    setup->Mode = ScratchMode::Restore;
    setup->EraseTextureScale = {2, 3};
    setup->Progress = host->add_component<EraseProgress>();
  });
  h.run_frames(1);
  ASSERT_TRUE(setup->configured());
  auto* mask = setup->Card.get();
  EXPECT_FALSE(mesh_card->active_self());
  EXPECT_TRUE(sprite_card->active_self());
  EXPECT_EQ(mask->Surface.get(), &sprite_card->transform());
  EXPECT_EQ(mask->Mode(), ScratchMode::Restore);
  EXPECT_EQ(mask->BrushScale, glm::vec2(2, 3));
  EXPECT_EQ(mask->eProgress.get(), setup->Progress.get());
  EXPECT_TRUE(mask->ready());
  EXPECT_EQ(mask->mask_width(), 64);
  // The mesh kind names an object without a mesh renderer: an error, no set-up.
  kit::EraseMaskSetup* wrong = mesh_card->add_component<kit::EraseMaskSetup>();
  wrong->Card = mask;
  wrong->MeshCard = mesh_card;
  wrong->RenderType = kit::PictureKind::Mesh;
  // Called directly, so the result can be read at once; the log must also name the object at
  // fault.
  EXPECT_FALSE(wrong->Configure());
  EXPECT_TRUE(h.log().contains("mesh card"));
}

}  // namespace
