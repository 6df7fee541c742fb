#pragma once
// The mediation ad facade as the rest of the game sees it: the live instance
// and the rewarded-ad entry points. Until the facade's object is created the
// instance stays null and every caller skips it.
#include <functional>

#include "engine/core/component.h"

namespace ads {

class AdsManager : public engine::Behaviour {
 public:
  // A reward handler: no parameters, no result; run only when a reward is granted.
  using Rewarded = std::function<void()>;

  // The live facade, or null.
  static inline AdsManager* instance = nullptr;

  // The handler stored by the last rewarded request.
  Rewarded _rewarded;

  // Shows a rewarded ad; the reward runs _rewarded.
  virtual void ShowRewardedAd() {}

 protected:
  void on_destroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace ads
