/*
 * Counts play time towards the next interstitial and holds input while a warning or a pause is on.
 * update is a chain of early returns: a pause, a lost network or a closed main-menu gate ends the
 * frame before the deadline is checked. isadshow marks the pause and israteus tells which kind it
 * is, since a touch ends an ad pause but a rate-us pause needs Resettime.
 */
#include "ads/user_inactivity_checker.h"

#include "ads/ad_caller.h"
#include "ads/date_check.h"
#include "ads/gates.h"
#include "ads/rate_us_panel.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "telemetry/firebase_manager.h"

namespace ads {

namespace {
void set_input_block(bool on) {
  if (AdCaller::_inst) AdCaller::_inst->isAdPanelOPen = on;
}
}  // namespace

void UserInactivityChecker::awake() {
  if (!instance) instance = this;
}

void UserInactivityChecker::on_destroy() {
  if (instance == this) instance = nullptr;
}

void UserInactivityChecker::show_overlay(bool on) {
  overlay_shown_ = on;
  for (auto* h : {&timeText, &timeLeftText, &_panel})
    if (engine::Object* o = h->get()) o->set_active(on);
}

void UserInactivityChecker::update() {
  auto& e = engine();
  const engine::Input& input = e.service<engine::Input>();
  // A touch after an interstitial request releases the pause; the rate-us
  // pause waits for an answer on its panel.
  if (input.touch_count() > 0 && !israteus) {
    const engine::TouchPhase phase = input.get_touch(0).phase;
    if ((phase == engine::TouchPhase::began || phase == engine::TouchPhase::moved) && isadshow) {
      time = 0;
      isadshow = false;
      set_input_block(false);
    }
  }
  // Time stands still during a pause, so play time starts again from zero after the release.
  if (isadshow) return;
  time += e.time().delta_time();
  if (!internet_reachable(e)) {
    set_input_block(false);
    time = 0;
    return;
  }
  auto& prefs = e.service<engine::Prefs>().game();
  if (prefs.get_int("IsMainMenu") == 0) {
    time = 0;
    return;
  }
  if (prefs.get_int("OneTime") == 0) {
    // With timerset at 40 the warning starts at 38 seconds and the request follows at 40; after
    // Resettime the figures are 28 and 30.
    if (time >= timerset - warning_seconds) {
      if (prefs.get_int("RateUs") == 0 && count == 0 && RateUsPanel::inst) {
        israteus = true;
        isadshow = true;
        set_input_block(true);
        RateUsPanel::inst->CheckRateusPanel();
        // Returns before the overlay is shown. With isadshow set, later frames stop at the pause
        // check.
        return;
      }
      israteus = false;
      set_input_block(true);
      show_overlay(true);
    }
    if (time >= timerset) {
      isadshow = true;
      ++count;
      if (!israteus) {
        CallInterstitial();
        show_overlay(false);
        // From now on the remotely configured intervals below replace timerset.
        prefs.set_int("OneTime", 1);
      }
    }
    return;
  }
  const bool retained = DateCheck::instance && DateCheck::instance->isRetainedUser;
  const float interval = retained ? telemetry::FirebaseManager::remoteTimeRetainedUser : telemetry::FirebaseManager::remoteTime;
  engine::Log::debug("ads", std::string("DateCheck.instance.isRetainedUser ") + (retained ? "True" : "False"));
  if (time >= interval - warning_seconds) {
    engine::Log::debug("ads", "in condition 1");
    israteus = false;
    set_input_block(true);
    show_overlay(true);
  }
  if (time >= interval) {
    engine::Log::debug("ads", "in condition 2");
    isadshow = true;
    // A nonzero count also rules out the rate-us panel for the rest of the run.
    ++count;
    CallInterstitial();
    show_overlay(false);
  }
}

void UserInactivityChecker::Resettime() {
  // Without this check a call during normal counting would throw away the time already played.
  if (!isadshow) return;
  israteus = false;
  isadshow = false;
  timerset = timerset_after_reset;
  time = 0;
  set_input_block(false);
}

void UserInactivityChecker::CallInterstitial() {
  // With this gate set the timer still runs and pauses; only the request is dropped.
  if (!gate_set(engine(), key_no_ads)) AdCaller::callads2();
}

void UserInactivityChecker::ResetTimer() {
  if (!gate_set(engine(), key_no_ads)) show_overlay(false);
}

}  // namespace ads
