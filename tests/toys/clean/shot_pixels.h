#pragma once
// A screenshot read back, looked at in the 1080x1920 reference screen
// (origin bottom left): the share of a rectangle's pixels that match a test.
#include <stb/stb_image.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace app::testing {

struct Rgb {
  int r, g, b;
};

class ShotPixels {
 public:
  explicit ShotPixels(const std::string& path) {
    pixels_.reset(stbi_load(path.c_str(), &width_, &height_, &channels_, 3));
  }
  [[nodiscard]] bool loaded() const { return pixels_ != nullptr; }

  // The share (0..1) of the pixels in [x0, x1) x [y0, y1) (reference pixels) for which `match` holds.
  [[nodiscard]] double share(float x0, float y0, float x1, float y1, const std::function<bool(Rgb)>& match) const {
    if (!pixels_) return -1;
    const int px0 = std::clamp(int(x0 / 1080 * float(width_)), 0, width_),
              px1 = std::clamp(int(x1 / 1080 * float(width_)), 0, width_);
    const int py0 = std::clamp(int((1920 - y1) / 1920 * float(height_)), 0, height_);
    const int py1 = std::clamp(int((1920 - y0) / 1920 * float(height_)), 0, height_);
    long n = 0, hit = 0;
    for (int y = py0; y < py1; ++y)
      for (int x = px0; x < px1; ++x) {
        const unsigned char* p = pixels_.get() + (size_t(y) * size_t(width_) + size_t(x)) * 3;
        ++n;
        hit += match({p[0], p[1], p[2]}) ? 1 : 0;
      }
    return n ? double(hit) / double(n) : 0;
  }

 private:
  struct Free {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
  };
  std::unique_ptr<unsigned char, Free> pixels_;
  int width_ = 0, height_ = 0, channels_ = 0;
};

}  // namespace app::testing
