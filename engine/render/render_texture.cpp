/*
 * Wraps a texture of at least 1x1 as a drawing target. Reading back asks the current engine's
 * Graphics, and only success replaces the texture's CPU pixels.
 */
#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/graphics.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : texture_(Texture::make(Image(std::max(width, 1), std::max(height, 1)), "render texture")) {
  texture_->render_target = true;
}

Image RenderTexture::read_pixels() const {
  Image out;
  if (!Engine::has_current()) return out;
  if (Engine::current().service<Graphics>().read_pixels(*this, out)) texture_->pixels() = out;
  return out;
}

}  // namespace engine
