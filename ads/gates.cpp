/*
 * Looks up the preference store and the device through the engine on each call and caches nothing,
 * so a changed gate acts at the next check.
 */
#include "ads/gates.h"

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"

namespace ads {

int pref_int(engine::Engine& e, std::string_view key, int default_value) {
  return e.service<engine::Prefs>().game().get_int(key, default_value);
}

bool internet_reachable(engine::Engine& e) {
  return e.service<engine::Device>().reachability() != engine::Reachability::not_reachable;
}

}  // namespace ads
