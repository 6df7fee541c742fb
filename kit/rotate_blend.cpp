/*
 * Moves a blend weight towards one of two ends each frame and writes it to shape 0 of the mesh;
 * the exposed calls only flip the direction.
 */
#include "kit/rotate_blend.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace kit {

void Rotate_Blend::awake() {
  expose("SizeIncrease", [this] { SizeIncrease(); });
  expose("SizeDecrease", [this] { SizeDecrease(); });
}

void Rotate_Blend::start() {
  s_rend = get_component<engine::SkinnedMeshRenderer>();
  if (!s_rend) engine::Log::warning("kit", "blend driver without a skinned mesh on \"" + object().name() + "\"");
}

// A full rise takes 37.8 / 650, about 0.06 s, and a full fall about 0.11 s. The value advances
// even without a mesh.
void Rotate_Blend::update() {
  const float dt = engine().time().delta_time();
  // Held at the ends rather than overshooting them for a frame.
  if (isBlend)
    blendValue = std::min(blendValue + kGrowRate * dt, kMaxWeight);
  else
    blendValue = std::max(blendValue - kShrinkRate * dt, 0.0f);
  if (s_rend) s_rend->set_blend_shape_weight(0, blendValue);
}

}  // namespace kit
