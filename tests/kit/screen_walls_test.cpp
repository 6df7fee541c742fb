// Screen walls on a portrait screen.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/render/camera.h"
#include "kit/screen_borders_box.h"

using namespace engine;

TEST(ScreenBordersBox, FourWallsJustOutsideAPortraitScreen) {
  Engine e;
  Object* c = e.create("Main Camera");
  c->set_tag("MainCamera");
  c->transform().set_position(Vec3(1, 2, -10));
  c->add_component<Camera>()->orthographic_size = 5;  // 1080x1920: 10 units tall, 5.625 wide

  Object* box = e.create("walls");
  auto* walls = box->add_component<kit::ScreenBordersBox>();
  walls->zPosition = 0.5f;
  // The walls are examined only after a step, and zPosition is set before it, so they stand at
  // that depth.
  e.step(1 / 60.0f);

  // Here hw is 5 * 1080 / 1920 = 2.8125. Both numbers are half extents, as is screenSize, which is
  // why the wall lengths below are doubled. A wall's centre lies d / 2 beyond the edge, so its
  // inner face touches the screen: the right one is centred at x = 1 + 2.8125 + d / 2.
  const float hw = 5.0f * 1080 / 1920, hh = 5, d = walls->colDepth;
  EXPECT_NEAR(walls->screenSize.x, hw, 1e-4f);
  EXPECT_NEAR(walls->screenSize.y, hh, 1e-4f);
  struct Case {
    const char* name;
    Handle<Transform> wall;
    Vec3 scale, position;
  } cases[] = {
      {"TopCollider", walls->topCollider, {2 * hw, d, d}, {1, 2 + hh + d / 2, 0.5f}},
      {"BottomCollider", walls->bottomCollider, {2 * hw, d, d}, {1, 2 - hh - d / 2, 0.5f}},
      {"RightCollider", walls->rightCollider, {d, 2 * hh, d}, {1 + hw + d / 2, 2, 0.5f}},
      {"LeftCollider", walls->leftCollider, {d, 2 * hh, d}, {1 - hw - d / 2, 2, 0.5f}},
  };
  for (const Case& k : cases) {
    ASSERT_TRUE(k.wall) << k.name;
    EXPECT_EQ(k.wall->object().name(), k.name);
    EXPECT_EQ(k.wall->parent(), &box->transform()) << k.name;
    EXPECT_NE(k.wall->object().get_component<BoxCollider2D>(), nullptr) << k.name;
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(k.wall->local_scale()[i], k.scale[i], 1e-4f) << k.name << " scale " << i;
      EXPECT_NEAR(k.wall->position()[i], k.position[i], 1e-4f) << k.name << " position " << i;
    }
  }
}

TEST(ScreenBordersBox, WithoutACameraMakesNoWalls) {
  Engine e;
  LogCapture log;
  Object* box = e.create("walls");
  auto* walls = box->add_component<kit::ScreenBordersBox>();
  e.step(1 / 60.0f);
  // Without a camera there is no screen size to build from: the handles stay empty, no child
  // objects are made and the log mentions the camera.
  EXPECT_FALSE(walls->topCollider);
  EXPECT_TRUE(box->transform().children().empty());
  EXPECT_TRUE(log.contains("camera"));
}
