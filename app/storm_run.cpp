/*
 * Builds a private headless game run, steps it frame by frame with seeded input, and puts the
 * process back as it was at the end. The constructor sets the data folder variable and resets the
 * run state before it creates the engine. After that, step drives the frontend, whose before-frame
 * hook feeds the storm, and compares scene load counts to see whether the held scene has to be
 * loaded again.
 */
#include "app/storm_run.h"

#include <stdlib.h>

#include <cstdlib>
#include <vector>

#include "app/back_key.h"
#include "app/frontend.h"
#include "app/scenes.h"
#include "app/timed_input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "shell/shell_scenes.h"

namespace app {
namespace {

constexpr const char* data_dir_variable = "FIDGETBOX_DATA_DIR";

// mkdtemp replaces the X's in pattern itself, which is why the string is returned afterwards. An
// empty path means failure: the variable is then left alone and nothing is removed at the end.
std::filesystem::path make_data_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "fidgetbox-storm-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    engine::Log::warning("storm", "cannot make a data folder under " + std::filesystem::temp_directory_path().string());
    return {};
  }
  return pattern;
}

}  // namespace

StormRun::StormRun(uint64_t seed, int fps) : data_dir_(make_data_dir()), fps_(fps > 0 ? fps : 60) {
  // Everything that asks for the data folder (the stand-in SDKs' logs) finds this run's own.
  if (const char* outer = std::getenv(data_dir_variable)) outer_data_dir_ = outer;
  if (!data_dir_.empty()) ::setenv(data_dir_variable, data_dir_.c_str(), 1);
  shell::ResetRunState();
  engine::Random::seed(seed);

  engine_ = std::make_unique<engine::Engine>();
  engine::Engine& e = *engine_;
  register_scenes(e);
  frontend_ = std::make_unique<Frontend>(e, FrontendSettings{true, fps_, false});
  e.service<engine::Prefs>().open(data_dir_);
  e.service<engine::Input>();
  e.service<BackKey>();
  // Counting loads lets step notice a scene that was loaded again under the same name.
  e.on_scene_loaded([this](const std::string&) { ++scene_loads_; });

  storm_ = std::make_unique<TimedInput>(std::vector<ScriptAction>{}, seed);
  frontend_->set_before_frame([this] {
    // Input is due by the end of the coming frame, as in a headless run of the program.
    std::vector<std::string> no_screenshots;
    // frames_ goes up after the frontend's step, so at 60 fps the first frame asks for input up to
    // 1/60 s.
    if (storm_on_) storm_->advance(*engine_, double(frames_ + 1) / fps_, no_screenshots);
  });
  create_long_lived_objects(e);
}

// Teardown runs against the order of construction: the hook that uses this object goes first, then
// the frontend, which was built on the engine, then the engine.
StormRun::~StormRun() {
  frontend_->set_before_frame(nullptr);
  frontend_.reset();
  engine_.reset();
  shell::ResetRunState();
  if (!data_dir_.empty()) {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::filesystem::remove_all(data_dir_, ec);
  }
  if (outer_data_dir_)
    ::setenv(data_dir_variable, outer_data_dir_->c_str(), 1);
  else
    ::unsetenv(data_dir_variable);
}

bool StormRun::hold(const std::string& scene) {
  if (!engine_->has_scene(scene)) {
    engine::Log::warning("storm", "no scene named '" + scene + "'");
    return false;
  }
  held_ = scene;
  if (engine_->active_scene_name() != scene) engine_->load_scene_now(scene);
  return true;
}

void StormRun::set_storm(bool on) {
  storm_on_ = on;
  if (on) return;
  auto& input = engine_->service<engine::Input>();
  // Fingers below monkey_first_finger do not belong to the storm and stay down.
  for (const engine::Touch& t : input.touches())
    if (t.finger_id >= monkey_first_finger && engine::is_down(t.phase)) input.release(t.finger_id, t.position);
}

StormRun::Frame StormRun::step() {
  Frame frame;
  const int loads_before = scene_loads_;
  frame.ok = frontend_->step();
  ++frames_;
  frame.switched = scene_loads_ != loads_before;
  if (frame.switched && !held_.empty()) {
    // A reload of the held scene itself counts here as well, though it needs no second load.
    ++leaves_;
    if (engine_->active_scene_name() != held_) {
      // This load happens after the comparison above, and the next step takes a fresh count, so it
      // is not reported as a switch.
      engine_->load_scene_now(held_);
      frame.reloaded = true;
    }
  }
  return frame;
}

}  // namespace app
