#pragma once
// A light for lit materials. Without any light in the scene, lit surfaces use
// the default rig: a warm key from the upper left, a cool fill, 30 % ambient.
#include "engine/core/component.h"
#include "engine/core/geometry.h"

namespace engine {

enum class LightType : uint8_t { directional, point };

class Light final : public Cloneable<Light, Component> {
 public:
  Light() = default;
  Light(const Light& o) : Cloneable(o), type(o.type), color(o.color), intensity(o.intensity), range(o.range), enabled(o.enabled) {}
  explicit Light(LightType t) : type(t) {}

  LightType type = LightType::directional;  // directional lights shine along their object's forward (+z)
  Color color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;  // point lights fade out to nothing at this distance
  bool enabled = true;

 protected:
  void on_attached() override;
  void on_detached() override;
  void on_object_active_changed(bool active) override;

 private:
  friend class Graphics;
  int registry_index_ = -1;
};

}  // namespace engine
