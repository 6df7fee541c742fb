#pragma once
// Ready-made rewarded-ad controls. RewardedVideoAdCaller is a reward button
// whose reward does nothing; it hides itself once its own item (the preference
// named after its object) is unlocked or when the ad network is switched off.
// WatchVideo remembers whether a network rewarded ad was ready when asked.
#include "engine/core/component.h"

namespace ads {

class RewardedVideoAdCaller : public engine::Behaviour {
 public:
  bool isRewardAd = false;
  // Stores a do-nothing reward and asks the facade the device allows.
  void WatchRewardedVideo();

 protected:
  void awake() override;
};

class WatchVideo : public engine::Behaviour {
 public:
  static inline engine::Handle<WatchVideo> instance;
  static inline bool ischeckWatchvedio = false;
  void CallRewardedAd();

 protected:
  void awake() override;
  void on_destroy() override;
};

}  // namespace ads
