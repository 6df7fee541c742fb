#pragma once
// The input-block flag every toy reads before it handles a touch, the screen's
// never-sleep switch, and a cool-down-guarded interstitial for controls. The
// first instance becomes _inst; a later one stays inert.
#include "engine/core/component.h"

namespace ads {

class AdCaller : public engine::Behaviour {
 public:
  // The live instance, or null.
  static inline engine::Handle<AdCaller> _inst;

  // True while the interstitial warning, an interstitial or the rate-us panel is up.
  // Every finger down meanwhile is taken from the world for its life
  // (Input::claim), the tap that ends the block included.
  bool isAdPanelOPen = false;
  // Cool-down of callads, seconds.
  float time = 30;
  float _timeTake = 0;
  float remoteTakeTime = 30;
  bool isShowAd = true;

  // An interstitial, when "NoAds" is not set and the network is reachable.
  static void callads2();
  void callads();
  void resetTimer();
  void ChangeTimeFromRemote();
  void ShowAds(bool val, int p);

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  void claim_blocked_fingers();
  int block_stage_ = 0;
};

// Where the block takes its fingers in the input stage: after the UI has
// seen them and before colliders get pointer events.
inline constexpr int input_block_order = -10;

}  // namespace ads
