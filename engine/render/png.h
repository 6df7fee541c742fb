#pragma once
// PNG files from images (row 0 at the bottom, as images are kept).
#include <string>

#include "engine/render/image.h"

namespace engine {

// Writes RGBA (or RGB with opaque set, dropping alpha); false with a log line on failure.
bool write_png(const Image& image, const std::string& path, bool opaque = false);

}  // namespace engine
