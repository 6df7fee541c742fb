// The renderer's and the UI's properties, driven by clips through the standard bindings.
#include "engine/anim/standard_bindings.h"

#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/anim/anim_fixture.h"

namespace engine {
namespace {

// Runs one clip that drives three components on two objects. The empty path names the animated
// object itself and "panel" names its child.
TEST_F(AnimTest, SpriteColourImageFillAndGroupAlphaAreAnimatable) {
  register_standard_anim_bindings();
  auto* sprite = obj->add_component<SpriteRenderer>();
  Object* panel = e.create("panel", &obj->transform());
  auto* image = panel->add_component<UiImage>();
  auto* group = panel->add_component<CanvasGroup>();
  auto clip = std::make_shared<AnimClip>("show");
  clip->color("", "SpriteRenderer.color", {{0, Color(1, 1, 1, 0)}, {1, Color(1, 0, 0, 1)}});
  clip->curve("panel", "Image.fill_amount").key(0, 0).key(1, 2);  // past 1: clamped by the image
  clip->curve("panel", "CanvasGroup.alpha").key(0, 1).key(1, 0);
  auto ctl = std::make_shared<AnimatorController>();
  ctl->add_state("Show", clip);
  animate(ctl);
  frames(4);
  // These values put the clip at 0.4 s after four frames: alpha rises to 0.4, green falls to 0.6,
  // and the fill curve, going from 0 to 2, has reached 0.8.
  EXPECT_NEAR(sprite->color.a, 0.4f, 1e-5f);
  EXPECT_NEAR(sprite->color.g, 0.6f, 1e-5f);
  EXPECT_NEAR(image->fill_amount(), 0.8f, 1e-5f);
  EXPECT_NEAR(group->alpha, 0.6f, 1e-5f);
  // Four more frames take the fill curve to about 1.6, and the image reads back 1.
  frames(4);
  EXPECT_FLOAT_EQ(image->fill_amount(), 1.0f);
  EXPECT_FALSE(log.contains("unknown animated property"));
}

}  // namespace
}  // namespace engine
