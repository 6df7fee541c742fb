/*
 * Drives an engine frame by frame on virtual time, so a test decides when everything happens. Each
 * step first runs the scheduled actions that are due, then steps the engine by 1 / fps, then moves
 * the clock on. Timed input such as a drag is only queued and takes effect as the caller runs
 * frames. The store folder is set through the environment before the engine member is built and
 * removed after it is gone.
 */
#include "engine/testing/harness.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {
// Slack for the rounding that builds up when 1 / fps is added to the clock again and again.
constexpr double time_epsilon = 1e-6;
constexpr const char* data_dir_variable = "FIDGETBOX_DATA_DIR";
}  // namespace

Harness::PrivateDataDir::PrivateDataDir() {
  if (std::getenv(data_dir_variable)) return;
  std::error_code ec;
  std::string dir = (std::filesystem::temp_directory_path(ec) / "fidgetbox-harness-XXXXXX").string();
  // mkdtemp creates the folder and writes its real name over the X's in dir, so dir must be a
  // writable string.
  if (ec || !mkdtemp(dir.data())) {
    Log::warning("testing", "no private store folder: the harness falls back to the default one");
    return;
  }
  path = dir;
  setenv(data_dir_variable, path.c_str(), 1);
}

Harness::PrivateDataDir::~PrivateDataDir() {
  if (path.empty()) return;
  // Unset only while it still holds this folder; a value the test has set since then stays.
  if (const char* now = std::getenv(data_dir_variable); now && path == now) unsetenv(data_dir_variable);
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

Harness::Harness(float fps) {
  set_fps(fps);
  // Made up front so they sample from the first frame on.
  engine_.service<Input>();
  engine_.service<Audio>();
}

void Harness::set_fps(float fps) {
  // Written as a negation so that NaN is refused as well as zero and negative rates.
  if (!(fps > 0)) {
    Log::warning("testing", "fps must be positive");
    return;
  }
  fps_ = fps;
}

void Harness::run_due_actions() {
  // An action may schedule more; those that are already due run in this pass too.
  for (;;) {
    auto due = std::min_element(schedule_.begin(), schedule_.end(), [](const Scheduled& a, const Scheduled& b) {
      // Equal times run in the order they were scheduled, which seq records.
      return a.t != b.t ? a.t < b.t : a.seq < b.seq;
    });
    if (due == schedule_.end() || due->t > now_ + time_epsilon) return;
    // Taken out and erased before the call, because the action may add to schedule_ and so
    // invalidate the iterator.
    auto action = std::move(due->action);
    schedule_.erase(due);
    action();
  }
}

void Harness::step_one() {
  run_due_actions();
  const double dt = 1.0 / fps_;
  engine_.step(float(dt));
  now_ += dt;
  ++frames_;
}

void Harness::run_frames(int n) {
  for (int i = 0; i < n; ++i) step_one();
}

void Harness::run_seconds(double s) {
  if (s <= 0) return;
  // Rounds up to whole frames: at 60 fps, 0.11 s is 6.6 and gives 7. The epsilon keeps a product a
  // hair above 6 from costing a seventh frame.
  run_frames(int(std::ceil(s * fps_ - time_epsilon)));
}

bool Harness::run_until(const std::function<bool()>& pred, double max_seconds) {
  const double end = now_ + max_seconds;
  // pred is tested only after a step, so a max_seconds of zero returns false without asking it.
  while (now_ + time_epsilon < end) {
    step_one();
    if (pred()) return true;
  }
  return false;
}

void Harness::load(const std::string& name, SceneBuilder builder) {
  engine_.register_scene(name, std::move(builder));
  engine_.load_scene_now(name);
}

void Harness::at(double t, std::function<void()> action) {
  schedule_.push_back({t, next_seq_++, std::move(action)});
}

void Harness::tap(Vec2 pos, int finger) {
  touch_down(finger, pos);
  touch_up(finger, pos);
}

void Harness::drag(Vec2 from, Vec2 to, float duration, int finger) {
  // At 60 fps a duration of 0.1 gives 6 moves; with the landing and the lift, the caller has to
  // run 8 frames to see the whole drag.
  const int steps = std::max(1, int(std::lround(double(duration) * fps_)));
  const double dt = 1.0 / fps_;
  touch_down(finger, from);
  for (int k = 1; k <= steps; ++k) {
    // The last step uses `to` itself, so rounding can't leave the finger just short of it.
    const Vec2 p = k == steps ? to : from + (to - from) * (float(k) / float(steps));
    at(now_ + k * dt, [this, finger, p] { touch_move(finger, p); });
  }
  at(now_ + (steps + 1) * dt, [this, finger, to] { touch_up(finger, to); });
}

void Harness::mouse_down(Vec2 pos, int button) {
  input().set_mouse(pos);
  input().set_mouse_button(button, true);
}

void Harness::mouse_up(Vec2 pos, int button) {
  input().set_mouse(pos);
  input().set_mouse_button(button, false);
}

Vec2 Harness::screen_point(float fx, float fy) {
  return {fx * float(device().screen_width()), fy * float(device().screen_height())};
}

}  // namespace engine
