/*
 * Turns SDK calls into report lines for the shared event log, tagged with the name of the SDK. App
 * metrics keeps its finished lines in a buffer until they are sent or it is destroyed; the others
 * write theirs at once. The dependency check writes no line and answers through the main-thread
 * queue instead.
 */
#include "sdk/analytics_stand_ins.h"

#include "engine/core/engine.h"

namespace sdk {

namespace {
constexpr std::string_view app_analytics_name = "app-analytics";
constexpr std::string_view app_metrics_name = "app-metrics";
constexpr std::string_view game_analytics_name = "game-analytics";
constexpr std::string_view attribution_name = "attribution";
}  // namespace

// --- App analytics ---

StandInAppAnalytics::StandInAppAnalytics(engine::Engine& e)
    : log_(e.service<AnalyticsEventLog>()), queue_(e.service<MainThreadQueue>()) {}

// Expires the weak pointers held by queued dependency checks, so a check still waiting never calls
// done after this object is gone.
StandInAppAnalytics::~StandInAppAnalytics() {
  life_.reset();
}

void StandInAppAnalytics::check_and_fix_dependencies(std::function<void(DependencyStatus)> done) {
  // The scripted status is copied now, so scripting another one later affects only later checks;
  // even a delay of 0 waits for a drain.
  queue_.post_after(dependency_seconds_,
                    [weak = std::weak_ptr<int>(life_), status = dependency_status_, done = std::move(done)] {
                      if (weak.lock() && done) done(status);
                    });
}

void StandInAppAnalytics::set_analytics_collection_enabled(bool on) {
  collection_enabled_ = on;
  log_.write(app_analytics_name, "set_analytics_collection_enabled", {{"enabled", on}});
}

void StandInAppAnalytics::set_user_property(std::string_view name, std::string_view value) {
  log_.write(app_analytics_name, "set_user_property", {{std::string(name), std::string(value)}});
}

void StandInAppAnalytics::set_consent(const ConsentSettings& consent) {
  // Merges: after ad_storage granted, a call with only analytics_storage denied leaves both in
  // consent_, but its line lists just analytics_storage.
  for (const auto& [type, status] : consent) consent_[type] = status;
  Params params;
  for (const auto& [type, status] : consent)
    params.push_back({std::string(to_string(type)), std::string(to_string(status))});
  log_.write(app_analytics_name, "set_consent", params);
}

void StandInAppAnalytics::log_event(std::string_view name, const Params& params) {
  log_.write(app_analytics_name, name, params);
}

// --- App metrics ---

StandInAppMetrics::StandInAppMetrics(engine::Engine& e) : log_(e.service<AnalyticsEventLog>()) {}

StandInAppMetrics::~StandInAppMetrics() {
  send_events_buffer();
}

void StandInAppMetrics::report_event(std::string_view name) {
  // The line is made now so it carries the time of the event: reported at 5.5 and sent at 9, it
  // still says 5.5.
  buffer_.push_back(log_.line(app_metrics_name, name, {}));
}

void StandInAppMetrics::report_event(std::string_view name, const Params& params) {
  buffer_.push_back(log_.line(app_metrics_name, name, params));
}

void StandInAppMetrics::send_events_buffer() {
  log_.write(buffer_);
  buffer_.clear();
}

// --- Game analytics ---

StandInGameAnalyticsSdk::StandInGameAnalyticsSdk(engine::Engine& e) : log_(e.service<AnalyticsEventLog>()) {}

void StandInGameAnalyticsSdk::initialize() {
  // Repeated calls leave a single initialize line.
  if (initialized_) return;
  initialized_ = true;
  log_.write(game_analytics_name, "initialize", {});
}

// --- Attribution ---

StandInAttribution::StandInAttribution(engine::Engine& e) : log_(e.service<AnalyticsEventLog>()) {}

void StandInAttribution::track_ad_revenue(const AdRevenue& r) {
  log_.write(attribution_name, "ad_revenue",
             {{"source", r.source},
              {"revenue", r.revenue},
              {"currency", r.currency},
              {"network", r.network},
              {"ad_unit", r.ad_unit},
              {"ad_format", r.ad_format},
              {"placement", r.placement}});
}

}  // namespace sdk
