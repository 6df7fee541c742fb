/*
 * Holds at most one app-open ad and offers it when the application regains focus. LoadOpenApp
 * drops the held ad and asks the network for another; the reply stores the new ad with its expiry
 * time. Closing the ad, or failing to show it, releases it and starts the next load. isShowingAd
 * guards both paths, so an ad on screen is neither replaced nor shown twice.
 */
#include "ads/app_open_code.h"

#include "ads/ad_settings.h"
#include "ads/admob.h"
#include "ads/gates.h"
#include "ads/revenue.h"
#include "engine/core/engine.h"

namespace ads {

bool AppOpen_Code::no_ads() { return gate_set(engine(), key_no_ads); }

void AppOpen_Code::awake() {
  if (AppOpenId.empty()) AppOpenId = engine().service<AdConfig>().settings.AppOpenId;
}

void AppOpen_Code::on_destroy() {
  if (_ad) _ad->destroy();
  _ad.reset();
}

void AppOpen_Code::LoadOpenApp() {
  if (no_ads()) return;
  if (isShowingAd) return;  // the ad on screen asks for the next one when it closes
  if (_ad) _ad->destroy();
  _ad.reset();
  // Numbers each request so that only the latest reply is kept. If loads 1 and 2 overlap, the
  // reply to 1 no longer matches serial_ and its ad is destroyed on arrival.
  const int serial = ++serial_;
  engine::Handle<AppOpen_Code> self(this);
  engine().service<sdk::AdNetworkSdk>().load(
      sdk::AdFormat::app_open, AppOpenId,
      [self, serial](std::shared_ptr<sdk::NetworkAd> ad, std::optional<sdk::AdError> error) {
        AppOpen_Code* a = self.get();
        if (!ad || error) return;
        if (!a || serial != a->serial_ || a->isShowingAd) {
          ad->destroy();
          return;
        }
        a->_expireTime = a->engine().service<AdClock>().now() + TIMEOUT;
        engine::Engine* e = &a->engine();
        ad->on_opened = [self] {
          if (AppOpen_Code* m = self.get()) m->isShowingAd = true;
        };
        ad->on_closed = [self] {
          if (AppOpen_Code* m = self.get()) {
            m->_ad.reset();
            // Must be cleared before LoadOpenApp, which returns at once while an ad counts as
            // showing.
            m->isShowingAd = false;
            m->LoadOpenApp();
          }
        };
        ad->on_failed_to_show = [self](const sdk::AdError&) {
          if (AppOpen_Code* m = self.get()) {
            m->_ad.reset();
            m->isShowingAd = false;
            m->LoadOpenApp();
          }
        };
        // Captures the engine and not the component, so a payment is still reported if the
        // component has gone by then.
        ad->on_paid = [e](const sdk::AdValue& v) { report_network_revenue(*e, v); };
        a->_ad = std::move(ad);
      });
}

bool AppOpen_Code::IsAppOpenAdTimedOut() { return _ad && engine().service<AdClock>().now() < _expireTime; }

void AppOpen_Code::on_application_focus(bool focus) {
  if (focus && !APPopendelay) ShowAppOpenAdIfAvailable();
}

void AppOpen_Code::ShowAppOpenAdIfAvailable() {
  if (no_ads()) return;
  // The flag is used up here: it suppresses one return of focus, and the next one may show an ad
  // again.
  if (Admob::_instance && Admob::_instance->isPausedDuetoAd) {
    // The focus came back from a full-screen ad.
    Admob::_instance->isPausedDuetoAd = false;
    return;
  }
  if (_ad && !isShowingAd && _ad->can_show() && IsAppOpenAdTimedOut()) {
    // Set before show() and not left to on_opened, so a focus change or a load in between already
    // sees the ad as showing.
    isShowingAd = true;
    _ad->show();
  }
}

}  // namespace ads
