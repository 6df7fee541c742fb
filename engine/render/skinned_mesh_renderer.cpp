/*
 * Keeps a CPU copy of a shared mesh with its blend shapes applied, and serves drawing, bounds and
 * the vertex accessors from it. Those calls run refresh() first, which rebuilds only when a weight
 * was changed or the source mesh looks different from last time. Setting a weight just marks the
 * copy dirty, so several changes in a row cost one rebuild. The cached state is mutable because
 * const readers fill it.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

// The copy shares the source mesh but not the blended one, which stays null here, so weights set
// on one renderer do not reshape the other.
SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& o)
    : Cloneable(o), shared_mesh(o.shared_mesh), weights_(o.weights_) {}

SkinnedMeshRenderer::SkinnedMeshRenderer(std::shared_ptr<MeshData> mesh, MaterialPtr m) : shared_mesh(std::move(mesh)) {
  if (m) materials.push_back(std::move(m));
}

int SkinnedMeshRenderer::blend_shape_count() const { return shared_mesh ? int(shared_mesh->blend_shapes.size()) : 0; }

float SkinnedMeshRenderer::blend_shape_weight(int index) const {
  return index >= 0 && size_t(index) < weights_.size() ? weights_[size_t(index)] : 0.0f;
}

void SkinnedMeshRenderer::set_blend_shape_weight(int index, float weight) {
  if (index < 0 || index >= blend_shape_count()) {
    Log::warning("render", "blend shape " + std::to_string(index) + " does not exist on " +
                               (attached() ? object().name() : std::string("a detached renderer")));
    return;
  }
  // The list grows only as far as the highest index set; shapes beyond its end read as 0 and are
  // skipped in refresh().
  if (weights_.size() <= size_t(index)) weights_.resize(size_t(index) + 1, 0.0f);
  if (weights_[size_t(index)] == weight) return;
  weights_[size_t(index)] = weight;
  dirty_ = true;
}

void SkinnedMeshRenderer::refresh() const {
  if (!shared_mesh) return;
  const MeshData& src = *shared_mesh;
  // Comparing the vertex count too catches added or removed vertices even when the version stood
  // still; edits that keep the count are noticed only through the version.
  const bool source_changed = source_ != &src || source_version_ != src.version || source_count_ != src.positions.size();
  if (!dirty_ && !source_changed && blended_) return;
  if (!blended_ || source_changed) {
    // A fresh copy keeps what blending never changes (triangles, colours, uvs).
    auto b = std::make_shared<MeshData>();
    b->colors = src.colors;
    b->uvs = src.uvs;
    b->triangles = src.triangles;
    b->version = blended_ ? blended_->version + 1 : 0;
    blended_ = std::move(b);
    source_ = &src;
    source_version_ = src.version;
    source_count_ = src.positions.size();
  }
  MeshData& out = *blended_;
  const size_t n = src.positions.size();
  out.positions = src.positions;
  const bool has_normals = src.normals.size() == n;
  // Assigned in place, so a refresh reuses the blended mesh's room.
  if (has_normals)
    out.normals = src.normals;
  else
    out.normals.clear();
  bool normals_stale = !has_normals;
  for (size_t s = 0; s < src.blend_shapes.size() && s < weights_.size(); ++s) {
    // A weight of 50 adds half of each delta, 150 one and a half times.
    const float w = weights_[s] / 100.0f;
    if (w == 0) continue;
    const BlendShape& shape = src.blend_shapes[s];
    const size_t m = std::min(n, shape.delta_positions.size());
    for (size_t i = 0; i < m; ++i) out.positions[i] += shape.delta_positions[i] * w;
    // Normals are blended only if there is a delta for every vertex; one active shape without them
    // has the normals recalculated from the moved positions below.
    if (has_normals && shape.delta_normals.size() >= n) {
      for (size_t i = 0; i < n; ++i) out.normals[i] += shape.delta_normals[i] * w;
    } else {
      normals_stale = true;
    }
  }
  if (normals_stale) {
    recalculate_normals(out);
  } else {
    for (Vec3& v : out.normals) {
      const float len = glm::length(v);
      if (len > 1e-12f) v /= len;
    }
  }
  out.mark_changed();
  local_bounds_ = compute_bounds(out);
  dirty_ = false;
}

// The reference points into the blended mesh: a weight change rewrites that vector in place, while
// a changed source replaces the mesh, so don't hold on to it.
const std::vector<Vec3>& SkinnedMeshRenderer::blended_positions() const {
  static const std::vector<Vec3> none;
  refresh();
  return blended_ ? blended_->positions : none;
}

const std::vector<Vec3>& SkinnedMeshRenderer::blended_normals() const {
  static const std::vector<Vec3> none;
  refresh();
  return blended_ ? blended_->normals : none;
}

std::shared_ptr<const MeshData> SkinnedMeshRenderer::baked_mesh() const {
  refresh();
  return blended_;
}

Bounds SkinnedMeshRenderer::bounds() const {
  refresh();
  if (!blended_) return {transform().position(), Vec3(0.0f)};
  return local_bounds_.transformed(transform().local_to_world());
}

bool SkinnedMeshRenderer::opaque() const {
  const MaterialPtr m = shared_material();
  return !m || !m->transparent;
}

void SkinnedMeshRenderer::draw(FrameBuilder& out) const {
  refresh();
  if (!blended_ || blended_->triangles.empty()) return;
  const MaterialPtr mat = shared_material();
  const Material& use = mat ? *mat : default_material();
  out.mesh(blended_, transform().local_to_world(), use, use.texture);
}

}  // namespace engine
