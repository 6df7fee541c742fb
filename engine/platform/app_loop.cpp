/*
 * Drives the game one frame at a time and connects the engine to SDL and OpenGL. run() repeats the
 * virtual step(), which calls the before-frame hook and then steps the engine; the desktop version
 * handles window events first and presents the drawn frame last. A loop that opens a window shares
 * it with the renderer it installs in the Graphics service, so the destructors put the null
 * renderer back. make_app_loop() tries a window first when one is wanted and falls back to the
 * headless loop.
 */
#include "engine/platform/app_loop.h"

#include "engine/core/engine.h"
#include <SDL2/SDL.h>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/platform/gl_window.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/graphics.h"

namespace engine {

AppLoop::AppLoop(Engine& engine) : engine_(engine) { apply_screen(); }

AppLoop::~AppLoop() = default;

void AppLoop::apply_screen() {
  Screen& s = engine_.service<Screen>();
  s.width = reference_width;
  s.height = reference_height;
  engine_.service<Device>().set_screen_size(reference_width, reference_height);
}

bool AppLoop::quit_requested() const {
  const Device* d = engine_.find_service<Device>();
  return quit_ || (d && d->quit_requested());
}

long long AppLoop::run(const LoopLimits& limits) {
  long long frames = 0;
  while (!quit_requested()) {
    // Limits are checked before a frame, so max_frames 0 runs none.
    if (limits.max_frames >= 0 && frames >= limits.max_frames) break;
    // A clock built from small steps can land a hair under the limit; the slack lets 1.9999999995
    // count as 2 instead of costing one more frame.
    if (limits.max_seconds >= 0 && engine_.time().time() >= limits.max_seconds - 1e-9) break;
    const bool go_on = step();
    ++frames;
    if (!go_on) break;
  }
  return frames;
}

bool AppLoop::draws_pixels() const {
  const Graphics* g = engine_.find_service<Graphics>();
  return g && const_cast<Graphics*>(g)->draws_pixels();
}

bool AppLoop::take_screenshot(const std::string& path) { return engine_.service<Graphics>().save_screenshot(path); }

bool AppLoop::install_gl(const std::shared_ptr<GlWindow>& window, int msaa, int frame_w, int frame_h) {
  Graphics& g = engine_.service<Graphics>();
  std::string error;
  auto gl = GlRenderer::create(&GlWindow::proc_address, window, msaa, &error);
  if (!gl) {
    Log::warning("render", "OpenGL renderer unavailable (" + error + "); using the null renderer");
    g.set_backend(nullptr);
    return false;
  }
  Log::info("render", "OpenGL renderer: " + gl->renderer_string());
  g.set_backend(std::move(gl));
  g.set_frame_size(frame_w, frame_h);
  return true;
}

// --- Headless ---

HeadlessLoop::HeadlessLoop(Engine& engine, HeadlessSettings settings) : AppLoop(engine), settings_(settings) {
  // step() divides by fps, so zero or a negative value becomes 60.
  if (settings_.fps <= 0) settings_.fps = 60;
  Graphics& g = engine_.service<Graphics>();
  // Set before the GL attempt so the null renderer has a frame size too.
  g.set_frame_size(settings_.frame_width, settings_.frame_height);
  if (!settings_.use_gl) return;
  GlWindowSettings ws;
  ws.visible = false;
  ws.resizable = false;
  ws.vsync = false;
  ws.offscreen = true;
  ws.width = settings_.frame_width;
  ws.height = settings_.frame_height;
  std::string error;
  window_ = GlWindow::open(ws, &error);
  if (!window_) {
    Log::warning("render", "no OpenGL context headless (" + error + "); using the null renderer");
    return;
  }
  // With window_ empty, the destructor leaves the backend alone; install_gl() has already put the
  // null renderer in.
  if (!install_gl(window_, settings_.msaa, settings_.frame_width, settings_.frame_height)) window_.reset();
}

HeadlessLoop::~HeadlessLoop() {
  // The renderer keeps the context alive until it goes; hand the engine back
  // the null renderer so the context ends with this loop.
  if (window_)
    if (Graphics* g = engine_.find_service<Graphics>()) g->set_backend(nullptr);
}

bool HeadlessLoop::step() {
  run_before_frame();
  engine_.step(1.0f / float(settings_.fps));
  return !quit_requested();
}

// --- Desktop ---

DesktopLoop::DesktopLoop(Engine& engine, DesktopSettings settings)
    : AppLoop(engine), settings_(std::move(settings)), feed_(engine) {
  GlWindowSettings ws;
  ws.title = settings_.title;
  ws.width = settings_.width;
  ws.height = settings_.height;
  ws.vsync = settings_.vsync;
  std::string error;
  window_ = GlWindow::open(ws, &error);
  if (!window_) {
    Log::warning("platform", "no window (" + error + ")");
    return;
  }
  int dw = 0, dh = 0;
  window_->drawable_size(dw, dh);
  const Letterbox lb = Letterbox::fit(dw, dh, reference_width, reference_height);
  if (!install_gl(window_, settings_.msaa, lb.width, lb.height)) {
    // is_open() tests window_, so a renderer that fails to start counts as no window and
    // make_app_loop() goes headless.
    window_.reset();
    return;
  }
  SDL_StartTextInput();
  relayout();
}

DesktopLoop::~DesktopLoop() {
  if (window_)
    if (Graphics* g = engine_.find_service<Graphics>()) g->set_backend(nullptr);
}

// Pointer events use window units while drawing uses pixels, and these differ on high-density
// displays. A 540x960 window with a 1080x1920 drawable gives the feed a scale of 0.5 and a frame
// of 1080x1920. Needs an open window.
void DesktopLoop::relayout() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  window_->window_size(ww, wh);
  window_->drawable_size(dw, dh);
  feed_.set_letterbox(Letterbox::fit(ww, wh, reference_width, reference_height));
  const Letterbox lb = Letterbox::fit(dw, dh, reference_width, reference_height);
  engine_.service<Graphics>().set_frame_size(lb.width, lb.height);
}

