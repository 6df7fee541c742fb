#pragma once
// Meshes built at run time: a MeshFilter holds the geometry, a MeshRenderer
// draws it with its first material.
#include <memory>

#include "engine/core/handle.h"
#include "engine/render/mesh_data.h"
#include "engine/render/renderer.h"

namespace engine {

class MeshFilter final : public Cloneable<MeshFilter, Component> {
 public:
  MeshFilter() = default;
  explicit MeshFilter(std::shared_ptr<MeshData> m) : mesh(std::move(m)) {}
  // Shared between copies of a template, as a shared mesh is. Edit it in
  // place and call mark_changed(), or assign a new one.
  std::shared_ptr<MeshData> mesh;
};

class MeshRenderer final : public Cloneable<MeshRenderer, Renderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& o) : Cloneable(o) {}
  explicit MeshRenderer(MaterialPtr m) { materials.push_back(std::move(m)); }

  [[nodiscard]] Bounds bounds() const override;

 protected:
  [[nodiscard]] bool opaque() const override;
  void draw(FrameBuilder& out) const override;

 private:
  [[nodiscard]] const std::shared_ptr<MeshData>* mesh() const;
  mutable Handle<MeshFilter> filter_;
  // Local bounds, recomputed when the mesh changes.
  mutable Bounds local_bounds_;
  mutable const MeshData* bounds_of_ = nullptr;
  mutable uint64_t bounds_version_ = 0;
  mutable size_t bounds_count_ = 0;
};

// The material used when a renderer has none: white, lit.
[[nodiscard]] const Material& default_material();

}  // namespace engine
