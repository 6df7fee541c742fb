#pragma once
// A mesh with blend shapes. Weights run 0..100 per shape (larger weights
// extrapolate, negative ones push the other way); the blended vertices are
// computed on the CPU when a weight or the mesh changes.
#include <memory>
#include <vector>

#include "engine/render/mesh_data.h"
#include "engine/render/renderer.h"

namespace engine {

class SkinnedMeshRenderer final : public Cloneable<SkinnedMeshRenderer, Renderer> {
 public:
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(const SkinnedMeshRenderer& o);
  explicit SkinnedMeshRenderer(std::shared_ptr<MeshData> mesh, MaterialPtr m = nullptr);

  // Shared between copies of a template; call mark_changed() after editing it.
  std::shared_ptr<MeshData> shared_mesh;

  [[nodiscard]] int blend_shape_count() const;
  // 0 for a shape that does not exist.
  [[nodiscard]] float blend_shape_weight(int index) const;
  // Logs and ignores an index the mesh does not have.
  void set_blend_shape_weight(int index, float weight);

  // The vertices as drawn: base positions plus each shape's deltas times weight / 100.
  [[nodiscard]] const std::vector<Vec3>& blended_positions() const;
  [[nodiscard]] const std::vector<Vec3>& blended_normals() const;
  // The blended mesh itself (what the renderer draws).
  [[nodiscard]] std::shared_ptr<const MeshData> baked_mesh() const;

  [[nodiscard]] Bounds bounds() const override;

 protected:
  [[nodiscard]] bool opaque() const override;
  void draw(FrameBuilder& out) const override;

 private:
  void refresh() const;
  std::vector<float> weights_;
  mutable std::shared_ptr<MeshData> blended_;
  mutable bool dirty_ = true;
  mutable const MeshData* source_ = nullptr;
  mutable uint64_t source_version_ = 0;
  mutable size_t source_count_ = 0;
  mutable Bounds local_bounds_;
};

}  // namespace engine
