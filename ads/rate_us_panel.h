#pragma once
// The rating prompt: opened by the timer at the run's first pause until the
// player has answered once (any star or the refusal). Every new panel takes
// over `inst`.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace ads {

class RateUsPanel : public engine::Behaviour {
 public:
  static inline engine::Handle<RateUsPanel> inst;

  engine::Handle<engine::Object> rateusPanel;
  std::vector<engine::Handle<engine::Object>> starImages;
  int selectedStars = 0;
  float delayInSeconds = 0.15f;
  std::string storePageUrl;

  static constexpr float close_delay_seconds = 0.2f;

  void CheckRateusPanel();
  void OnStarClick(int stars);
  void nothanksFun();

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  void close_panel();
};

}  // namespace ads
