#pragma once
// The frame loop of a run. Before each frame the timed input due by that
// frame's time is fed; after it, the script's screenshots of that frame are
// taken. Headless frames are exactly 1/fps of game time; in a window they
// follow the wall clock. The run ends at a limit, when the game quits or the
// window closes, or on the first failure.
#include <optional>
#include <string>

#include "app/frontend.h"
#include "app/timed_input.h"
#include "engine/core/engine.h"

namespace app {

// A headless run given no limit ends after this much game time (or when its
// script is done).
inline constexpr double default_headless_seconds = 5.0;

struct RunLimits {
  std::optional<long long> frames;
  std::optional<double> seconds;
  bool until_script_ends = false;
  // Whichever limit comes first.
  [[nodiscard]] bool reached(long long frames_run, double seconds_run, bool script_finished) const;
};

struct LoopResult {
  bool ok = true;
  std::string reason;  // when not ok
};

// keep_last_frame: the run's last frame is wanted as a picture afterwards.
// Headless, only frames that end up as pictures reach the renderer's pixels.
[[nodiscard]] LoopResult run_frames(engine::Engine& e, Frontend& frontend, TimedInput& input, const RunLimits& limits,
                                    int fps, bool keep_last_frame = false);

}  // namespace app
