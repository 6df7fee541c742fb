#pragma once
// Textures keep their pixels on the CPU; a renderer uploads them when their
// version changes (only the dirty rectangle, when there is one).
#include <memory>
#include <string>

#include "engine/render/image.h"

namespace engine {

enum class FilterMode { point, bilinear };
enum class WrapMode { clamp, repeat };

class Texture {
 public:
  explicit Texture(Image img, std::string name = {}) : image_(std::move(img)), name_(std::move(name)) { mark_all_dirty(); }
  static std::shared_ptr<Texture> make(Image img, std::string name = {}) { return std::make_shared<Texture>(std::move(img), std::move(name)); }

  [[nodiscard]] int width() const { return image_.width; }
  [[nodiscard]] int height() const { return image_.height; }
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] const Image& image() const { return image_; }
  [[nodiscard]] Color get_pixel(int x, int y) const { return image_.get(x, y); }
  // Writes are uploaded at the next apply() (as such engines do).
  void set_pixel(int x, int y, Color c) {
    image_.set(x, y, c);
    grow_pending(x, y, 1, 1);
  }
  // Direct access for bulk edits; call touch() with the edited area afterwards.
  [[nodiscard]] Image& pixels() { return image_; }
  void touch(int x, int y, int w, int h) { grow_pending(x, y, w, h); }
  // Publishes pending writes to the renderer.
  void apply() {
    if (pending_w_ <= 0) return;
    dirty_x_ = pending_x_, dirty_y_ = pending_y_, dirty_w_ = pending_w_, dirty_h_ = pending_h_;
    pending_w_ = pending_h_ = 0;
    ++version_;
  }
  void mark_all_dirty() {
    pending_x_ = pending_y_ = 0;
    pending_w_ = image_.width, pending_h_ = image_.height;
    apply();
  }
  [[nodiscard]] uint64_t version() const { return version_; }
  // The area changed by the last apply().
  [[nodiscard]] Rect dirty_rect() const { return {float(dirty_x_), float(dirty_y_), float(dirty_w_), float(dirty_h_)}; }

  FilterMode filter = FilterMode::bilinear;
  WrapMode wrap = WrapMode::clamp;
  // Smaller copies for textures drawn much smaller than their size; costs a
  // rebuild at every upload, so leave it off for textures edited every frame.
  bool mipmaps = false;
  // The pixels live on the GPU (the colour of a RenderTexture); never uploaded.
  bool render_target = false;

  // Renderer-owned upload state.
  uint32_t gpu_id = 0;
  uint64_t gpu_version = 0;

 private:
  void grow_pending(int x, int y, int w, int h) {
    if (pending_w_ <= 0) {
      pending_x_ = x, pending_y_ = y, pending_w_ = w, pending_h_ = h;
      return;
    }
    const int x0 = std::min(pending_x_, x), y0 = std::min(pending_y_, y);
    const int x1 = std::max(pending_x_ + pending_w_, x + w), y1 = std::max(pending_y_ + pending_h_, y + h);
    pending_x_ = x0, pending_y_ = y0, pending_w_ = x1 - x0, pending_h_ = y1 - y0;
  }
  Image image_;
  std::string name_;
  uint64_t version_ = 0;
  int pending_x_ = 0, pending_y_ = 0, pending_w_ = 0, pending_h_ = 0;
  int dirty_x_ = 0, dirty_y_ = 0, dirty_w_ = 0, dirty_h_ = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

// A rectangle of a texture with a pivot, drawn at pixels_per_unit in the world;
// border (left, bottom, right, top, in pixels) is kept unstretched when sliced.
struct Sprite {
  TexturePtr texture;
  Rect rect;                 // in texture pixels; empty means the whole texture
  glm::vec2 pivot{0.5f, 0.5f};
  float pixels_per_unit = 100.0f;
  glm::vec4 border{0.0f};
  std::string name;

  [[nodiscard]] Rect pixel_rect() const {
    if (rect.width > 0 && rect.height > 0) return rect;
    return texture ? Rect{0, 0, float(texture->width()), float(texture->height())} : Rect{};
  }
};
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
