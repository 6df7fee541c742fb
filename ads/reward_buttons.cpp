/*
 * Wires reward buttons to the ad facades and notes when a rewarded ad was ready. A button decides
 * once, in awake, whether to hide or to listen for clicks, and each click picks one of two facades
 * from a stored preference.
 */
#include "ads/reward_buttons.h"

#include "ads/admob.h"
#include "ads/ads_manager.h"
#include "ads/gates.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace ads {

void RewardedVideoAdCaller::awake() {
  auto& e = engine();
  if (isRewardAd && (pref_int(e, object().name()) == 1 || gate_set(e, key_ads_stop))) {
    object().set_active(false);
    return;
  }
  if (auto* b = get_component<engine::Button>()) {
    // The listener holds a handle, so a click arriving after this component is gone does nothing.
    engine::Handle<RewardedVideoAdCaller> self(this);
    b->on_click.add_listener([self] {
      if (RewardedVideoAdCaller* c = self.get()) c->WatchRewardedVideo();
    });
  }
}

void RewardedVideoAdCaller::WatchRewardedVideo() {
  if (AdsManager::instance) AdsManager::instance->_rewarded = [] {};
  if (pref_int(engine(), key_max_ad_stop) != 0) {
    if (Admob::_instance) Admob::_instance->ShowRewardAd();
  } else if (AdsManager::instance) {
    AdsManager::instance->ShowRewardedAd();
  }
}

void WatchVideo::awake() {
  if (!instance) instance = this;
}

void WatchVideo::on_destroy() {
  // A duplicate that never became the instance must not clear it.
  if (instance == this) instance = nullptr;
}

void WatchVideo::CallRewardedAd() {
  if (internet_reachable(engine()) && Admob::_instance && Admob::_instance->HasRewardedAvaiable())
    ischeckWatchvedio = true;
}

}  // namespace ads
