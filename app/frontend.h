#pragma once
// What shows and sounds the game: the platform's application loop (a window
// in real time, or headless on a virtual clock with an offscreen renderer when
// pixels are wanted), the sound output, the back key and the haptic ripples.
// frontend.cpp is the one file of the app that talks to those modules.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace engine {
class AppLoop;
}

namespace app {

struct FrontendSettings {
  bool headless = false;      // asked for; a window that does not open also ends headless
  int fps = 60;               // headless frame rate
  bool needs_pixels = false;  // headless: draw through offscreen OpenGL for screenshots
};

class Frontend {
 public:
  Frontend(engine::Engine& e, const FrontendSettings& settings);
  ~Frontend();
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  [[nodiscard]] bool headless() const;
  // Whether screenshot() can work at all; checked before a run that needs it.
  [[nodiscard]] bool can_screenshot(std::string& why_not) const;
  // Writes the frame drawn last as a PNG; false with a one-line reason.
  [[nodiscard]] bool screenshot(const std::string& path, std::string& error);

  // Runs before every engine step, after the window's events: timed input goes here.
  void set_before_frame(std::function<void()> fn);
  // One frame; false once the window is closed or the game quits.
  bool step();

 private:
  engine::Engine& engine_;
  std::unique_ptr<engine::AppLoop> loop_;
};

}  // namespace app
