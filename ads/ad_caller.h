#pragma once
// The ad pacer as the rest of the game sees it: the live instance and the
// input-block flag that is set while an ad-related panel covers the screen.
// Until the pacer is created the instance stays null and callers skip it.
#include "engine/core/component.h"

namespace ads {

class AdCaller : public engine::Behaviour {
 public:
  // The live pacer, or null.
  static inline AdCaller* _inst = nullptr;

  // True while the interstitial warning, an interstitial or the rate-us panel is up.
  bool isAdPanelOPen = false;

 protected:
  void on_destroy() override {
    if (_inst == this) _inst = nullptr;
  }
};

}  // namespace ads
