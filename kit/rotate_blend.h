#pragma once
// Drives blend shape 0 of a skinned mesh: it swells quickly while isBlend is
// set and sinks back more slowly once it is cleared.
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class SkinnedMeshRenderer;
}

namespace kit {

class Rotate_Blend : public engine::Cloneable<Rotate_Blend> {
 public:
  static constexpr float kMaxWeight = 37.8f;
  static constexpr float kGrowRate = 650;    // weight per second
  static constexpr float kShrinkRate = 350;  // weight per second

  engine::Handle<engine::SkinnedMeshRenderer> s_rend;  // taken from this object on start
  bool isBlend = false;
  float blendValue = 0;

  void SizeIncrease() { isBlend = true; }
  void SizeDecrease() { isBlend = false; }

 protected:
  void awake() override;
  void start() override;
  void update() override;
};

}  // namespace kit
