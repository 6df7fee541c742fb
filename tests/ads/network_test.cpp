// The ad-network facade: rewarded ads through it, revenue values, the app-open
// ad and the big banner.
#include <chrono>

#include "ads/ad_clock.h"
#include "ads/admob.h"
#include "ads/ads_manager.h"
#include "ads/app_open_code.h"
#include "ads/big_banner.h"
#include "ads/revenue.h"
#include "ads_fixture.h"

namespace ads_test {
namespace {

using sdk::AdFormat;
using sdk::ShowOutcome;

ads::Admob& admob() { return *ads::Admob::_instance; }

// A device where mediation is switched off: the network serves everything.
class NetworkRun : public AdsRun {
 protected:
  void SetUp() override {
    // Passing 2048 is what gives these tests a device without mediation, so whatever they show
    // comes from the network.
    start(2048);
    // A fatal failure in SetUp makes the test body be skipped, so the tests below can show the
    // rewarded ad without waiting for a load.
    ASSERT_NE(ads::Admob::rewardedAd, nullptr);
  }
};

TEST_F(NetworkRun, ARewardReachesTheStoredHandlerAfterTwoTenthsAndTheShownAdIsNeverDestroyed) {
  int granted = 0;
  ads::AdsManager::instance->_rewarded = [&] { ++granted; };
  admob().ShowRewardAd();
  ASSERT_NE(network().showing(), nullptr);
  // Counted while the ad is still on screen, so the comparison at the end sees just the requests
  // made from the close onwards.
  const int loads = network().loads_started(AdFormat::rewarded);
  network().finish_show(ShowOutcome::watched);
  // The checks at 0.15 s and 0.25 s bracket the two-tenths delay: a grant made at once fails the
  // first, a later one the second.
  h.run_seconds(0.15);
  EXPECT_EQ(granted, 0);
  h.run_seconds(0.1);
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(network().destroyed_while_showing(), 0);
  // The close came with the grant: the next ad is requested once, after it.
  h.run_seconds(1);
  EXPECT_EQ(network().loads_started(AdFormat::rewarded), loads + 1);
  EXPECT_NE(ads::Admob::rewardedAd, nullptr);
}

TEST_F(NetworkRun, RequestsWhileAnAdIsOnScreenLeaveItAlone) {
  admob().ShowRewardAd();
  admob().ShowInterstialAd();
  ASSERT_NE(network().showing(), nullptr);
  admob().RequesRewardAd();
  admob().DelayRequest();
  EXPECT_EQ(network().destroyed_while_showing(), 0);
  network().finish_show(ShowOutcome::closed_early);
  h.run_seconds(1);
  EXPECT_NE(ads::Admob::rewardedAd, nullptr);
  EXPECT_TRUE(ads::Admob::rewardedAd->can_show());
}

TEST_F(NetworkRun, AClosedOrFailedRewardedAdGrantsNothing) {
  int granted = 0;
  ads::AdsManager::instance->_rewarded = [&] { ++granted; };
  for (ShowOutcome o : {ShowOutcome::closed_early, ShowOutcome::failed_to_display}) {
    // The second pass needs the replacement for the ad the first pass used up, so each pass waits
    // until one can show.
    ASSERT_TRUE(run_until([] { return ads::Admob::rewardedAd && ads::Admob::rewardedAd->can_show(); }));
    admob().ShowRewardAd();
    network().finish_show(o);
    // A second is well past the 0.2 s grant delay, so a grant wrongly scheduled by either outcome
    // would be counted before the final check.
    h.run_seconds(1);
  }
  EXPECT_EQ(granted, 0);
}

TEST_F(AdsRun, NetworkRevenueIsMicrosOverAMillionInTheReportedCurrency) {
  start();
  // Emptied after start so that the sizes below count this one report and nothing logged during
  // startup.
  analytics->events.clear();
  attribution->records.clear();
  // 1'500'000 micros / 1'000'000 = 1.5, which a double holds exactly, so the checks can compare
  // with plain equality.
  ads::report_network_revenue(e(), sdk::AdValue{1'500'000, "EUR"});
  ASSERT_EQ(analytics->events.size(), 1u);
  const RecordedEvent& ev = analytics->events[0];
  EXPECT_EQ(ev.name, "ad_impression");
  ASSERT_EQ(ev.params.size(), 3u);
  EXPECT_EQ(std::get<std::string>(*ev.find("ad_platform")), "AdMob");
  EXPECT_EQ(std::get<double>(*ev.find("value")), 1.5);
  EXPECT_EQ(std::get<std::string>(*ev.find("currency")), "EUR");
  ASSERT_EQ(attribution->records.size(), 1u);
  EXPECT_EQ(attribution->records[0].source, "admob_sdk");
  EXPECT_EQ(attribution->records[0].revenue, 1.5);
  EXPECT_EQ(attribution->records[0].currency, "EUR");
}

TEST_F(AdsRun, AShownNetworkAdReportsItsPayment) {
  start(2048);
  analytics->events.clear();
  network().paid_per_impression = {1'500'000, "USD"};
  admob().ShowRewardAd();
  // Closing early earns no reward, yet the payment must still be reported, because it belongs to
  // the impression and not to the grant.
  network().finish_show(ShowOutcome::closed_early);
  h.run_frames(2);
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(std::get<double>(*analytics->events[0].find("value")), 1.5);
}

class AppOpen : public AdsRun {
 protected:
  void SetUp() override {
    start();
    app_open = h.find_component<ads::AppOpen_Code>("Ads");
    ASSERT_NE(app_open, nullptr);
    ASSERT_NE(app_open->_ad, nullptr);
    // A raised flag makes the next return skip the app-open ad, so it is lowered here to let the
    // first return in a test count.
    admob().isPausedDuetoAd = false;
  }
  void return_to_app() {
    e().send_application_focus(false);
    e().send_application_focus(true);
    h.run_frames(2);
  }
  ads::AppOpen_Code* app_open = nullptr;
};

TEST_F(AppOpen, AFreshAdShowsOnReturnAndAnAdOlderThanFourHoursNever) {
  // One minute inside the four-hour limit, so the ad loaded during start must still show.
  e().service<ads::AdClock>().advance(std::chrono::hours(3) + std::chrono::minutes(59));
  return_to_app();
  ASSERT_NE(network().showing(), nullptr);
  EXPECT_EQ(network().showing()->format(), AdFormat::app_open);
  network().finish_show(ShowOutcome::closed_early);
  ASSERT_TRUE(run_until([&] { return app_open->_ad != nullptr; }));  // reloaded after the close

  // The reloaded ad took its age from the already advanced clock, so a further 4 h and 1 s puts
  // this one just past the limit.
  e().service<ads::AdClock>().advance(std::chrono::hours(4) + std::chrono::seconds(1));
  // False is the answer for an ad that is too old, the opposite of what the name suggests.
  EXPECT_FALSE(app_open->IsAppOpenAdTimedOut());
  return_to_app();
  EXPECT_EQ(network().showing(), nullptr);
}

TEST_F(AppOpen, ReturningFromAFullScreenAdSkipsTheAppOpenAdOnce) {
  admob().ShowInterstialAd();
  network().finish_show(ShowOutcome::closed_early);
  h.run_frames(2);
  // This return uses up the flag left by the interstitial: no ad shows and the flag drops, which
  // is why the second return below shows one.
  return_to_app();
  EXPECT_EQ(network().showing(), nullptr);
  EXPECT_FALSE(admob().isPausedDuetoAd);
  return_to_app();
  ASSERT_NE(network().showing(), nullptr);
  EXPECT_EQ(network().showing()->format(), AdFormat::app_open);
}

TEST_F(AdsRun, TheBigBannerPrefersTheMediationRectangle) {
  start();
  ASSERT_NE(ads::BigBanner::instance, nullptr);
  ASSERT_TRUE(ads::AdsManager::instance->isMrecShowing);
  ads::BigBanner::instance->bannerBigBannerShow();
  EXPECT_TRUE(mediation().banner_visible(AdFormat::mrec));
  // The network's own view exists but stays hidden, so the two rectangles are not on screen
  // together.
  EXPECT_FALSE(ads::BigBanner::bannerView->visible());
  ads::BigBanner::instance->bannerBigBannerHide();
  EXPECT_FALSE(mediation().banner_visible(AdFormat::mrec));
}

TEST_F(AdsRun, WithoutMediationTheFirstBigBannerShowOnlyCreatesAHiddenView) {
  start(2048);
  ads::BigBanner::bannerView->destroy();
  // Startup has already made a view. The pointer must be null again for the next show to take the
  // creating path; the show after that finds the view and makes it visible.
  ads::BigBanner::bannerView.reset();
  ads::BigBanner::instance->bannerBigBannerShow();
  ASSERT_NE(ads::BigBanner::bannerView, nullptr);
  EXPECT_FALSE(ads::BigBanner::bannerView->visible());
  ads::BigBanner::instance->bannerBigBannerShow();
  EXPECT_TRUE(ads::BigBanner::bannerView->visible());
}

}  // namespace
}  // namespace ads_test
