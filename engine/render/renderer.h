#pragma once
// The base of everything a camera draws. A renderer on an active object is
// known to the Graphics service; each frame every camera asks the visible ones
// for their geometry, opaque meshes first, then the rest back to front by
// sorting layer, order in layer and distance.
#include <vector>

#include "engine/core/component.h"
#include "engine/render/frame_builder.h"
#include "engine/render/material.h"
#include "engine/render/mesh_utils.h"

namespace engine {

class Graphics;

// How a renderer reacts to sprite masks.
enum class MaskInteraction : uint8_t { none, visible_inside_mask, visible_outside_mask };

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& o);
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer() override = default;

  bool enabled = true;   // a disabled renderer is not drawn (particles still simulate)
  int sorting_layer = 0;  // lower layers draw first
  int sorting_order = 0;  // within a layer, lower orders draw first
  MaskInteraction mask_interaction = MaskInteraction::none;

  // Materials are shared between renderers until material() makes this one its own copy.
  std::vector<MaterialPtr> materials;
  [[nodiscard]] MaterialPtr shared_material() const { return materials.empty() ? nullptr : materials.front(); }
  void set_shared_material(MaterialPtr m);
  // This renderer's own copy of its first material (made on first use).
  Material& material();

  // World-space box around what it draws.
  [[nodiscard]] virtual Bounds bounds() const = 0;
  // Drawn by some camera in the last frame.
  [[nodiscard]] bool is_visible() const;

 protected:
  friend class Graphics;
  // Opaque renderers draw first, front to back, writing depth.
  [[nodiscard]] virtual bool opaque() const { return false; }
  virtual void draw(FrameBuilder& out) const = 0;
  // Renderers that change by themselves (particles, trails) advance once per frame.
  [[nodiscard]] virtual bool wants_simulation() const { return false; }
  virtual void step_simulation(float /*dt*/, float /*unscaled_dt*/) {}

  void on_attached() override;
  void on_detached() override;
  void on_object_active_changed(bool active) override;

 private:
  void sync_registration();
  int registry_index_ = -1;
  int simulation_index_ = -1;
  uint64_t serial_ = 0;
  mutable long long drawn_frame_ = -1;
  bool material_instanced_ = false;
};

}  // namespace engine
