/*
 * Drives the mediation SDK's interstitial, rewarded, banner and medium-rectangle ads, with Admob
 * as fallback for the first three. awake schedules LoadAds, which initializes the SDK;
 * OnSdkInitialized then installs the event handlers, creates the banners and starts the first
 * loads. From there the SDK's events trigger reloads and a limited number of retries. A caller of
 * ShowRewardedAd sets _rewarded and _rewardedEndedWithoutReward beforehand and learns the outcome
 * through them.
 */
#include "ads/ads_manager.h"

#include "ads/ad_settings.h"
#include "ads/admob.h"
#include "ads/gates.h"
#include "ads/revenue.h"
#include "ads/user_inactivity_checker.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"

namespace ads {

using sdk::AdFormat;

namespace {
// Anything but "top" means bottom, so "center" also ends up at the bottom here, unlike in the ad
// network's ad_position.
sdk::BannerPosition banner_position(const std::string& s) {
  return s == "top" ? sdk::BannerPosition::top_center : sdk::BannerPosition::bottom_center;
}
void reset_inactivity_timer() {
  if (UserInactivityChecker::instance) UserInactivityChecker::instance->Resettime();
}
}  // namespace

sdk::MediationSdk& AdsManager::sdk() { return engine().service<sdk::MediationSdk>(); }
bool AdsManager::max_ad_stop() { return gate_set(engine(), key_max_ad_stop); }

void AdsManager::awake() {
  // A second manager leaves before it exposes or schedules anything, so it cannot start the SDK
  // again or replace the first one's handlers.
  if (instance && instance != this) {
    engine().destroy(&object());
    return;
  }
  instance = this;
  const AdSettings& s = engine().service<AdConfig>().settings;
  // Ids already set on the object win; the settings fill in only the empty ones.
  if (maxSdkKey.empty()) maxSdkKey = s.maxSdkKey;
  if (InterstitialAdUnitId_Android.empty()) InterstitialAdUnitId_Android = s.InterstitialAdUnitId_Android;
  if (RewardedAdUnitId_Android.empty()) RewardedAdUnitId_Android = s.RewardedAdUnitId_Android;
  if (BannerAdUnitId.empty()) BannerAdUnitId = s.BannerAdUnitId;
  if (MRecAdUnitId.empty()) MRecAdUnitId = s.MRecAdUnitId;
  bannerPosition = banner_position(s.bannerPosition);
  engine().keep_across_loads(&object());
  // invoke looks these up by name, so the strings must match those used below and in the retry
  // code.
  expose("LoadAds", [this] { LoadAds(); });
  expose("LoadInterstitial", [this] { LoadInterstitial(); });
  expose("LoadRewardedAd", [this] { LoadRewardedAd(); });
  invoke("LoadAds", 0.01f);
}

void AdsManager::on_destroy() {
  // A duplicate stops here and leaves the registered manager's handlers installed.
  if (instance != this) return;
  instance = nullptr;
  // The handlers hold a raw this, so one left installed past this point could call into a
  // destroyed object. subscribed_ skips the step when no handler was ever installed.
  if (subscribed_)
    for (AdFormat f : {AdFormat::interstitial, AdFormat::rewarded, AdFormat::banner, AdFormat::mrec})
      sdk().events(f) = {};
}

void AdsManager::LoadAds() {
  // With the gate set the SDK is not initialized from here, so no handlers are installed and no
  // banners created.
  if (max_ad_stop()) return;
  InterstitialAdUnitId = InterstitialAdUnitId_Android;
  RewardedAdUnitId = RewardedAdUnitId_Android;
  sdk().set_sdk_key(maxSdkKey);
  // The SDK may answer after this object is destroyed, so the callback holds a handle and not
  // this.
  engine::Handle<AdsManager> self(this);
  sdk().initialize([self] {
    if (AdsManager* m = self.get()) m->OnSdkInitialized();
  });
}

void AdsManager::OnSdkInitialized() {
  // Has to come first: the interstitial and rewarded set-up return at once while it is false.
  isMaxInitialized = true;
  subscribed_ = true;
  InitializeInterstitialAds();
  InitializeBannerAds();
  InitializeMRecAds();
  InitializeRewardedAds();
}

// --- Interstitial ---

void AdsManager::InitializeInterstitialAds() {
  if (max_ad_stop() || !isMaxInitialized) return;
  auto& ev = sdk().events(AdFormat::interstitial);
  // A successful load restores the full number of retries, so the limit applies to failures since
  // the last load.
  ev.loaded = [this](const std::string&) { interRequestTime = 0; };
  ev.load_failed = [this](const std::string&, const sdk::AdError&) { RetryInterstitial(); };
  ev.display_failed = [this](const std::string&, const sdk::AdError&) { RetryInterstitial(); };
  // Closing the ad sets the time scale to 1 whatever it was before, so a pause made through the
  // time scale ends with the ad.
  ev.hidden = [this](const std::string&) {
    invoke("LoadInterstitial", 0.5f);
    engine().time().set_time_scale(1);
  };
  ev.revenue_paid = [this](const std::string& unit, const sdk::ImpressionInfo& info) { AdRevenuePaidEvent(unit, info); };
  LoadInterstitial();
}

// interRequestTime counts the retries since the last successful load. With max_retries at 3,
// counts 0, 1 and 2 each schedule another load, and count 3 ends the series. RequestInter and
// ShowInterstitial can still start a load after that.
void AdsManager::RetryInterstitial() {
  if (interRequestTime > max_retries - 1) return;
  ++interRequestTime;
  invoke("LoadInterstitial", retry_delay_seconds);
  engine().time().set_time_scale(1);
}

void AdsManager::LoadInterstitial() {
  if (max_ad_stop() || !isMaxInitialized) return;
  MuteAudio();
  sdk().load(AdFormat::interstitial, InterstitialAdUnitId);
}

void AdsManager::RequestInter() {
  if (max_ad_stop()) return;
  if (isMaxInitialized && !sdk().is_ready(AdFormat::interstitial, InterstitialAdUnitId)) LoadInterstitial();
}

void AdsManager::ShowInterstitial() {
  if (isMaxInitialized && sdk().is_ready(AdFormat::interstitial, InterstitialAdUnitId) && !max_ad_stop()) {
    // Admob keeps this mark for mediation ads as well. It is set before show, so it is already in
    // place when the ad takes the focus.
    if (Admob::_instance) Admob::_instance->isPausedDuetoAd = true;
    sdk().show(AdFormat::interstitial, InterstitialAdUnitId);
    return;
  }
  // No mediation ad can be shown, so one is requested for a later call while the ad network serves
  // this one.
  LoadInterstitial();
  Admob* network = Admob::_instance.get();
  if (!network) return;
  // The ad network marks the pause itself, and only when it has an ad to show.
  if (network->HasAdmobInterstialAvaible())
    network->ShowInterstialAd();
  else
    network->RequestInterstitial();
}

// --- Rewarded ---

void AdsManager::InitializeRewardedAds() {
  if (max_ad_stop() || !isMaxInitialized) return;
  auto& ev = sdk().events(AdFormat::rewarded);
  ev.loaded = [this](const std::string&) { rewardRequestTime = 0; };
  ev.load_failed = [this](const std::string&, const sdk::AdError&) { OnRewardedAdLoadFailedEvent(); };
  ev.display_failed = [this](const std::string&, const sdk::AdError&) { RewardedEndedWithoutReward(); };
  ev.hidden = [this](const std::string&) { OnRewardedAdHiddenEvent(); };
  ev.received_reward = [this](const std::string&) { OnRewardedAdReceivedRewardEvent(); };
  ev.revenue_paid = [this](const std::string& unit, const sdk::ImpressionInfo& info) { AdRevenuePaidEvent(unit, info); };
  LoadRewardedAd();
}

// Counts like RetryInterstitial but leaves the time scale alone.
void AdsManager::OnRewardedAdLoadFailedEvent() {
  if (rewardRequestTime > max_retries - 1) return;
  ++rewardRequestTime;
  invoke("LoadRewardedAd", retry_delay_seconds);
}

void AdsManager::OnRewardedAdHiddenEvent() {
  LoadRewardedAd();
  reset_inactivity_timer();
  RewardedEndedWithoutReward();  // nothing left to run after a reward
}

void AdsManager::OnRewardedAdReceivedRewardEvent() {
  // The granted ad is still on screen: its successor is loaded when it closes.
  rewardRequestTime = 0;
  reset_inactivity_timer();
  // Cleared before the reward runs, so the hidden event that follows does not report a second
  // outcome. A reward callback that installs a new one for the next ad also keeps it this way.
  _rewardedEndedWithoutReward = nullptr;
  if (_rewarded) _rewarded();
}

// The callback is moved out and the member cleared before the call, so it runs once per attempt
// and may itself prepare the next one. The explicit nullptr is needed because a move does not
// promise to leave its source empty.
void AdsManager::RewardedEndedWithoutReward() {
  Rewarded ended = std::move(_rewardedEndedWithoutReward);
  _rewardedEndedWithoutReward = nullptr;
  if (ended) ended();
}

void AdsManager::LoadRewardedAd() {
  if (max_ad_stop()) return;
  MuteAudio();
  sdk().load(AdFormat::rewarded, RewardedAdUnitId);
}

void AdsManager::RequestVideo() {
  if (max_ad_stop()) return;
  if (isMaxInitialized && !sdk().is_ready(AdFormat::rewarded, RewardedAdUnitId)) LoadRewardedAd();
}

// Answers for the mediation SDK alone; a rewarded ad held by Admob does not count.
bool AdsManager::IsVideoLoaded() { return isMaxInitialized && sdk().is_ready(AdFormat::rewarded, RewardedAdUnitId); }

void AdsManager::ShowRewardedAd() {
  if (!isMaxInitialized) {
    RewardedEndedWithoutReward();
    return;
  }
  // The SDK is up but has no ad ready, or its gate is set. Admob then takes over the whole
  // attempt, including the report when it has nothing to show either.
  if (!sdk().is_ready(AdFormat::rewarded, RewardedAdUnitId) || pref_int(engine(), key_max_ad_stop) != 0) {
    LoadRewardedAd();
    // The ad network marks the pause itself, and only when it shows an ad.
    if (Admob::_instance)
      Admob::_instance->ShowRewardAd();
    else
      RewardedEndedWithoutReward();
    return;
  }
  if (Admob::_instance) Admob::_instance->isPausedDuetoAd = true;
  sdk().show(AdFormat::rewarded, RewardedAdUnitId);
}

// --- Banner and medium rectangle ---

void AdsManager::InitializeBannerAds() {
  if (max_ad_stop()) return;
  // The handlers go in before create_banner, so the result of the first load finds them in place.
  auto& ev = sdk().events(AdFormat::banner);
  ev.loaded = [this](const std::string&) { OnBannerAdLoadedEvent(); };
  ev.load_failed = [this](const std::string&, const sdk::AdError&) { OnBannerAdLoadFailedEvent(); };
  ev.revenue_paid = [this](const std::string& unit, const sdk::ImpressionInfo& info) { AdRevenuePaidEvent(unit, info); };
  sdk().create_banner(AdFormat::banner, BannerAdUnitId, bannerPosition);
  sdk().set_banner_background(AdFormat::banner, {0, 0, 0, 0});
}

// The ad network's banner is hidden before this one is shown, so that the two do not overlap.
void AdsManager::OnBannerAdLoadedEvent() {
  isBannerShowing = true;
  if (Admob::_instance) Admob::_instance->bannerHide();
  ShowBanner();
}

void AdsManager::OnBannerAdLoadFailedEvent() {
  // Must be false before bannerShow is called, which tests it and would otherwise hide the ad
  // network's banner instead of showing it.
  isBannerShowing = false;
  if (Admob::_instance) Admob::_instance->bannerShow();
  HideBanner();
}

void AdsManager::InitializeMRecAds() {
  if (max_ad_stop()) return;
  auto& ev = sdk().events(AdFormat::mrec);
  ev.revenue_paid = [this](const std::string& unit, const sdk::ImpressionInfo& info) { AdRevenuePaidEvent(unit, info); };
  // isMrecShowing records whether the last load succeeded, not whether the rectangle is visible;
  // ShowMRECBanner and HideMRECBanner leave it unchanged.
  ev.loaded = [this](const std::string&) { isMrecShowing = true; };
  ev.load_failed = [this](const std::string&, const sdk::AdError&) { isMrecShowing = false; };
  sdk().create_banner(AdFormat::mrec, MRecAdUnitId, sdk::BannerPosition::top_center);
}

void AdsManager::ShowBanner() {
  if (max_ad_stop()) return;
  sdk().show_banner(AdFormat::banner);
}
void AdsManager::HideBanner() {
  if (max_ad_stop()) return;
  sdk().hide_banner(AdFormat::banner);
}
void AdsManager::ShowMRECBanner() {
  if (max_ad_stop()) return;
  sdk().show_banner(AdFormat::mrec);
}
void AdsManager::HideMRECBanner() {
  if (max_ad_stop()) return;
  sdk().hide_banner(AdFormat::mrec);
}
// Moves the rectangle by creating it again at the new position under the same unit id, then shows
// it.
void AdsManager::ShowMRECBannerPosition(sdk::BannerPosition AdPos) {
  sdk().create_banner(AdFormat::mrec, MRecAdUnitId, AdPos);
  sdk().show_banner(AdFormat::mrec);
}

// An unset "Audio" preference counts as 1, so only a stored 0 mutes the ads. Both load methods
// call this first, so a changed setting reaches the SDK with the next load.
void AdsManager::MuteAudio() {
  if (max_ad_stop()) return;
  sdk().set_muted(pref_int(engine(), "Audio", 1) == 0);
}

void AdsManager::SelfDestroy() {
  if (instance == this) instance = nullptr;
  engine().destroy(&object());
}

void AdsManager::AdRevenuePaidEvent(const std::string& adUnitId, const sdk::ImpressionInfo& impressionData) {
  report_mediation_revenue(engine(), adUnitId, impressionData);
}

}  // namespace ads
