/*
 * Requests, shows and replaces the ad network's banner, interstitial and rewarded ad. start
 * initializes the SDK, whose callback sends the first requests; after that, a full-screen ad that
 * closes or fails to show asks for its successor. The ad objects are static, while the on-screen
 * flags and request serials belong to the instance. SDK callbacks reach the instance through a
 * Handle, since it may be gone by then. The outcome of a rewarded ad goes to the callbacks held by
 * AdsManager, so those have to be set before the ad is shown.
 */
#include "ads/admob.h"

#include "ads/ad_settings.h"
#include "ads/ads_manager.h"
#include "ads/app_open_code.h"
#include "ads/big_banner.h"
#include "ads/gates.h"
#include "ads/revenue.h"
#include "ads/user_inactivity_checker.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace ads {

using sdk::AdFormat;

namespace {
// Text other than "top" or "center" means bottom, so a misspelt setting still gives a valid
// position.
sdk::AdPosition ad_position(const std::string& s) {
  if (s == "top") return sdk::AdPosition::top;
  if (s == "center") return sdk::AdPosition::center;
  return sdk::AdPosition::bottom;
}
void reset_inactivity_timer() {
  if (UserInactivityChecker::instance) UserInactivityChecker::instance->Resettime();
}
}  // namespace

sdk::AdNetworkSdk& Admob::sdk() { return engine().service<sdk::AdNetworkSdk>(); }
bool Admob::ads_stop() { return gate_set(engine(), key_ads_stop); }

void Admob::awake() {
  if (!_instance) _instance = this;
  _appOpen = get_component<AppOpen_Code>();
  if (!_bigBan) _bigBan = get_component<BigBanner>();
  const AdSettings& s = engine().service<AdConfig>().settings;
  isTestIdOn = s.isTestIdOn;
  bannerID = s.bannerID;
  interstitialID = s.interstitialID;
  rewardID = s.rewardID;
  adPosition = ad_position(s.adPosition);
  // invoke finds these methods by name, so the strings must match the ones passed to it in the
  // callbacks below.
  expose("RequestInterstitial", [this] { RequestInterstitial(); });
  expose("DelayRequest", [this] { DelayRequest(); });
  expose("giveReward", [this] { giveReward(); });
}

void Admob::start() {
  if (ads_stop()) return;
  sdk().set_pause_app_in_background(true);
  // Initialization can finish after this object is destroyed; the handle then yields null and no
  // ad is requested.
  engine::Handle<Admob> self(this);
  sdk().initialize([self] {
    if (Admob* a = self.get()) a->Initialized();
  });
}

void Admob::Initialized() {
  RequestBanner();
  RequestInterstitial();
  if (_appOpen) _appOpen->LoadOpenApp();
  if (_bigBan) _bigBan->RequestBanner();
  RequesRewardAd();
}

// The ads are static and would outlive the object, so the registered instance releases them.
// Another instance must leave them alone, as they are in use by the registered one.
void Admob::on_destroy() {
  if (_instance != this) return;
  _instance = nullptr;
  for (auto* held : {&interstitial, &rewardedAd}) {
    if (*held) (*held)->destroy();
    held->reset();
  }
  if (bannerView) bannerView->destroy();
  bannerView.reset();
}

// --- Banner ---

void Admob::RequestBanner() {
  if (ads_stop()) return;
  // The old view is destroyed before its pointer is overwritten, because nothing here could reach
  // it afterwards.
  if (bannerView) bannerView->destroy();
  bannerView = sdk().create_banner_view(unit(test_bannerID, bannerID), AdFormat::banner, adPosition);
  bannerView->on_load_failed = [](const sdk::AdError& err) {
    engine::Log::info("ads", "Banner view failed to load an ad with error : " + err.message);
  };
  engine::Engine* e = &engine();
  bannerView->on_paid = [e](const sdk::AdValue& v) { report_network_revenue(*e, v); };
  bannerView->load();
}

void Admob::BannerTop() {
  if (ads_stop()) return;
  if (bannerView) bannerView->set_position(sdk::AdPosition::top);
}

void Admob::BannerBottom() {
  if (ads_stop()) return;
  if (bannerView) bannerView->set_position(sdk::AdPosition::bottom);
}

void Admob::bannerShow() {
  if (ads_stop()) return;
  // The mediation banner has priority while its gate is open and it reports itself loaded; this
  // banner then hides, so that the two do not share the screen.
  const bool mediation_banner_in_use =
      pref_int(engine(), key_max_ad_stop) == 0 && AdsManager::instance && AdsManager::instance->isBannerShowing;
  if (mediation_banner_in_use) {
    if (bannerView) bannerView->hide();
    return;
  }
  if (bannerView)
    bannerView->show();
  else
    RequestBanner();
}

void Admob::bannerHide() {
  if (ads_stop()) return;
  if (bannerView) bannerView->hide();
}

void Admob::DestroyBanner() {
  if (ads_stop()) return;
  if (bannerView) bannerView->destroy();
  bannerView.reset();
}

// --- Interstitial ---

