/*
 * Keeps one facade alive across scene loads and turns each report into an SDK event followed by a
 * flush, so that events do not sit in the buffer. The second component only starts its SDK.
 */
#include "telemetry/am_analytics.h"

#include "engine/core/engine.h"
#include "sdk/analytics.h"

namespace telemetry {

void AMAnalytics::awake() {
  if (inst && inst != this) {
    engine().destroy(&object());
    return;
  }
  inst = this;
  engine().keep_across_loads(&object());
}

void AMAnalytics::on_destroy() {
  // A duplicate that awake has destroyed must not clear the live facade's handle.
  if (inst == this) inst = nullptr;
}

void AMAnalytics::ReportEvent(std::string_view message) {
  sdk::AppMetrics& metrics = engine().service<sdk::AnalyticsSdks>().app_metrics();
  metrics.report_event(message);
  metrics.send_events_buffer();
}

void AMAnalytics::ReportEvent(std::string_view eventName, std::string_view message) {
  engine::Engine& e = engine();
  sdk::AppMetrics& metrics = e.service<sdk::AnalyticsSdks>().app_metrics();
  // For example, "RewardedEvents" with "OnItemSelection", sent from "MainMenu", carries the pair
  // OnItemSelection = MainMenu.
  metrics.report_event(eventName, {{std::string(message), e.active_scene_name()}});
  metrics.send_events_buffer();
}

void Analytics::awake() {
  engine().service<sdk::AnalyticsSdks>().game_analytics().initialize();
}

}  // namespace telemetry
