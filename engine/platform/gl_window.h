#pragma once
// An SDL window with an OpenGL 3.3 core context. Hidden windows on SDL's
// offscreen driver give a context with no display at all (Mesa's software
// rasteriser), which is how headless runs draw and take screenshots.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct GlWindowSettings {
  std::string title = "fidgetbox";
  int width = 540;
  int height = 960;
  bool visible = true;
  bool resizable = true;
  bool vsync = true;
  bool offscreen = false;  // use the offscreen video driver (no display needed)
};

class GlWindow {
 public:
  // Null, with the reason in *error, when SDL or the context cannot start.
  static std::shared_ptr<GlWindow> open(const GlWindowSettings& settings, std::string* error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  [[nodiscard]] SDL_Window* window() const { return window_; }
  void swap();
  void window_size(int& w, int& h) const;
  void drawable_size(int& w, int& h) const;
  // Finds a GL function of the current context (for the renderer's loader).
  static void* proc_address(const char* name);

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
};

// Whether a window system is there to open windows on.
[[nodiscard]] bool has_display();

}  // namespace engine
