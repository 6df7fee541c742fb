/*
 * Writes scene changes as JSON lines and keeps the first write error until the end. attach feeds
 * write from the engine's scene listener, write records a failure without reporting it, and close
 * turns that record into the caller's error text.
 */
#include "app/scene_trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace app {

SceneTrace::~SceneTrace() {
  if (file_) std::fclose(file_);
}

bool SceneTrace::open(const std::string& path, std::string& error) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) error = "cannot write trace file " + engine::quote_outside(path, 160) + ": " + std::strerror(errno);
  return file_ != nullptr;
}

void SceneTrace::attach(engine::Engine& e) {
  e.on_scene_loaded([this, &e](const std::string& scene) { write(e.time().unscaled_time(), scene); });
}

void SceneTrace::write(double t, const std::string& scene) {
  if (!file_) return;
  // The clock sums float frame times; microseconds keep 0.5 reading as 0.5.
  const double rounded = std::round(t * 1e6) / 1e6;
  const nlohmann::ordered_json line = {{"t", rounded}, {"scene", scene}};  // t first, as documented
  // Cleared so that an older error is not blamed for this line; a failure that leaves errno at 0
  // is recorded as EIO.
  errno = 0;
  if (std::fprintf(file_, "%s\n", line.dump().c_str()) < 0 || std::fflush(file_) != 0)
    if (write_errno_ == 0) write_errno_ = errno ? errno : EIO;
}

bool SceneTrace::close(std::string& error) {
  if (!file_) return true;
  // Closing can fail too, but an earlier write error keeps precedence.
  if (std::fclose(file_) != 0 && write_errno_ == 0) write_errno_ = errno ? errno : EIO;
  file_ = nullptr;
  if (write_errno_ == 0) return true;
  error = "cannot write trace file " + engine::quote_outside(path_, 160) + ": " + std::strerror(write_errno_);
  return false;
}

}  // namespace app
