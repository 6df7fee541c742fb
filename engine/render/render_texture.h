#pragma once
// An offscreen picture a camera can draw into. Its colour is a texture that
// sprites, materials and the UI can show; read_pixels copies it back to the CPU.
#include <memory>

#include "engine/render/texture.h"

namespace engine {

class RenderTexture {
 public:
  RenderTexture(int width, int height);
  static std::shared_ptr<RenderTexture> make(int width, int height) { return std::make_shared<RenderTexture>(width, height); }

  [[nodiscard]] int width() const { return texture_->width(); }
  [[nodiscard]] int height() const { return texture_->height(); }
  // The colour as a texture (its CPU pixels are only filled by read_pixels).
  [[nodiscard]] const TexturePtr& texture() const { return texture_; }
  // What the cameras drew into it in the last frame; empty with the null
  // renderer. Also copied into texture()->pixels().
  [[nodiscard]] Image read_pixels() const;

 private:
  TexturePtr texture_;
};
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
