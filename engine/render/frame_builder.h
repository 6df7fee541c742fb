#pragma once
// The interface renderers write their geometry through while a frame is built.
// Sprite-like geometry goes into one vertex stream; consecutive pieces with the
// same texture and state share one draw command.
#include "engine/render/frame.h"
#include "engine/render/view.h"

namespace engine {

class FrameBuilder {
 public:
  FrameBuilder(FrameData& frame, FramePass& pass, const ViewInfo* view) : frame_(frame), pass_(pass), view_(view) {}

  [[nodiscard]] const ViewInfo& view() const { return *view_; }
  [[nodiscard]] FramePass& pass() { return pass_; }

  // State for what follows (mask interaction, clipping); set by the Graphics service.
  void set_state(StencilOp op, uint8_t ref, int clip, float alpha_cutoff = 0) {
    stencil_ = op;
    stencil_ref_ = ref;
    clip_ = clip;
    cutoff_ = alpha_cutoff;
  }

  struct Span {
    SpriteVertex* vertices;
    uint32_t* indices;
    uint32_t base;  // index of vertices[0] in the frame's stream
  };
  // Room for vertex_count vertices and index_count indices in the current batch.
  // Pointers stay valid until the next call.
  Span reserve(const TexturePtr& texture, BlendMode blend, bool coverage, uint32_t vertex_count, uint32_t index_count);

  // A quad from four corners (bottom-left, bottom-right, top-right, top-left).
  void quad(const TexturePtr& texture, BlendMode blend, const Vec3* corners, const Vec2* uvs, uint32_t color, bool coverage = false);

  // A mesh draw with a transform and a surface.
  void mesh(const std::shared_ptr<const MeshData>& mesh, const Mat4& model, const Material& m, const TexturePtr& texture);

 private:
  FrameData& frame_;
  FramePass& pass_;
  const ViewInfo* view_;
  StencilOp stencil_ = StencilOp::none;
  uint8_t stencil_ref_ = 0;
  int clip_ = -1;
  float cutoff_ = 0;
};

}  // namespace engine
