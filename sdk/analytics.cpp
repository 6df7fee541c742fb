#include "sdk/analytics.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "sdk/analytics_stand_ins.h"

namespace sdk {

std::string_view to_string(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::available:
      return "Available";
    case DependencyStatus::unavailable_disabled:
      return "UnavailableDisabled";
    case DependencyStatus::unavailable_invalid:
      return "UnavailableInvalid";
    case DependencyStatus::unavailable_missing:
      return "UnavailableMissing";
    case DependencyStatus::unavailable_permission:
      return "UnavailablePermission";
    case DependencyStatus::unavailable_updating:
      return "UnavailableUpdating";
    case DependencyStatus::unavailable_updaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::unavailable_other:
      return "UnavailableOther";
  }
  // Reached only by a value outside the enumerators, which then reads as the catch-all status.
  return "UnavailableOther";
}

std::string_view to_string(ConsentType t) {
  switch (t) {
    case ConsentType::analytics_storage:
      return "analytics_storage";
    case ConsentType::ad_storage:
      return "ad_storage";
    case ConsentType::ad_user_data:
      return "ad_user_data";
    case ConsentType::ad_personalization:
      return "ad_personalization";
  }
  return "analytics_storage";
}

std::string_view to_string(ConsentStatus s) {
  return s == ConsentStatus::granted ? "granted" : "denied";
}

AnalyticsSdks::AnalyticsSdks(engine::Engine& e) : engine_(e) {
  // Made first so they outlive the stand-ins, which write to the log and post to the queue.
  e.service<engine::Prefs>();
  e.service<AnalyticsEventLog>();
  e.service<MainThreadQueue>();
}

AnalyticsSdks::~AnalyticsSdks() = default;

AppAnalytics& AnalyticsSdks::app_analytics() {
  // An empty slot, also after install() with a null pointer, is filled here, so the reference
  // returned is never to a missing object.
  if (!app_analytics_) app_analytics_ = std::make_unique<StandInAppAnalytics>(engine_);
  return *app_analytics_;
}

AppMetrics& AnalyticsSdks::app_metrics() {
  if (!app_metrics_) app_metrics_ = std::make_unique<StandInAppMetrics>(engine_);
  return *app_metrics_;
}

GameAnalyticsSdk& AnalyticsSdks::game_analytics() {
  if (!game_analytics_) game_analytics_ = std::make_unique<StandInGameAnalyticsSdk>(engine_);
  return *game_analytics_;
}

Attribution& AnalyticsSdks::attribution() {
  if (!attribution_) attribution_ = std::make_unique<StandInAttribution>(engine_);
  return *attribution_;
}

}  // namespace sdk
