#pragma once
// The big banner: a medium rectangle (300 x 250) shown on chosen panels, from
// mediation when it has one loaded, else from the ad network. Returns at once
// while "NoAds" is set.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "sdk/ads_network.h"

namespace ads {

class BigBanner : public engine::Behaviour {
 public:
  static inline engine::Handle<BigBanner> instance;

  sdk::AdPosition adsPosition = sdk::AdPosition::center;
  std::string test_bannerID = "ca-app-pub-3940256099942544/6300978111";
  std::string bannerID = test_bannerID;
  static inline std::shared_ptr<sdk::BannerView> bannerView;

  void RequestBanner();
  void toSenRquest() { RequestBanner(); }
  void bannerBigBannerShow();
  void bannerBigBannerHide();

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  [[nodiscard]] bool no_ads();
};

// On a UI panel: shows the big banner while the panel is enabled.
class bigbannerShow : public engine::Behaviour {
 protected:
  void on_enable() override;
  void on_disable() override;
};

}  // namespace ads
