#include "app/run_loop.h"

#include <vector>

#include "engine/device/device.h"
#include "engine/render/graphics.h"

namespace app {

bool RunLimits::reached(long long frames_run, double seconds_run, bool script_finished) const {
  if (frames && frames_run >= *frames) return true;
  if (seconds && seconds_run >= *seconds - 1e-9) return true;
  return until_script_ends && script_finished;
}

LoopResult run_frames(engine::Engine& e, Frontend& frontend, TimedInput& input, const RunLimits& limits, int fps,
                      bool keep_last_frame) {
  const bool headless = frontend.headless();
  long long frames_run = 0;
  // Game time after `frames` frames. Headless it is counted exactly, so --seconds
  // and the script never drift with float sums.
  auto played = [&](long long frames) { return headless ? double(frames) / fps : e.time().unscaled_time(); };
  std::vector<std::string> shots;
  auto& graphics = e.service<engine::Graphics>();
  bool drawn = true;  // the frame just run reached the renderer
  frontend.set_before_frame([&] {
    // Headless, input is due by the end of the coming frame; a window cannot know it yet.
    input.advance(e, headless ? played(frames_run + 1) : played(frames_run), shots);
    if (!headless) return;
    // Software GL costs far more than the frame itself: draw only what is kept.
    const bool last = limits.reached(frames_run + 1, played(frames_run + 1), input.script_finished());
    drawn = !shots.empty() || (keep_last_frame && last);
    graphics.submit_frames = drawn;
  });

  auto& device = e.service<engine::Device>();
  LoopResult result;
  while (result.ok) {
    if (limits.reached(frames_run, played(frames_run), input.script_finished()) || device.quit_requested()) break;
    shots.clear();
    const bool go_on = frontend.step();
    ++frames_run;
    for (const std::string& path : shots)
      if (result.ok && !frontend.screenshot(path, result.reason)) result.ok = false;
    if (!go_on) break;
  }
  frontend.set_before_frame(nullptr);  // it holds references to this frame of the stack
  if (!drawn && keep_last_frame) {
    // The run ended unforeseen (a quit): draw the last frame again, frozen in time.
    graphics.submit_frames = true;
    graphics.simulate = false;
    graphics.render();
    graphics.simulate = true;
  }
  graphics.submit_frames = true;
  return result;
}

}  // namespace app
