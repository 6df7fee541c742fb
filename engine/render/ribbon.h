#pragma once
// Camera-facing strips through a list of points: what lines and trails draw.
#include <vector>

#include "engine/render/frame_builder.h"

namespace engine {

struct RibbonPoint {
  Vec3 position;
  float width;
  uint32_t color;
  float u;  // texture coordinate along the strip
};

// Appends the strip (mitred joins; closed when loop is set) to the current batch.
void emit_ribbon(FrameBuilder& out, const std::vector<RibbonPoint>& points, bool loop, const TexturePtr& texture,
                 BlendMode blend);

}  // namespace engine
