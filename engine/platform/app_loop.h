#pragma once
// The application loop: one small class per platform behind this interface.
// DesktopLoop opens a window and runs in real time; HeadlessLoop opens none
// and runs on a virtual clock as fast as it can. Both set the game screen to
// the 1080x1920 reference, draw through OpenGL when they can (the null
// renderer otherwise, said in the log) and take screenshots of the last frame.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/event_feed.h"

namespace engine {

class Engine;
class GlWindow;

inline constexpr int reference_width = 1080;
inline constexpr int reference_height = 1920;

struct LoopLimits {
  long long max_frames = -1;  // <0: no limit
  double max_seconds = -1;    // of game time; <0: no limit
};

class AppLoop {
 public:
  explicit AppLoop(Engine& engine);
  virtual ~AppLoop();
  AppLoop(const AppLoop&) = delete;
  AppLoop& operator=(const AppLoop&) = delete;

  [[nodiscard]] virtual bool headless() const = 0;
  // One frame: platform events, the before-frame hook, the engine's step and
  // showing the frame. False once the loop should end.
  virtual bool step() = 0;
  // Frames until a quit (window closed, Device::quit(), request_quit()) or a
  // limit is reached; returns the number of frames run.
  long long run(const LoopLimits& limits = {});

  // Writes the last drawn frame as a PNG; false (logged) without pixels.
  bool take_screenshot(const std::string& path);
  [[nodiscard]] bool draws_pixels() const;

  // Escape and the system back key.
  void set_back_handler(std::function<void()> fn) { hooks().back = std::move(fn); }
  // Runs before each engine step: scripted input goes here.
  void set_before_frame(std::function<void()> fn) { before_frame_ = std::move(fn); }
  [[nodiscard]] virtual PlatformHooks& hooks() = 0;
  void request_quit() { quit_ = true; }
  [[nodiscard]] bool quit_requested() const;
  [[nodiscard]] Engine& engine() { return engine_; }

 protected:
  // The game's screen and the device's screen size: the reference resolution.
  void apply_screen();
  // Puts an OpenGL renderer into the Graphics service; false (logged) if it will not start.
  bool install_gl(const std::shared_ptr<GlWindow>& window, int msaa, int frame_w, int frame_h);
  void run_before_frame() {
    if (before_frame_) before_frame_();
  }

  Engine& engine_;
  std::function<void()> before_frame_;
  bool quit_ = false;
};

struct HeadlessSettings {
  int fps = 60;              // the virtual clock advances 1/fps per frame
  int frame_width = 540;     // pixels of the drawn frame (screenshots)
  int frame_height = 960;
  bool use_gl = true;        // draw through an offscreen GL context; false: null renderer
  int msaa = 4;
};

class HeadlessLoop final : public AppLoop {
 public:
  explicit HeadlessLoop(Engine& engine, HeadlessSettings settings = {});
  ~HeadlessLoop() override;
  [[nodiscard]] bool headless() const override { return true; }
  bool step() override;
  PlatformHooks& hooks() override { return hooks_; }
  [[nodiscard]] const HeadlessSettings& settings() const { return settings_; }

 private:
  HeadlessSettings settings_;
  PlatformHooks hooks_;
  std::shared_ptr<GlWindow> window_;
};

struct DesktopSettings {
  std::string title = "fidgetbox";
  int width = 540;  // portrait, half the reference
  int height = 960;
  bool vsync = true;
  int msaa = 4;
};

class DesktopLoop final : public AppLoop {
 public:
  explicit DesktopLoop(Engine& engine, DesktopSettings settings = {});
  ~DesktopLoop() override;
  // False when no window could be opened (no display): use a HeadlessLoop.
  [[nodiscard]] bool is_open() const { return window_ != nullptr; }
  [[nodiscard]] bool headless() const override { return false; }
  bool step() override;
  PlatformHooks& hooks() override { return feed_.hooks; }

 private:
  void relayout();
  DesktopSettings settings_;
  EventFeed feed_;
  std::shared_ptr<GlWindow> window_;
  uint64_t last_counter_ = 0;
  bool window_quit_ = false;
};

// The loop that fits: a window when asked and a display is there, headless otherwise.
[[nodiscard]] std::unique_ptr<AppLoop> make_app_loop(Engine& engine, bool want_headless, const DesktopSettings& desktop = {},
                                                     const HeadlessSettings& headless = {});

}  // namespace engine
