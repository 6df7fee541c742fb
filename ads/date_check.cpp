/*
 * Decides once per run, in start, whether the player has come back on another date than the stored
 * one. The result is left in isRetainedUser for others to read through the static handle.
 */
#include "ads/date_check.h"

#include "ads/ad_clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"

namespace ads {

void DateCheck::awake() {
  // The first live instance wins; a later one removes its whole object and never takes the handle.
  if (instance && instance != this) {
    engine().destroy(&object());
    return;
  }
  instance = this;
}

void DateCheck::on_destroy() {
  if (instance == this) instance = nullptr;
}

void DateCheck::start() {
  const std::string today = engine().service<AdClock>().local_date();
  engine::Log::info("ads", "currentDate : " + today);
  auto& prefs = engine().service<engine::Prefs>().game();
  // The stored date is written once and never moved on. With a first launch on 1 May, launches on
  // 2 May and on 9 May both set isRetainedUser.
  if (!prefs.has_key("LastActiveDate")) {
    engine::Log::info("ads", "First-time user or first session of the day.");
    prefs.set_string("LastActiveDate", today);
  } else if (prefs.get_string("LastActiveDate") != today) {
    engine::Log::info("ads", "User has returned after a date change!");
    isRetainedUser = true;
  } else {
    engine::Log::info("ads", "User is playing again on the same day.");
  }
}

}  // namespace ads
