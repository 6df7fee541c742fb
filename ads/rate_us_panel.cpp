/*
 * Runs the rating prompt from opening to stored answer. CheckRateusPanel opens it, mutes the sound
 * and hides the big banner; a star tap or the refusal closes it, restores the volume and writes
 * "RateUs", which keeps it from opening again. A star tap closes after a short delay, the refusal
 * at once.
 */
#include "ads/rate_us_panel.h"

#include "ads/ad_caller.h"
#include "ads/ad_settings.h"
#include "ads/big_banner.h"
#include "ads/user_inactivity_checker.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/routine.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"

namespace ads {

void RateUsPanel::awake() {
  inst = this;  // the newest panel takes over
  if (storePageUrl.empty()) storePageUrl = engine().service<AdConfig>().settings.storePageUrl;
}

void RateUsPanel::on_destroy() {
  if (inst == this) inst = nullptr;
}

void RateUsPanel::CheckRateusPanel() {
  auto& e = engine();
  if (e.service<engine::Prefs>().game().get_int("RateUs") != 0) return;
  if (AdCaller::_inst) AdCaller::_inst->isAdPanelOPen = true;
  if (engine::Object* p = rateusPanel.get()) p->set_active(true);
  e.service<engine::Audio>().set_master_volume(0);
  if (BigBanner::instance) BigBanner::instance->bannerBigBannerHide();
}

void RateUsPanel::OnStarClick(int stars) {
  selectedStars = stars;
  // Lights the stars up to the tapped one and turns the rest off: a tap on 3 lights indexes 0 to
  // 2.
  for (size_t i = 0; i < starImages.size(); ++i)
    if (engine::Object* s = starImages[i].get()) s->set_active(int(i) < stars);
  auto& e = engine();
  // Only 4 or 5 stars lead to the store page. The address is copied into the callback, so opening
  // it does not depend on the panel still existing.
  if (stars >= 4) {
    const std::string url = storePageUrl;
    e.call_later(delayInSeconds, [&e, url] { e.service<engine::Device>().open_url(url); }, true);
  }
  engine::Handle<RateUsPanel> self(this);
  // By default this fires at 0.2 seconds, just after the store page at 0.15, and leaves the lit
  // stars visible for a moment.
  e.call_later(close_delay_seconds, [self] {
    if (RateUsPanel* p = self.get()) p->close_panel();
  }, true);
  if (UserInactivityChecker::instance) UserInactivityChecker::instance->Resettime();
  // Stored at the tap and not at the delayed close, so the answer counts even if the run ends in
  // between.
  e.service<engine::Prefs>().game().set_int("RateUs", 1);
}

void RateUsPanel::close_panel() {
  if (engine::Object* p = rateusPanel.get()) p->set_active(false);
  engine().service<engine::Audio>().set_master_volume(1);
  if (UserInactivityChecker::instance) UserInactivityChecker::instance->count += 1;
}

void RateUsPanel::nothanksFun() {
  if (AdCaller::_inst) AdCaller::_inst->isAdPanelOPen = false;
  if (engine::Object* p = rateusPanel.get()) p->set_active(false);
  engine().service<engine::Audio>().set_master_volume(1);
  if (UserInactivityChecker::instance) {
    UserInactivityChecker::instance->Resettime();
    UserInactivityChecker::instance->count += 1;
  }
  engine().service<engine::Prefs>().game().set_int("RateUs", 1);
}

}  // namespace ads
