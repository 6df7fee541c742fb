/*
 * Fades an overlay in, then loads the next scene while a bar tracks the progress. Enabling starts
 * appear(), which ends by calling ScreenSwitch(), and that hands the running load to follow().
 * Fade and spinner use unscaled time, so they keep moving while game time is paused.
 */
#include "shell/loading.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace shell {

void loading::on_enable() {
  if (engine::CanvasGroup* g = fade.get()) g->alpha = 0;
  if (engine::UiImage* p = progress.get()) p->set_fill_amount(0);
  start_routine(appear());
}

void loading::on_disable() {
  load_.reset();
}

engine::Routine loading::appear() {
  const double began = engine().time().unscaled_time();
  for (;;) {
    // A fade time of 0 or less gives t = 1 at once, which also avoids dividing by zero.
    const float t = fade_seconds > 0 ? float((engine().time().unscaled_time() - began) / fade_seconds) : 1.0f;
    if (engine::CanvasGroup* g = fade.get()) g->alpha = t < 1 ? t : 1;
    if (t >= 1) break;
    co_await engine::NextFrame{};
  }
  ScreenSwitch();
}

void loading::ScreenSwitch() {
  if (!engine().has_scene(SceneSwitch)) {
    engine::Log::warning("shell", "loading: no scene named '" + SceneSwitch + "'");
    return;
  }
  load_ = engine().load_scene_async(SceneSwitch);
  start_routine(follow(load_));
}

// Shares ownership of the load, so it stays valid here after on_disable() resets load_.
engine::Routine loading::follow(std::shared_ptr<engine::AsyncLoad> load) {
  while (!load->is_done) {
    if (engine::UiImage* p = progress.get()) p->set_fill_amount(load->progress());
    co_await engine::NextFrame{};
  }
  if (engine::UiImage* p = progress.get()) p->set_fill_amount(1);
}

void LoadingSpinner::update() {
  transform().rotate(engine::Vec3(0, 0, degrees_per_second * engine().time().unscaled_delta_time()));
}

}  // namespace shell
