#pragma once
// Built-in textures the renderers fall back on.
#include "engine/render/texture.h"

namespace engine {

// A soft round dot: the default look of particles.
[[nodiscard]] const TexturePtr& soft_dot_texture();
// White across its length, fading at both edges of its width (v = 0 and v = 1):
// lines and trails drawn with it get smooth edges.
[[nodiscard]] const TexturePtr& soft_edge_texture();

}  // namespace engine
