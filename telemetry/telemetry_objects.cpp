/*
 * Builds the telemetry object with its three components and, between runs in one process, clears
 * the statics they leave behind.
 */
#include "telemetry/telemetry_objects.h"

#include "telemetry/am_analytics.h"
#include "telemetry/firebase_manager.h"

namespace telemetry {

engine::Object* create_long_lived_objects(engine::Engine& e, const TelemetrySettings& settings) {
  engine::Object* o = e.create("Telemetry");
  e.keep_across_loads(o);
  o->add_component<Analytics>();
  o->add_component<AMAnalytics>();
  // Its editor-set field goes in before it starts up.
  o->set_active(false);
  o->add_component<FirebaseManager>()->themeCount = settings.theme_count;
  // Activating earlier would start the manager with the built-in theme count.
  o->set_active(true);
  return o;
}

void ResetRunState() {
  FirebaseManager::ResetRunState();
  AMAnalytics::inst = nullptr;
}

}  // namespace telemetry
