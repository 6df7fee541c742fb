#include "app/run_loop.h"

#include <vector>

#include "engine/device/device.h"

namespace app {

bool RunLimits::reached(long long frames_run, double seconds_run, bool script_finished) const {
  if (frames && frames_run >= *frames) return true;
  if (seconds && seconds_run >= *seconds - 1e-9) return true;
  return until_script_ends && script_finished;
}

LoopResult run_frames(engine::Engine& e, Frontend& frontend, TimedInput& input, const RunLimits& limits, int fps) {
  const bool headless = frontend.headless();
  long long frames_run = 0;
  // Game time after `frames` frames. Headless it is counted exactly, so --seconds
  // and the script never drift with float sums.
  auto played = [&](long long frames) { return headless ? double(frames) / fps : e.time().unscaled_time(); };
  std::vector<std::string> shots;
  frontend.set_before_frame([&] {
    // Headless, input is due by the end of the coming frame; a window cannot know it yet.
    input.advance(e, headless ? played(frames_run + 1) : played(frames_run), shots);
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
  return result;
}

}  // namespace app
