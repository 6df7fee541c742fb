#pragma once
// The play-time interstitial timer. Once a toy has been opened ("IsMainMenu")
// and while the network is reachable it counts play time; two seconds before
// the deadline it covers the screen with a warning overlay and blocks input,
// at the deadline it requests an interstitial and pauses until the next touch.
// The run's first pause shows the rate-us panel instead until it is answered.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"

namespace ads {

class UserInactivityChecker : public engine::Behaviour {
 public:
  static inline engine::Handle<UserInactivityChecker> instance;

  // The warning overlay: shown and hidden as a whole.
  engine::Handle<engine::Object> timeText;
  engine::Handle<engine::Object> timeLeftText;
  engine::Handle<engine::Object> _panel;

  float timerset = 40;
  float time = 0;
  bool isadshow = false;
  bool israteus = false;
  int count = 0;

  static constexpr float warning_seconds = 2;
  static constexpr float timerset_after_reset = 30;

  // Resumes a paused timer; does nothing while it counts.
  void Resettime();
  void CallInterstitial();
  void ResetTimer();

  [[nodiscard]] bool overlay_shown() const { return overlay_shown_; }

 protected:
  void awake() override;
  void update() override;
  void on_destroy() override;

 private:
  void show_overlay(bool on);
  bool overlay_shown_ = false;
};

}  // namespace ads
