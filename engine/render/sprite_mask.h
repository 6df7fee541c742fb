#pragma once
// A sprite that draws no colour but marks where renderers with a mask
// interaction may (visible inside) or may not (visible outside) appear.
// Every mask seen by a camera applies to every such renderer of that camera.
#include "engine/core/component.h"
#include "engine/render/mesh_utils.h"
#include "engine/render/texture.h"

namespace engine {

class SpriteMask final : public Cloneable<SpriteMask, Component> {
 public:
  SpriteMask() = default;
  SpriteMask(const SpriteMask& o) : Cloneable(o), sprite(o.sprite), alpha_cutoff(o.alpha_cutoff), enabled(o.enabled) {}
  explicit SpriteMask(SpritePtr s) : sprite(std::move(s)) {}

  SpritePtr sprite;
  float alpha_cutoff = 0.2f;  // texels at least this opaque are inside the mask
  bool enabled = true;

  [[nodiscard]] Rect local_rect() const;
  [[nodiscard]] Bounds bounds() const;

 protected:
  void on_attached() override;
  void on_detached() override;
  void on_object_active_changed(bool active) override;

 private:
  friend class Graphics;
  int registry_index_ = -1;
};

// Renderers below this object (itself included) draw only inside its
// rectangle, given in the object's local XY plane and clipped on screen.
class RectMask final : public Cloneable<RectMask, Component> {
 public:
  RectMask() = default;
  RectMask(const RectMask& o) : Cloneable(o), rect(o.rect), enabled(o.enabled) {}
  explicit RectMask(Rect r) : rect(r) {}

  Rect rect{-0.5f, -0.5f, 1, 1};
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
