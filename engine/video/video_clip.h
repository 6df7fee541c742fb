#pragma once
// A video clip: a number of frames at a rate, drawn by a function (procedural
// animation) or held as pictures.
//
//   auto clip = VideoClip::procedural("waves", 256, 256, 48, 24, [](int frame, Image& img) { ... });
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace engine {

class VideoClip {
 public:
  using DrawFrame = std::function<void(int frame, Image& target)>;

  // Frames drawn on demand into an image of width x height. Null (with a
  // warning) when a size, the frame count or the rate is not positive.
  [[nodiscard]] static std::shared_ptr<const VideoClip> procedural(std::string name, int width, int height,
                                                                   int frame_count, float fps, DrawFrame draw);
  // Frames given as pictures, all of the first one's size.
  [[nodiscard]] static std::shared_ptr<const VideoClip> from_images(std::string name, std::vector<Image> frames,
                                                                    float fps);

  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] int frame_count() const { return frame_count_; }
  [[nodiscard]] float fps() const { return fps_; }
  [[nodiscard]] double length() const { return double(frame_count_) / fps_; }  // seconds
  // Draws frame i (clamped to the clip) into target, resizing it when needed.
  void draw(int frame, Image& target) const;

 private:
  VideoClip() = default;
  std::string name_;
  int width_ = 0, height_ = 0, frame_count_ = 0;
  float fps_ = 0;
  DrawFrame draw_;
  std::vector<Image> frames_;
};

using VideoClipPtr = std::shared_ptr<const VideoClip>;

}  // namespace engine
