#pragma once
// The device-memory gates, written once per launch when the object is created:
// at most 1028 MB sets "NoAds", "AdsStop" and "MaxAdStop"; at most 2050 MB sets
// "MaxAdStop". Nothing writes 0, so a gate once set stays set.
#include "engine/core/component.h"

namespace ads {

class AdsIds : public engine::Behaviour {
 public:
  static inline engine::Handle<AdsIds> instance;

  static constexpr int no_ads_max_mb = 1028;
  static constexpr int mediation_max_mb = 2050;

 protected:
  void awake() override;
  void on_destroy() override;
};

}  // namespace ads
