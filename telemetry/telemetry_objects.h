#pragma once
// The telemetry's long-lived object: the remote-configuration manager, the
// analytics facade and the game-analytics starter, kept across scene loads.
#include <cstdint>

#include "engine/core/engine.h"

namespace telemetry {

struct TelemetrySettings {
  // The number of menu themes a remote "bgSel" may name.
  int64_t theme_count = 3;
};

// Made once per run, before the first scene is loaded; the returned object
// holds FirebaseManager, AMAnalytics and Analytics.
engine::Object* create_long_lived_objects(engine::Engine& e, const TelemetrySettings& settings = {});

// A new run in the same process: the statics back to their first-run values.
void ResetRunState();

}  // namespace telemetry
