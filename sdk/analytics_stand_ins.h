#pragma once
// Stand-ins of the analytics-side SDKs. Each report becomes one line of
// events.jsonl (see analytics_event_log.h), tagged with the SDK's name:
// "app-analytics", "app-metrics", "game-analytics", "attribution". The
// app-analytics stand-in records its setup calls and the consent it is given
// the same way, and answers its dependency check on a later frame.
#include <string>
#include <vector>

#include "sdk/analytics.h"
#include "sdk/analytics_event_log.h"
#include "sdk/dispatch.h"

namespace sdk {

class StandInAppAnalytics : public AppAnalytics {
 public:
  explicit StandInAppAnalytics(engine::Engine& e);
  ~StandInAppAnalytics() override;

  void check_and_fix_dependencies(std::function<void(DependencyStatus)> done) override;
  void set_analytics_collection_enabled(bool on) override;
  void set_user_property(std::string_view name, std::string_view value) override;
  void set_consent(const ConsentSettings& consent) override;
  void log_event(std::string_view name, const Params& params) override;

  // Scripted outcome of the dependency check and how long it takes (unscaled seconds).
  void script_dependency_check(DependencyStatus status, double seconds = 0) {
    dependency_status_ = status;
    dependency_seconds_ = seconds;
  }
  [[nodiscard]] bool collection_enabled() const { return collection_enabled_; }
  [[nodiscard]] const ConsentSettings& consent() const { return consent_; }

 private:
  AnalyticsEventLog& log_;
  MainThreadQueue& queue_;
  DependencyStatus dependency_status_ = DependencyStatus::available;
  double dependency_seconds_ = 0;
  bool collection_enabled_ = false;
  ConsentSettings consent_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// Buffers its events until send_events_buffer (or its end).
class StandInAppMetrics : public AppMetrics {
 public:
  explicit StandInAppMetrics(engine::Engine& e);
  ~StandInAppMetrics() override;
  void report_event(std::string_view name) override;
  void report_event(std::string_view name, const Params& params) override;
  void send_events_buffer() override;
  [[nodiscard]] size_t buffered() const { return buffer_.size(); }

 private:
  AnalyticsEventLog& log_;
  std::vector<std::string> buffer_;
};

class StandInGameAnalyticsSdk : public GameAnalyticsSdk {
 public:
  explicit StandInGameAnalyticsSdk(engine::Engine& e);
  void initialize() override;
  [[nodiscard]] bool initialized() const override { return initialized_; }

 private:
  AnalyticsEventLog& log_;
  bool initialized_ = false;
};

class StandInAttribution : public Attribution {
 public:
  explicit StandInAttribution(engine::Engine& e);
  void track_ad_revenue(const AdRevenue& revenue) override;

 private:
  AnalyticsEventLog& log_;
};

}  // namespace sdk
