/*
 * Appends sprite geometry and mesh draws to one pass, stamping each command with the current
 * stencil and clip state. Sprites go through reserve(), which extends the last command or opens a
 * new one. A mesh gets a command of its own, which also ends the sprite run before it.
 */
#include "engine/render/frame_builder.h"

namespace engine {

FrameBuilder::Span FrameBuilder::reserve(const TexturePtr& texture, BlendMode blend, bool coverage, uint32_t vertex_count,
                                         uint32_t index_count) {
  DrawCommand* last = pass_.commands.empty() ? nullptr : &pass_.commands.back();
  // Merging with an older command would change the drawing order, so just the last one is
  // considered. The final test demands that its run ends where the stream ends, as one command
  // cannot describe a gap.
  const bool same = last && last->kind == DrawCommand::Kind::sprites && last->texture.get() == texture.get() &&
                    last->blend == blend && last->coverage == coverage && last->stencil == stencil_ &&
                    last->stencil_ref == stencil_ref_ && last->clip == clip_ && last->alpha_cutoff == cutoff_ &&
                    last->first_index + last->index_count == frame_.indices.size();
  if (!same) {
    DrawCommand& c = pass_.commands.emplace_back();
    c.kind = DrawCommand::Kind::sprites;
    c.texture = texture;
    c.blend = blend;
    c.coverage = coverage;
    c.stencil = stencil_;
    c.stencil_ref = stencil_ref_;
    c.clip = clip_;
    c.alpha_cutoff = cutoff_;
    c.first_index = uint32_t(frame_.indices.size());
    last = &c;
  }
  last->index_count += index_count;
  const uint32_t base = uint32_t(frame_.vertices.size());
  frame_.vertices.resize(frame_.vertices.size() + vertex_count);
  const size_t first = frame_.indices.size();
  // New indices start as 0 and would point at the frame's first vertex, so the caller must fill
  // every slot it reserved.
  frame_.indices.resize(first + index_count);
  return {frame_.vertices.data() + base, frame_.indices.data() + first, base};
}

void FrameBuilder::quad(const TexturePtr& texture, BlendMode blend, const Vec3* corners, const Vec2* uvs, uint32_t color,
                        bool coverage) {
  Span s = reserve(texture, blend, coverage, 4, 6);
  for (int i = 0; i < 4; ++i) s.vertices[i] = {corners[i], uvs[i], color};
  const uint32_t b = s.base;
  // Indices count from the start of the frame's stream: with 8 vertices already there the quad
  // becomes 8, 9, 10 and 8, 10, 11.
  const uint32_t idx[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
  for (int i = 0; i < 6; ++i) s.indices[i] = idx[i];
}

void FrameBuilder::mesh(const std::shared_ptr<const MeshData>& mesh, const Mat4& model, const Material& m,
                        const TexturePtr& texture) {
  DrawCommand& c = pass_.commands.emplace_back();
  c.kind = DrawCommand::Kind::mesh;
  c.mesh = mesh;
  c.model = model;
  c.texture = texture;
  c.blend = m.blend;
  c.stencil = stencil_;
  c.stencil_ref = stencil_ref_;
  c.clip = clip_;
  MeshSurface& s = c.surface;
  s.color = m.color;
  s.emission = m.emission;
  s.uv_transform = Vec4(m.texture_scale, m.texture_offset);
  s.specular = m.specular;
  s.shininess = m.shininess;
  s.lit = m.lit;
  s.transparent = m.transparent;
  s.double_sided = m.double_sided;
}

}  // namespace engine
