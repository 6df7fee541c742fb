#pragma once
// A run of the ad objects on the virtual clock over the stand-in SDKs, with
// every SDK outcome scripted by the test and the analytics SDKs recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "sdk/ads_mediation.h"
#include "sdk/ads_network.h"
#include "sdk/analytics.h"
#include "sdk/consent.h"

namespace ads_test {

struct RecordedEvent {
  std::string name;
  sdk::Params params;
  [[nodiscard]] const sdk::ParamValue* find(std::string_view key) const;
};

class RecordingAppAnalytics : public sdk::AppAnalytics {
 public:
  std::vector<RecordedEvent> events;
  std::vector<sdk::ConsentSettings> consents;
  void check_and_fix_dependencies(std::function<void(sdk::DependencyStatus)> done) override {
    if (done) done(sdk::DependencyStatus::available);
  }
  void set_analytics_collection_enabled(bool) override {}
  void set_user_property(std::string_view, std::string_view) override {}
  void set_consent(const sdk::ConsentSettings& c) override { consents.push_back(c); }
  void log_event(std::string_view name, const sdk::Params& params) override {
    events.push_back({std::string(name), params});
  }
};

class RecordingAttribution : public sdk::Attribution {
 public:
  std::vector<sdk::AdRevenue> records;
  void track_ad_revenue(const sdk::AdRevenue& r) override { records.push_back(r); }
};

// Clears the run-long statics; made before the engine.
struct FreshAdRun {
  FreshAdRun();
};

class AdsRun : public ::testing::Test {
 protected:
  AdsRun();
  ~AdsRun() override;

  // Creates the ad objects on a device with `memory_mb` and runs until the
  // SDKs the gates allow have started.
  void start(int memory_mb = 4096);
  // Runs frames until pred holds (at most max_seconds of game time).
  bool run_until(const std::function<bool()>& pred, double max_seconds = 10) { return h.run_until(pred, max_seconds); }

  [[nodiscard]] engine::Engine& e() { return h.engine(); }
  [[nodiscard]] engine::PrefStore& prefs() { return e().service<engine::Prefs>().game(); }
  [[nodiscard]] sdk::MediationSdk& mediation() { return e().service<sdk::MediationSdk>(); }
  [[nodiscard]] sdk::AdNetworkSdk& network() { return e().service<sdk::AdNetworkSdk>(); }
  [[nodiscard]] sdk::ConsentSdk& consent() { return e().service<sdk::ConsentSdk>(); }

  FreshAdRun fresh_;
  std::filesystem::path dir_;
  engine::Harness h;
  RecordingAppAnalytics* analytics = nullptr;
  RecordingAttribution* attribution = nullptr;
};

}  // namespace ads_test
