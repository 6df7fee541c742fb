#pragma once
// Walls the screen in: four 2D box colliders just outside the main camera's
// view, made when the component starts.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace engine {
class Transform;
}

namespace kit {

class ScreenBordersBox : public engine::Cloneable<ScreenBordersBox> {
 public:
  float colDepth = 4;   // wall thickness, world units
  float zPosition = 0;  // editor-set
  engine::Handle<engine::Transform> topCollider, bottomCollider, leftCollider, rightCollider;
  engine::Vec2 screenSize{0.0f};  // half width, half height in world units
  engine::Vec3 cameraPos{0.0f};

 protected:
  void start() override;

 private:
  engine::Transform* make_wall(const char* name);
};

}  // namespace kit
