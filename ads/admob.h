#pragma once
// The ad-network facade: the fallback of the mediation facade for
// interstitials, rewarded ads and the banner. Every operation returns at once
// while "AdsStop" is set. At most one interstitial and one rewarded ad are
// held; an ad on screen is never torn down, and its successor is requested
// when it closes or fails.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "sdk/ads_network.h"

namespace ads {

class AppOpen_Code;
class BigBanner;

class Admob : public engine::Behaviour {
 public:
  // The live facade (the first one created), or null.
  static inline engine::Handle<Admob> _instance;

  bool isTestIdOn = true;
  std::string test_bannerID = "ca-app-pub-3940256099942544/6300978111";
  std::string test_interstitialID = "ca-app-pub-3940256099942544/1033173712";
  std::string test_rewardID = "ca-app-pub-3940256099942544/5224354917";
  std::string bannerID = test_bannerID;
  std::string interstitialID = test_interstitialID;
  std::string rewardID = test_rewardID;
  sdk::AdPosition adPosition = sdk::AdPosition::bottom;

  // A full-screen ad was started; the next return of focus shows no app-open ad.
  bool isPausedDuetoAd = false;
  AppOpen_Code* _appOpen = nullptr;
  BigBanner* _bigBan = nullptr;

  static inline std::shared_ptr<sdk::BannerView> bannerView;
  static inline std::shared_ptr<sdk::NetworkAd> interstitial;
  static inline std::shared_ptr<sdk::NetworkAd> rewardedAd;

  static constexpr float reward_delay_seconds = 0.2f;

  void RequestBanner();
  void BannerTop();
  void BannerBottom();
  void bannerShow();
  void bannerHide();
  void DestroyBanner();
  void RequestInterstitial();
  [[nodiscard]] bool HasAdmobInterstialAvaible();
  void ShowInterstialAd();
  void RequesRewardAd();
  [[nodiscard]] bool HasRewardedAvaiable();
  // Shows the held rewarded ad, or requests one when none can be shown.
  virtual void ShowRewardAd();
  void giveReward();
  void DelayRequest();

  [[nodiscard]] bool interstitial_on_screen() const { return inter_showing_; }
  [[nodiscard]] bool rewarded_on_screen() const { return rewarded_showing_; }

 protected:
  void awake() override;
  void start() override;
  void on_destroy() override;

 private:
  [[nodiscard]] bool ads_stop();
  [[nodiscard]] sdk::AdNetworkSdk& sdk();
  [[nodiscard]] const std::string& unit(const std::string& test, const std::string& production) const {
    return isTestIdOn ? test : production;
  }
  void Initialized();
  bool inter_showing_ = false;
  bool rewarded_showing_ = false;
  int inter_serial_ = 0;
  int rewarded_serial_ = 0;
};

}  // namespace ads
