/*
 * Joins the engine to an app loop, windowed or headless, and passes frame stepping and screenshots
 * through to it. The constructor connects the back action and the UI drawing in both modes, but
 * starts sound and ripples only with a window. The engine must outlive this object, since the
 * loop's back handler and the destructor both use it.
 */
#include "app/frontend.h"

#include "app/back_key.h"
#include "app/haptic_ripples.h"
#include "engine/audio_out/sound_output.h"
#include "engine/platform/app_loop.h"
#include "engine/render/graphics.h"
#include "engine/ui/ui_system.h"

namespace app {

Frontend::Frontend(engine::Engine& e, const FrontendSettings& s) : engine_(e) {
  engine::HeadlessSettings headless;
  headless.fps = s.fps;
  headless.use_gl = s.needs_pixels;  // software GL is slow: only when a picture is wanted
  loop_ = engine::make_app_loop(e, s.headless, engine::DesktopSettings{}, headless);
  loop_->set_back_handler([&e] { e.service<BackKey>().press(); });
  // The UI draws over every camera, in a window and in headless screenshots alike.
  e.service<engine::Graphics>().set_ui_draw_list(&e.service<engine::UiSystem>().draw_list());
  if (loop_->headless()) return;
  e.service<engine::SoundOutput>().start();
  e.service<HapticRipples>().show_over_ui();
}

Frontend::~Frontend() {
  // Looked up with find_service because the ripples may not exist, and switched off before the
  // loop is released.
  if (auto* ripples = engine_.find_service<HapticRipples>()) ripples->show_over_ui(false);
  loop_.reset();
}

bool Frontend::headless() const {
  return loop_->headless();
}

bool Frontend::can_screenshot(std::string& why_not) const {
  if (loop_->draws_pixels()) return true;
  // The reason is written only on failure; on success the caller's string stays untouched.
  why_not = "screenshots need a renderer that draws pixels, and OpenGL did not start (see the log)";
  return false;
}

bool Frontend::screenshot(const std::string& path, std::string& error) {
  if (loop_->take_screenshot(path)) return true;
  error = "cannot write screenshot '" + path + "'";
  return false;
}

void Frontend::set_before_frame(std::function<void()> fn) {
  loop_->set_before_frame(std::move(fn));
}

bool Frontend::step() {
  return loop_->step();
}

}  // namespace app
