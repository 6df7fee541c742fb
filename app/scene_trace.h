#pragma once
// The --trace file: one JSON line per scene activation,
//   {"t": seconds, "scene": "Name"}
// with t the game clock since the start of the run (unaffected by time scale).
// It is written whatever the engine's log switch says, and flushed line by
// line so a run that ends abnormally still leaves what happened.
#include <cstdio>
#include <string>

#include "engine/core/engine.h"

namespace app {

class SceneTrace {
 public:
  SceneTrace() = default;
  ~SceneTrace();
  SceneTrace(const SceneTrace&) = delete;
  SceneTrace& operator=(const SceneTrace&) = delete;

  // Creates (or truncates) the file; false with a reason when it cannot.
  [[nodiscard]] bool open(const std::string& path, std::string& error);
  // Writes a line for every scene the engine activates from now on; the trace
  // must outlive the engine (listeners cannot be removed).
  void attach(engine::Engine& e);
  void write(double t, const std::string& scene);
  // Closes the file; false with a reason when any line failed to reach it (a
  // full disk, say). A trace never opened closes fine.
  [[nodiscard]] bool close(std::string& error);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  int write_errno_ = 0;  // the first failure, 0 while every line went out
};

}  // namespace app
