#include "shell/gravity_reset.h"

#include "engine/physics2d/physics2d.h"
#include "engine/physics3d/physics3d.h"

namespace shell {

void ResetGravity(engine::Engine& e) {
  // A world that was never made still has the standard gravity when it is.
  if (auto* world = e.find_service<engine::Physics3D>()) world->set_gravity(engine::Vec3(0.0f, -9.81f, 0.0f));
  if (auto* world = e.find_service<engine::Physics2D>()) world->set_gravity(engine::Vec2(0.0f, -9.81f));
}

}  // namespace shell
