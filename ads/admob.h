#pragma once
// The ad-network facade as the rest of the game sees it: the live instance and
// its rewarded-ad entry point, used when mediation is switched off on the device.
// Until the facade is created the instance stays null and callers skip it.
#include "engine/core/component.h"

namespace ads {

class Admob : public engine::Behaviour {
 public:
  // The live facade, or null.
  static inline Admob* _instance = nullptr;

  // Shows the ad network's rewarded ad; the reward runs AdsManager's _rewarded.
  virtual void ShowRewardAd() {}

 protected:
  void on_destroy() override {
    if (_instance == this) _instance = nullptr;
  }
};

}  // namespace ads
