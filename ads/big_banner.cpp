/*
 * Shows and hides the big banner for panels that carry bigbannerShow, choosing between the
 * mediation rectangle and one ad-network view. The network view is created on demand by
 * RequestBanner, kept in a static pointer and reused by later shows. A show takes one of the two
 * sources, while a hide addresses both.
 */
#include "ads/big_banner.h"

#include "ads/ad_settings.h"
#include "ads/admob.h"
#include "ads/ads_manager.h"
#include "ads/gates.h"
#include "ads/revenue.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace ads {

bool BigBanner::no_ads() { return gate_set(engine(), key_no_ads); }

void BigBanner::awake() {
  instance = this;
  const AdSettings& s = engine().service<AdConfig>().settings;
  bannerID = s.bigBannerID;
  // Any setting other than "top" or "bottom", including an empty one, gives the centre.
  adsPosition = s.bigBannerPosition == "top"      ? sdk::AdPosition::top
                : s.bigBannerPosition == "bottom" ? sdk::AdPosition::bottom
                                                  : sdk::AdPosition::center;
}

void BigBanner::on_destroy() {
  // bannerView is static and shared, so only the current instance may destroy it. A component that
  // has been replaced leaves its successor's view alone.
  if (instance != this) return;
  instance = nullptr;
  if (bannerView) bannerView->destroy();
  bannerView.reset();
}

void BigBanner::RequestBanner() {
  if (no_ads()) return;
  if (bannerView) bannerView->destroy();
  const bool test_ids = Admob::_instance && Admob::_instance->isTestIdOn;
  bannerView = engine().service<sdk::AdNetworkSdk>().create_banner_view(test_ids ? test_bannerID : bannerID,
                                                                        sdk::AdFormat::mrec, adsPosition);
  bannerView->on_opened = [] {
    // Tells the app-open ad that the coming return of focus is due to an ad, so it skips that one.
    if (Admob::_instance) Admob::_instance->isPausedDuetoAd = true;
  };
  engine::Engine* e = &engine();
  bannerView->on_paid = [e](const sdk::AdValue& v) {
    engine::Log::info("ads", "BigBanner view paid " + std::to_string(v.value_micros) + " " + v.currency_code + ".");
    report_network_revenue(*e, v);
  };
  bannerView->load();
  // Keeps a freshly requested view off screen; bannerBigBannerShow reveals it once it finds the
  // view in place.
  bannerView->hide();
}

void BigBanner::bannerBigBannerShow() {
  if (no_ads()) return;
  // Mediation goes first when "MaxAdStop" reads 0 and its rectangle is flagged as showing. The
  // network view is then neither shown nor requested.
  if (pref_int(engine(), key_max_ad_stop) == 0 && AdsManager::instance && AdsManager::instance->isMrecShowing) {
    AdsManager::instance->ShowMRECBanner();
    return;
  }
  if (bannerView)
    bannerView->show();
  else
    RequestBanner();
}

void BigBanner::bannerBigBannerHide() {
  if (no_ads()) return;
  // Hides both sources, because nothing here records which of them the last show used.
  if (AdsManager::instance) AdsManager::instance->HideMRECBanner();
  if (bannerView) bannerView->hide();
}

void bigbannerShow::on_enable() {
  if (BigBanner::instance) BigBanner::instance->bannerBigBannerShow();
}

void bigbannerShow::on_disable() {
  if (BigBanner::instance) BigBanner::instance->bannerBigBannerHide();
}

}  // namespace ads
