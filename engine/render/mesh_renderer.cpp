/*
 * Draws the mesh of the MeshFilter on the same object and gives its world-space box. Both go
 * through mesh(), which looks the filter up on first need and keeps the handle; without a filter
 * or mesh nothing is drawn and the box shrinks to a point.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/object.h"

namespace engine {

const Material& default_material() {
  static const Material m;
  return m;
}

const std::shared_ptr<MeshData>* MeshRenderer::mesh() const {
  if (!filter_) filter_ = object().get_component<MeshFilter>();
  MeshFilter* f = filter_.get();
  return f && f->mesh ? &f->mesh : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const auto* m = mesh();
  if (!m) return {transform().position(), Vec3(0.0f)};
  const MeshData& d = **m;
  // Positions edited in place are noticed only through a new version or vertex count.
  if (bounds_of_ != &d || bounds_version_ != d.version || bounds_count_ != d.positions.size()) {
    local_bounds_ = compute_bounds(d);
    bounds_of_ = &d;
    bounds_version_ = d.version;
    bounds_count_ = d.positions.size();
  }
  return local_bounds_.transformed(transform().local_to_world());
}

bool MeshRenderer::opaque() const {
  const MaterialPtr m = shared_material();
  return !m || !m->transparent;
}

void MeshRenderer::draw(FrameBuilder& out) const {
  const auto* m = mesh();
  if (!m || (*m)->triangles.empty()) return;
  const MaterialPtr mat = shared_material();
  const Material& use = mat ? *mat : default_material();
  out.mesh(*m, transform().local_to_world(), use, use.texture);
}

}  // namespace engine
