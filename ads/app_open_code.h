#pragma once
// The app-open ad: loaded after the ad network starts, shown when the player
// returns to the app, unless the focus comes back from a full-screen ad or the
// held ad is older than four hours. Returns at once while "NoAds" is set.
#include <chrono>
#include <memory>
#include <string>

#include "ads/ad_clock.h"
#include "engine/core/component.h"
#include "sdk/ads_network.h"

namespace ads {

class AppOpen_Code : public engine::Behaviour {
 public:
  std::string AppOpenId;
  std::string screenOrientation = "portrait";
  std::shared_ptr<sdk::NetworkAd> _ad;
  bool isShowingAd = false;
  static constexpr std::chrono::hours TIMEOUT{4};
  AdClock::TimePoint _expireTime{};
  // When true a return of focus does not try the app-open ad.
  bool APPopendelay = false;

  void LoadOpenApp();
  void CallingAppOpen() { LoadOpenApp(); }
  void ShowAppOpenAdIfAvailable();
  // True while an ad is held and still fresh (before _expireTime).
  [[nodiscard]] bool IsAppOpenAdTimedOut();

 protected:
  void awake() override;
  void on_application_focus(bool focus) override;
  void on_destroy() override;

 private:
  [[nodiscard]] bool no_ads();
  int serial_ = 0;
};

}  // namespace ads
