#include "app/scene_trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace app {

SceneTrace::~SceneTrace() {
  if (file_) std::fclose(file_);
}

bool SceneTrace::open(const std::string& path, std::string& error) {
  file_ = std::fopen(path.c_str(), "w");
  if (!file_) error = "cannot write trace file '" + path + "': " + std::strerror(errno);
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
  std::fprintf(file_, "%s\n", line.dump().c_str());
  std::fflush(file_);
}

}  // namespace app
