/*
 * Saves an image as a PNG by copying its rows, in reverse order and without alpha if asked, into a
 * temporary buffer that stb then encodes.
 */
#include "engine/render/png.h"

#include <stb/stb_image_write.h>

#include <cstring>
#include <vector>

#include "engine/core/log.h"

namespace engine {

bool write_png(const Image& image, const std::string& path, bool opaque) {
  // The copy below reads width * height * 4 bytes, so a shorter buffer is refused.
  if (image.empty() || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
    Log::warning("render", "no image to write to " + path);
    return false;
  }
  const int channels = opaque ? 3 : 4;
  const size_t w = size_t(image.width), h = size_t(image.height);
  std::vector<unsigned char> rows(w * h * size_t(channels));
  for (size_t y = 0; y < h; ++y) {
    // With three rows, output row 0 comes from source row 2.
    const uint8_t* src = &image.rgba[(h - 1 - y) * w * 4];  // PNG rows run top down
    unsigned char* dst = &rows[y * w * size_t(channels)];
    if (!opaque) {
      std::memcpy(dst, src, w * 4);
    } else {
      for (size_t x = 0; x < w; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
    }
  }
  // The last argument is the row stride in bytes; rows are packed without padding.
  if (!stbi_write_png(path.c_str(), image.width, image.height, channels, rows.data(), image.width * channels)) {
    Log::warning("render", "cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace engine
