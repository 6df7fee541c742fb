/*
 * Builds clips from a drawing function or from a list of pictures, and draws one frame of either
 * kind into a caller's image. Both factories turn bad input away with a warning and a null
 * pointer, so draw() can count on at least one frame.
 */
#include "engine/video/video_clip.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

VideoClipPtr VideoClip::procedural(std::string name, int width, int height, int frame_count, float fps,
                                   DrawFrame draw) {
  // !(fps > 0) also refuses a NaN rate, which fps <= 0 would let through.
  if (width <= 0 || height <= 0 || frame_count <= 0 || !(fps > 0) || !draw) {
    Log::warning("video", "clip '" + name + "' needs a size, frames, a rate and a drawing function");
    return nullptr;
  }
  std::shared_ptr<VideoClip> c(new VideoClip());
  c->name_ = std::move(name);
  c->width_ = width, c->height_ = height, c->frame_count_ = frame_count, c->fps_ = fps;
  c->draw_ = std::move(draw);
  return c;
}

VideoClipPtr VideoClip::from_images(std::string name, std::vector<Image> frames, float fps) {
  if (frames.empty() || frames[0].empty() || !(fps > 0)) {
    Log::warning("video", "clip '" + name + "' needs pictures and a rate");
    return nullptr;
  }
  for (const Image& f : frames)
    if (f.width != frames[0].width || f.height != frames[0].height) {
      Log::warning("video", "clip '" + name + "' has pictures of different sizes");
      return nullptr;
    }
  std::shared_ptr<VideoClip> c(new VideoClip());
  c->name_ = std::move(name);
  c->width_ = frames[0].width, c->height_ = frames[0].height, c->frame_count_ = int(frames.size()), c->fps_ = fps;
  c->frames_ = std::move(frames);
  return c;
}

void VideoClip::draw(int frame, Image& target) const {
  frame = std::clamp(frame, 0, frame_count_ - 1);
  if (!frames_.empty()) {
    target = frames_[size_t(frame)];
    return;
  }
  // A target of the right size is kept, so the function finds the previous pixels in it and must
  // overwrite what it wants gone.
  if (target.width != width_ || target.height != height_) target = Image(width_, height_);
  draw_(frame, target);
}

}  // namespace engine
