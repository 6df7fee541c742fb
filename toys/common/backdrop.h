#pragma once
// A flat toy's background: a painted picture behind everything that always
// covers what its orthographic camera sees, on any phone shape.
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"

namespace engine {
class SpriteRenderer;
}

namespace toys::scene {

// Scales its sprite to cover the camera's view centred on `centre` (whole
// picture kept when `keep_aspect`, else stretched to the view), again
// whenever the screen's shape changes.
class BackdropFit : public engine::Behaviour {
 public:
  engine::Handle<engine::Camera> camera;
  engine::Vec2 centre{0.0f};
  bool keep_aspect = true;
  float margin = 1.02f;  // a little past the edges, so no seam shows

  // Places and scales the backdrop for the current screen.
  void fit();

 protected:
  void start() override { fit(); }
  void late_update() override;

 private:
  float fitted_aspect_ = -1;
};

// "Backdrop", at depth `z` (behind the scene) with sorting order `order`.
engine::SpriteRenderer* screen_backdrop(engine::Engine& e, engine::Camera& camera, engine::SpritePtr picture,
                                        float z, int order, bool keep_aspect = true);

}  // namespace toys::scene
