/*
 * Builds four box colliders as children of this object and fits them around the main camera's
 * view. The view is measured once in start, on the plane at zPosition, and nothing here follows a
 * later change of camera or screen size. Without a main camera no walls are made.
 */
#include "kit/screen_borders_box.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics2d/colliders2d.h"
#include "engine/render/camera.h"

namespace kit {

engine::Transform* ScreenBordersBox::make_wall(const char* name) {
  engine::Object* wall = engine().create(name, &transform());
  wall->add_component<engine::BoxCollider2D>();
  return &wall->transform();
}

void ScreenBordersBox::start() {
  engine::Camera* cam = engine::Camera::main(engine());
  if (!cam) {
    engine::Log::warning("kit", "screen walls need a main camera");
    return;
  }
  engine::Transform* top = make_wall("TopCollider");
  engine::Transform* bottom = make_wall("BottomCollider");
  engine::Transform* right = make_wall("RightCollider");
  engine::Transform* left = make_wall("LeftCollider");
  topCollider = top;
  bottomCollider = bottom;
  rightCollider = right;
  leftCollider = left;

  // The depth below is taken along world z, so the camera is expected to look towards +z: from z =
  // -10 to walls at 0 it is 10.
  cameraPos = cam->transform().position();
  // Measured on the walls' plane (for a perspective camera the view widens with distance).
  const float depth = std::max(zPosition - cameraPos.z, cam->near_clip);
  const engine::Rect px = cam->pixel_rect();
  const engine::Vec3 origin = cam->screen_to_world(engine::Vec3(0, 0, depth));
  screenSize.x = 0.5f * glm::distance(origin, cam->screen_to_world(engine::Vec3(px.width, 0, depth)));
  screenSize.y = 0.5f * glm::distance(origin, cam->screen_to_world(engine::Vec3(0, px.height, depth)));

  // Scale is set locally but position in world space, so the sizes hold only while this object and
  // its parents are unscaled. For a view 16 wide and a colDepth of 4, the right wall's centre lies
  // 8 + 2 = 10 from the camera, which puts its inner face on the screen edge.
  const engine::Vec3 side_scale(colDepth, 2 * screenSize.y, colDepth);
  right->set_local_scale(side_scale);
  right->set_position(engine::Vec3(cameraPos.x + screenSize.x + side_scale.x * 0.5f, cameraPos.y, zPosition));
  left->set_local_scale(side_scale);
  left->set_position(engine::Vec3(cameraPos.x - screenSize.x - side_scale.x * 0.5f, cameraPos.y, zPosition));

  const engine::Vec3 cap_scale(2 * screenSize.x, colDepth, colDepth);
  top->set_local_scale(cap_scale);
  top->set_position(engine::Vec3(cameraPos.x, cameraPos.y + screenSize.y + cap_scale.y * 0.5f, zPosition));
  bottom->set_local_scale(cap_scale);
  bottom->set_position(engine::Vec3(cameraPos.x, cameraPos.y - screenSize.y - cap_scale.y * 0.5f, zPosition));
}

}  // namespace kit
