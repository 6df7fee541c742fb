#include "ads/ad_caller.h"

#include "ads/admob.h"
#include "ads/ads_manager.h"
#include "ads/gates.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"

namespace ads {

void AdCaller::awake() {
  expose("TimeCounterForAd", [this] { isShowAd = true; });
  if (_inst) return;  // a later instance stays inert
  _inst = this;
  _timeTake = time;
  engine().service<engine::Device>().set_sleep_timeout(engine::sleep_never);
}

void AdCaller::on_destroy() {
  if (_inst == this) _inst = nullptr;
}

void AdCaller::callads2() {
  if (!engine::Engine::has_current()) return;
  engine::Engine& e = engine::Engine::current();
  if (gate_set(e, key_no_ads) || !internet_reachable(e)) return;
  if (AdsManager::instance) {
    AdsManager::instance->ShowInterstitial();
  } else if (Admob* network = Admob::_instance.get()) {
    // Without the mediation facade the ad network still serves.
    if (network->HasAdmobInterstialAvaible()) network->ShowInterstialAd();
  }
}

void AdCaller::callads() {
  if (!isShowAd) {
    engine::Log::info("ads", "wait 30 sec for ad");
    return;
  }
  callads2();
  isShowAd = false;
  engine::Log::info("ads", "show int ad");
  invoke("TimeCounterForAd", time);
}

void AdCaller::resetTimer() {
  time = _timeTake;
  invoke("TimeCounterForAd", time);
  isShowAd = false;
}

void AdCaller::ChangeTimeFromRemote() {
  time = remoteTakeTime;
  _timeTake = remoteTakeTime;
}

void AdCaller::ShowAds(bool val, int /*p*/) {
  if (val) callads2();
}

}  // namespace ads
