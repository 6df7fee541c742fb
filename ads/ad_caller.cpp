#include "ads/ad_caller.h"

#include "ads/admob.h"
#include "ads/ads_manager.h"
#include "ads/gates.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/input/input.h"

namespace ads {

void AdCaller::awake() {
  expose("TimeCounterForAd", [this] { isShowAd = true; });
  if (_inst) return;  // a later instance stays inert
  _inst = this;
  _timeTake = time;
  engine().service<engine::Device>().set_sleep_timeout(engine::sleep_never);
  block_stage_ = engine().add_stage(
      engine::Stage::input, [this] { claim_blocked_fingers(); }, input_block_order);
}

void AdCaller::on_destroy() {
  if (_inst == this) _inst = nullptr;
  if (block_stage_ != 0) engine().remove_stage(block_stage_);
  block_stage_ = 0;
}

// Toys test the flag as well; the claims keep a finger that was down during
// the block (the tap that releases a paused timer among them) out of the
// world once the flag drops, whichever of them updates first.
void AdCaller::claim_blocked_fingers() {
  if (!isAdPanelOPen) return;
  engine::Input& input = engine().service<engine::Input>();
  for (const engine::Touch& t : input.touches()) input.claim(t.finger_id);
  input.claim(engine::Input::mouse_pointer);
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
