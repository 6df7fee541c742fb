#pragma once
// The 3D toys' lighting: one warm key light from the upper left, a cool fill
// from the other side, and the scene's ambient light.
#include "engine/core/engine.h"
#include "engine/core/geometry.h"

namespace toys::scene {

struct LightRig {
  engine::Color ambient{0.33f, 0.32f, 0.36f, 1};
  engine::Vec3 key_towards{0.75f, -1.2f, 0.6f};  // the direction the key light shines in
  engine::Color key_color{1.0f, 0.94f, 0.84f, 1};
  float key_intensity = 0.95f;
  engine::Vec3 fill_towards{-0.9f, -0.45f, 0.6f};
  engine::Color fill_color{0.74f, 0.82f, 1.0f, 1};
  float fill_intensity = 0.35f;
};

// Sets the ambient light and creates "Key Light" and "Fill Light".
void build_light_rig(engine::Engine& e, const LightRig& rig = {});

}  // namespace toys::scene
