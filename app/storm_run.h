#pragma once
// A headless run of the game held in one scene under a seeded monkey storm:
// the engine set up as the program sets up a run (its scenes, the long-lived
// objects, a fresh data folder, the headless loop with the null renderer) and
// the storm fed as --monkey feeds it. The harnesses that every toy of the
// catalogue joins use it.
//
// The storm taps everything on screen, the overlay's home and next-toy
// buttons included, so it leaves the scene now and then. A frame that loaded a
// scene reports that it switched; when it ended in another scene than the held
// one, the held scene is loaded again right after it.
//
// One run at a time per process: it owns the engine and puts the game's
// run-long statics back to a first run when it starts.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace app {

class Frontend;
class TimedInput;

class StormRun {
 public:
  explicit StormRun(uint64_t seed, int fps = 60);
  ~StormRun();
  StormRun(const StormRun&) = delete;
  StormRun& operator=(const StormRun&) = delete;

  [[nodiscard]] engine::Engine& engine() { return *engine_; }
  [[nodiscard]] int fps() const { return fps_; }
  [[nodiscard]] long long frames() const { return frames_; }  // run so far

  // Holds the scene from now on, loading it now (between frames) unless it is
  // the active one. False (logged) when no such scene is registered.
  bool hold(const std::string& scene);
  // Stops holding: the run may go anywhere.
  void release_hold() { held_.clear(); }

  // The storm feeds input only while on. Switching it off lifts every finger
  // it holds down, so nothing stays pressed.
  void set_storm(bool on);

  struct Frame {
    bool switched = false;  // a scene was loaded during the frame
    bool reloaded = false;  // ...and the held scene was loaded again after it
    bool ok = true;         // false once the game asked to quit
  };
  // One frame: the storm's events due by its end, then the engine's step.
  Frame step();

  // Frames in which the storm left the held scene (home, next toy).
  [[nodiscard]] int leaves() const { return leaves_; }

 private:
  std::filesystem::path data_dir_;
  int fps_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<Frontend> frontend_;
  std::unique_ptr<TimedInput> storm_;
  std::string held_;
  bool storm_on_ = false;
  long long frames_ = 0;
  int scene_loads_ = 0;
  int leaves_ = 0;
  std::optional<std::string> outer_data_dir_;  // the variable as it was before the run
};

}  // namespace app
