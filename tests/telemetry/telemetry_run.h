#pragma once
// One run of the game's telemetry on the virtual clock: a data folder of its
// own, the remote-configuration stand-in pointed at a document, and the
// telemetry's long-lived object.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/testing/harness.h"
#include "sdk/remote_config_stand_in.h"
#include "telemetry/am_analytics.h"
#include "telemetry/firebase_manager.h"

namespace telemetry_test {

class TelemetryRun {
 public:
  TelemetryRun();
  ~TelemetryRun();
  TelemetryRun(const TelemetryRun&) = delete;
  TelemetryRun& operator=(const TelemetryRun&) = delete;

  // A document in the data folder; returns its path.
  std::string write_document(const std::string& text, const std::string& name = "remote.json");
  // The source the stand-in fetches from (a path or a URL; empty: none).
  void use_source(const std::string& source);
  // Creates the telemetry's long-lived object, as the app does at start.
  engine::Object* create_objects();
  // Runs until the manager has read its values or settled on its defaults,
  // waiting (bounded by the fetch timeout) for the fetch's worker thread.
  void run_start_up();

  [[nodiscard]] engine::Engine& e() { return h.engine(); }
  [[nodiscard]] telemetry::FirebaseManager& manager() { return *telemetry::FirebaseManager::Instance; }
  [[nodiscard]] sdk::RemoteConfigStandIn& rc();
  // events.jsonl as read back from the data folder.
  [[nodiscard]] std::vector<nlohmann::json> events() const;
  [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }

 private:
  // Made before the engine and removed after it, which may still save into it.
  struct TempDir {
    TempDir();
    ~TempDir();
    std::filesystem::path path;
  };
  TempDir temp_;
  const std::filesystem::path& dir_ = temp_.path;

 public:
  engine::Harness h;
};

}  // namespace telemetry_test
