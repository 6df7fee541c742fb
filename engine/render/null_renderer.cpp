/*
 * Takes the place of a drawing backend: each render starts the count afresh from the commands in
 * its passes, and both reads clear the image and fail, warning once.
 */
#include "engine/render/render_backend.h"

#include "engine/core/log.h"

namespace engine {

void NullRenderer::render(const FrameData& frame) {
  stats_ = {};
  for (size_t i = 0; i < frame.pass_count(); ++i) stats_.draw_calls += int(frame.pass(i).commands.size());
}

bool NullRenderer::read_frame(Image& out) {
  if (!warned_) Log::warning("render", "the null renderer has no pixels to read");
  warned_ = true;
  out = Image();
  return false;
}

bool NullRenderer::read_target(const RenderTexture&, Image& out) { return read_frame(out); }

}  // namespace engine
