/*
 * Carries one telemetry run from set-up to its recorded events. The constructor clears the
 * telemetry's run state and opens the preferences in a fresh folder; a test then sets a source,
 * creates the long-lived object and calls run_start_up. That order matters, because run_start_up
 * dereferences the manager's static instance.
 */
#include "telemetry_run.h"

#include <unistd.h>

#include <atomic>
#include <fstream>

#include "engine/prefs/prefs.h"
#include "telemetry/telemetry_objects.h"

namespace telemetry_test {

TelemetryRun::TempDir::TempDir() {
  static std::atomic<int> serial{0};
  // The process id separates test processes running side by side, and the serial separates runs
  // within one process.
  path = std::filesystem::temp_directory_path() /
         ("fidgetbox-telemetry-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
}

TelemetryRun::TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path, ec);
}

TelemetryRun::TelemetryRun() {
  telemetry::ResetRunState();
  engine::Log::set_echo(false);
  e().service<engine::Prefs>().open(dir_);
  // The longest a test waits on the wall clock, for a server that never answers.
  e().service<sdk::RemoteConfigService>().settings().fetch_timeout_seconds = 0.3;
}

TelemetryRun::~TelemetryRun() = default;

std::string TelemetryRun::write_document(const std::string& text, const std::string& name) {
  const auto path = dir_ / name;
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

void TelemetryRun::use_source(const std::string& source) {
  e().service<sdk::RemoteConfigService>().settings().source = source;
}

engine::Object* TelemetryRun::create_objects() {
  return telemetry::create_long_lived_objects(e());
}

sdk::RemoteConfigStandIn& TelemetryRun::rc() {
  return dynamic_cast<sdk::RemoteConfigStandIn&>(e().service<sdk::RemoteConfigService>().remote_config());
}

void TelemetryRun::run_start_up() {
  using Phase = telemetry::FirebaseManager::Phase;
  auto settled = [&] { return manager().phase() == Phase::active || manager().phase() == Phase::defaults; };
  ASSERT_TRUE(h.run_until([&] { return settled() || manager().phase() == Phase::fetching; }, 6));
  // The worker runs in real time, not on the virtual clock, so it is awaited here; the frames
  // after it let the manager take up the result.
  ASSERT_TRUE(rc().wait_for_worker(5));
  ASSERT_TRUE(h.run_until(settled, 1));
}

std::vector<nlohmann::json> TelemetryRun::events() const {
  std::vector<nlohmann::json> out;
  std::ifstream in(dir_ / "events.jsonl");
  // A missing file gives an empty list, while a malformed line makes parse throw.
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

}  // namespace telemetry_test
