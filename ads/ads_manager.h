#pragma once
// The mediation ad facade: starts the mediation SDK (unless "MaxAdStop" is
// set), keeps one interstitial, rewarded, banner and medium rectangle loaded
// with bounded retries, falls back to the ad-network facade (Admob) whenever a
// mediation ad is not ready, and reports every paid impression.
//
// The rewarded-ad contract: a caller stores its handler in
// AdsManager::instance->_rewarded (replacing the previous one) and asks for an
// ad; the handler runs only when a reward is granted, never on a close, a
// failure or a missing ad, and stays stored until the next request. A caller
// that wants to know when the request ended without a reward also stores
// _rewardedEndedWithoutReward.
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "sdk/ads_mediation.h"

namespace ads {

class AdsManager : public engine::Behaviour {
 public:
  // A reward handler: no parameters, no result; run only when a reward is granted.
  using Rewarded = std::function<void()>;

  // The live facade, or null.
  static inline engine::Handle<AdsManager> instance;

  // Settings of the ads object (filled from AdConfig when left empty).
  std::string maxSdkKey;
  std::string InterstitialAdUnitId_Android;
  std::string RewardedAdUnitId_Android;
  std::string BannerAdUnitId;
  std::string MRecAdUnitId;
  sdk::BannerPosition bannerPosition = sdk::BannerPosition::bottom_center;

  // The active units, copied at SDK start.
  static inline std::string InterstitialAdUnitId;
  static inline std::string RewardedAdUnitId;

  // Automatic reload attempts since the last successful load, 0 to 3.
  int interRequestTime = 0;
  int rewardRequestTime = 0;
  bool isBannerShowing = false;
  bool isMrecShowing = false;
  bool isMaxInitialized = false;

  // The handler stored by the last rewarded request.
  Rewarded _rewarded;
  // The handler stored by the last rewarded request for its end without a
  // reward: closed early, failed to display, or no ad to show. It runs at
  // most once; a granted reward drops it, and so does the next request.
  Rewarded _rewardedEndedWithoutReward;
  // Runs and drops that handler; the facades call it where a rewarded request ends unrewarded.
  void RewardedEndedWithoutReward();
  // The same on the live facade, when there is one.
  static void EndRewardedWithoutReward() {
    if (instance) instance->RewardedEndedWithoutReward();
  }

  static constexpr float retry_delay_seconds = 5.0f;
  static constexpr int max_retries = 3;

  // The only interstitial entry point (the pacing timer calls it).
  virtual void ShowInterstitial();
  // Shows a rewarded ad, mediation first, else the ad network's.
  virtual void ShowRewardedAd();
  void LoadInterstitial();
  void LoadRewardedAd();
  void RequestInter();
  void RequestVideo();
  [[nodiscard]] bool IsVideoLoaded();
  void ShowBanner();
  void HideBanner();
  void ShowMRECBanner();
  void HideMRECBanner();
  void ShowMRECBannerPosition(sdk::BannerPosition AdPos);
  void MuteAudio();
  void SelfDestroy();
  void AdRevenuePaidEvent(const std::string& adUnitId, const sdk::ImpressionInfo& impressionData);

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  [[nodiscard]] bool max_ad_stop();
  [[nodiscard]] sdk::MediationSdk& sdk();
  void LoadAds();
  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeBannerAds();
  void InitializeMRecAds();
  void InitializeRewardedAds();
  void RetryInterstitial();
  void OnRewardedAdReceivedRewardEvent();
  void OnRewardedAdHiddenEvent();
  void OnRewardedAdLoadFailedEvent();
  void OnBannerAdLoadedEvent();
  void OnBannerAdLoadFailedEvent();
  bool subscribed_ = false;
};

}  // namespace ads