bool DesktopLoop::step() {
  if (!window_) {
    // No window: behave as a headless frame so callers still make progress.
    run_before_frame();
    engine_.step(1.0f / 60.0f);
    return !quit_requested();
  }
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    switch (feed_.handle(ev)) {
      // Leaves only the switch, so the rest of the queue is still handled before the loop ends.
      case EventFeed::Result::quit: window_quit_ = true; break;
      case EventFeed::Result::resized: relayout(); break;
      case EventFeed::Result::none: break;
    }
  }
  if (window_quit_) return false;
  const uint64_t now = SDL_GetPerformanceCounter();
  const double freq = double(SDL_GetPerformanceFrequency());
  // A last_counter_ of 0 marks the first frame, which has no earlier reading and takes 1/60 s.
  // Later, 16,000 ticks at 1,000,000 a second give 0.016 s.
  const float dt = last_counter_ ? float(double(now - last_counter_) / freq) : 1.0f / 60.0f;
  last_counter_ = now;
  run_before_frame();
  engine_.step(dt);
  int dw = 0, dh = 0;
  window_->drawable_size(dw, dh);
  const Letterbox lb = Letterbox::fit(dw, dh, reference_width, reference_height);
  Graphics& g = engine_.service<Graphics>();
  g.backend().present(dw, dh, lb.x, lb.y, lb.width, lb.height);
  window_->swap();
  // Without vsync the swap does not wait, so this pause keeps the loop from spinning flat out.
  if (!settings_.vsync) SDL_Delay(1);
  return !quit_requested() && !window_quit_;
}

std::unique_ptr<AppLoop> make_app_loop(Engine& engine, bool want_headless, const DesktopSettings& desktop,
                                       const HeadlessSettings& headless) {
  if (!want_headless && !has_display()) {
    Log::info("platform", "no display: running headless");
    want_headless = true;
  }
  if (!want_headless) {
    auto d = std::make_unique<DesktopLoop>(engine, desktop);
    // A desktop loop that failed is destroyed at the end of this block, before the HeadlessLoop
    // starts its own setup.
    if (d->is_open()) return d;
    Log::info("platform", "the window did not open: running headless");
  }
  return std::make_unique<HeadlessLoop>(engine, headless);
}

}  // namespace engine
