/*
 * Sets the ad gates from the device's memory size, before looking whether another instance exists.
 */
#include "ads/ads_ids.h"

#include "ads/gates.h"
#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"

namespace ads {

void AdsIds::awake() {
  auto& e = engine();
  auto& prefs = e.service<engine::Prefs>().game();
  if (e.service<engine::Device>().system_memory_mb() <= no_ads_max_mb) {
    prefs.set_int(key_no_ads, 1);
    prefs.set_int(key_ads_stop, 1);
    prefs.set_int(key_max_ad_stop, 1);
  }
  // The limits are inclusive: 2050 MB sets this gate, 2051 MB does not.
  if (e.service<engine::Device>().system_memory_mb() <= mediation_max_mb) prefs.set_int(key_max_ad_stop, 1);
  if (!instance)
    instance = this;
  else
    e.destroy(&object());
  e.keep_across_loads(&object());
}

void AdsIds::on_destroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace ads