void Admob::RequestInterstitial() {
  if (ads_stop()) return;
  // An ad on screen stays; its close or failure asks for the next one.
  if (inter_showing_) return;
  if (interstitial) interstitial->destroy();
  interstitial.reset();
  // The serial marks the latest request. If requests 1 and 2 are both pending, inter_serial_ is 2,
  // so the answer to 1 is destroyed on arrival and the answer to 2 is kept.
  const int serial = ++inter_serial_;
  engine::Handle<Admob> self(this);
  sdk().load(AdFormat::interstitial, unit(test_interstitialID, interstitialID),
             [self, serial](std::shared_ptr<sdk::NetworkAd> ad, std::optional<sdk::AdError> error) {
               Admob* a = self.get();
               // A failed load leaves the slot empty; the next call of HasAdmobInterstialAvaible
               // requests again.
               if (!ad || error) return;
               // The ad is also dropped when the facade is gone or an interstitial has come on
               // screen meanwhile, since storing it would replace the one being shown.
               if (!a || serial != a->inter_serial_ || a->inter_showing_) {
                 ad->destroy();  // a newer request replaced this one
                 return;
               }
               engine::Engine* e = &a->engine();
               ad->on_paid = [e](const sdk::AdValue& v) { report_network_revenue(*e, v); };
               ad->on_closed = [self] {
                 if (Admob* m = self.get()) {
                   // The flag has to drop before the request runs, because RequestInterstitial
                   // returns early while it is set.
                   m->inter_showing_ = false;
                   m->invoke("RequestInterstitial", 0);
                 }
               };
               ad->on_failed_to_show = [self](const sdk::AdError& err) {
                 engine::Log::info("ads", "Interstitial ad failed to load: " + err.message);
                 if (Admob* m = self.get()) {
                   m->inter_showing_ = false;
                   m->invoke("RequestInterstitial", 0);
                 }
               };
               interstitial = std::move(ad);
             });
}

// More than a query: with nothing to show it starts a request and then looks again. The second
// look succeeds only if the SDK delivers the ad within the load call; otherwise this returns false
// and a later call finds the ad.
bool Admob::HasAdmobInterstialAvaible() {
  if (ads_stop()) return false;
  if (!interstitial || !interstitial->can_show()) RequestInterstitial();
  return interstitial && interstitial->can_show();
}

void Admob::ShowInterstialAd() {
  if (ads_stop()) return;
  if (!interstitial || !interstitial->can_show()) return;
  // Set before show, so that a failure reported from inside show can clear it. Set afterwards, it
  // would stay true and block all further requests.
  inter_showing_ = true;
  interstitial->show();
  isPausedDuetoAd = true;
}

// --- Rewarded ---

void Admob::RequesRewardAd() {
  if (ads_stop()) return;
  if (rewarded_showing_) return;
  if (rewardedAd) rewardedAd->destroy();
  rewardedAd.reset();
  const int serial = ++rewarded_serial_;
  engine::Handle<Admob> self(this);
  sdk().load(AdFormat::rewarded, unit(test_rewardID, rewardID),
             [self, serial](std::shared_ptr<sdk::NetworkAd> ad, std::optional<sdk::AdError> error) {
               Admob* a = self.get();
               if (!ad || error) return;
               if (!a || serial != a->rewarded_serial_ || a->rewarded_showing_) {
                 ad->destroy();
                 return;
               }
               engine::Engine* e = &a->engine();
               ad->on_paid = [e](const sdk::AdValue& v) { report_network_revenue(*e, v); };
               ad->on_closed = [self] {
                 if (Admob* m = self.get()) {
                   m->rewarded_showing_ = false;
                   m->invoke("DelayRequest", 0);
                 }
                 reset_inactivity_timer();
                 AdsManager::EndRewardedWithoutReward();  // nothing left to run after a reward
               };
               ad->on_failed_to_show = [self](const sdk::AdError& err) {
                 engine::Log::info("ads", "Rewarded ad failed to load: " + err.message);
                 if (Admob* m = self.get()) {
                   m->rewarded_showing_ = false;
                   m->invoke("DelayRequest", 0);
                 }
                 AdsManager::EndRewardedWithoutReward();
               };
               rewardedAd = std::move(ad);
             });
}

// Starts a request when nothing can be shown, in the same way as HasAdmobInterstialAvaible.
bool Admob::HasRewardedAvaiable() {
  if (ads_stop()) return false;
  if (!rewardedAd || !rewardedAd->can_show()) RequesRewardAd();
  return rewardedAd && rewardedAd->can_show();
}

// Both early exits report the end without a reward, so a caller waiting for the outcome is not
// left hanging. The ad requested in the second one is for a later call; it is not shown when it
// arrives.
void Admob::ShowRewardAd() {
  if (ads_stop()) {
    AdsManager::EndRewardedWithoutReward();
    return;
  }
  if (!rewardedAd || !rewardedAd->can_show()) {
    RequesRewardAd();
    AdsManager::EndRewardedWithoutReward();
    return;
  }
  rewarded_showing_ = true;
  engine::Handle<Admob> self(this);
  rewardedAd->show([self] {
    // The granted ad is still on screen: the next one is requested when it closes.
    // The reward follows shortly, so the close that comes first is no end without one.
    if (AdsManager::instance) AdsManager::instance->_rewardedEndedWithoutReward = nullptr;
    if (Admob* m = self.get()) m->invoke("giveReward", reward_delay_seconds);
    reset_inactivity_timer();
  });
  isPausedDuetoAd = true;
}

// Runs the callback that _rewarded holds now, not the one it held when the ad was shown, so it
// must stay in place until the delay after the grant has passed.
void Admob::giveReward() {
  if (AdsManager::instance && AdsManager::instance->_rewarded) AdsManager::instance->_rewarded();
}

void Admob::DelayRequest() { RequesRewardAd(); }

}  // namespace ads
