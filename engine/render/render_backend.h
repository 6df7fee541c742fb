#pragma once
// The renderer interface: what turns a built frame into pixels. The null
// backend draws nothing (headless tests); the GL backend draws through OpenGL.
#include <string>

#include "engine/render/frame.h"
#include "engine/render/image.h"

namespace engine {

struct BackendStats {
  int draw_calls = 0;
  int uploads = 0;  // textures and meshes sent to the GPU this frame
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  [[nodiscard]] virtual const char* name() const = 0;
  // False for a backend that makes no pixels.
  [[nodiscard]] virtual bool draws_pixels() const = 0;
  virtual void render(const FrameData& frame) = 0;
  // The main frame as last drawn, row 0 at the bottom.
  virtual bool read_frame(Image& out) = 0;
  virtual bool read_target(const RenderTexture& target, Image& out) = 0;
  // Shows the last frame in the window's drawable (x, y, w, h is the letterboxed area).
  virtual void present(int /*window_w*/, int /*window_h*/, int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
  // Waits until the GPU has finished the frame (benchmarks).
  virtual void finish() {}
  [[nodiscard]] virtual BackendStats stats() const { return {}; }
};

// Counts the frame and draws nothing.
class NullRenderer final : public RenderBackend {
 public:
  [[nodiscard]] const char* name() const override { return "null"; }
  [[nodiscard]] bool draws_pixels() const override { return false; }
  void render(const FrameData& frame) override;
  bool read_frame(Image& out) override;
  bool read_target(const RenderTexture& target, Image& out) override;
  [[nodiscard]] BackendStats stats() const override { return stats_; }

 private:
  BackendStats stats_;
  bool warned_ = false;
};

}  // namespace engine
