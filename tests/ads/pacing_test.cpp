// The play-time interstitial timer, its warning overlay and input block, the
// rate-us panel at the run's first pause, and the day check.
#include <chrono>

#include "ads/ad_caller.h"
#include "ads/ad_clock.h"
#include "ads/ads_manager.h"
#include "ads/date_check.h"
#include "ads/rate_us_panel.h"
#include "ads/user_inactivity_checker.h"
#include "ads/ads_objects.h"
#include "ads_fixture.h"
#include "engine/audio/audio.h"
#include "telemetry/firebase_manager.h"

namespace ads_test {
namespace {

using sdk::AdFormat;
using sdk::ShowOutcome;

ads::UserInactivityChecker& timer() { return *ads::UserInactivityChecker::instance; }
// The input block in these tests is this single flag on the ad caller, which both the ad warning
// and the rate-us panel raise.
bool blocked() { return ads::AdCaller::_inst->isAdPanelOPen; }

class Pacing : public AdsRun {
 protected:
  // A device where a toy has been opened and the player answered rate-us before.
  void SetUp() override {
    // Both values must be stored before begin(). With both at 0 the timer holds at zero, and with
    // RateUs alone at 0 the rate-us panel takes the first pause, so tests that want either case
    // overwrite them first.
    prefs().set_int("IsMainMenu", 1);
    prefs().set_int("RateUs", 1);
  }
  void begin() {
    start();
    // Zeroed after start so that the seconds a test runs match the timer's own count.
    timer().time = 0;
  }
  [[nodiscard]] int interstitials_shown() {
    return mediation().shows_started(AdFormat::interstitial);
  }
  void touch() {
    h.touch_down(0, {100, 100});
    // A frame after the press and another after the lift let the game see the two as separate
    // input states.
    h.run_frames(1);
    h.touch_up(0, {100, 100});
    h.run_frames(1);
  }
};

TEST_F(Pacing, TheFirstInterstitialComesAtTimersetWithTheWarningTwoSecondsAhead) {
  begin();
  // The first deadline is 40 s and the warning is due at 38 s, so 37.9 s must show nothing and
  // 38.1 s must show it. The 2 s run further down then passes 40 s.
  h.run_seconds(37.9);
  EXPECT_FALSE(timer().overlay_shown());
  EXPECT_FALSE(blocked());
  h.run_seconds(0.2);
  EXPECT_TRUE(timer().overlay_shown());
  EXPECT_TRUE(blocked());
  EXPECT_TRUE(h.find("AdWarningPanel")->active_self());
  touch();  // a touch during the warning does not cancel it
  EXPECT_TRUE(timer().overlay_shown());
  EXPECT_EQ(interstitials_shown(), 0);
  h.run_seconds(2);
  EXPECT_EQ(interstitials_shown(), 1);
  EXPECT_FALSE(timer().overlay_shown());
  EXPECT_EQ(prefs().get_int("OneTime"), 1);
  EXPECT_TRUE(timer().isadshow);
  EXPECT_EQ(timer().count, 1);
  // The block stays up until the first touch after the ad.
  mediation().finish_show(ShowOutcome::closed_early);
  // Five seconds without a touch show that closing the ad does not release the block by itself.
  h.run_seconds(5);
  EXPECT_TRUE(blocked());
  EXPECT_TRUE(timer().isadshow);
  touch();
  EXPECT_FALSE(blocked());
  EXPECT_FALSE(timer().isadshow);
}

struct IntervalCase {
  const char* name;
  bool returning;
  float deadline;  // the interval that applies
};

class Intervals : public Pacing, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(Intervals, LaterPhasesUseTheFirstDayOrReturningInterval) {
  telemetry::FirebaseManager::remoteTime = 20;
  telemetry::FirebaseManager::remoteTimeRetainedUser = 50;
  // OneTime is what the first interstitial stores, so setting it beforehand skips the 40 s phase
  // and leaves the choice between the two remote intervals.
  prefs().set_int("OneTime", 1);
  // Any stored date before today makes the player a returning one; with none stored, this counts
  // as the first day.
  if (GetParam().returning) prefs().set_string("LastActiveDate", "2001-01-01");
  begin();
  EXPECT_EQ(ads::DateCheck::instance->isRetainedUser, GetParam().returning);
  const float t = GetParam().deadline;
  // For a deadline of 20 s the checks fall at 17.9, 18.1 and 20.1 s; for 50 s at 47.9, 48.1 and
  // 50.1 s.
  h.run_seconds(t - 2.1);
  EXPECT_FALSE(timer().overlay_shown());
  h.run_seconds(0.2);
  EXPECT_TRUE(timer().overlay_shown());
  EXPECT_TRUE(blocked());
  h.run_seconds(2);
  EXPECT_EQ(interstitials_shown(), 1);
}

INSTANTIATE_TEST_SUITE_P(Days, Intervals,
                         ::testing::Values(IntervalCase{"FirstDay", false, 20}, IntervalCase{"Returning", true, 50}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Pacing, OfflineTheTimerHoldsAtZeroAndDropsTheBlock) {
  begin();
  // Half a second into the warning, so there is a block for the lost connection to drop.
  h.run_seconds(38.5);
  ASSERT_TRUE(blocked());
  h.device().set_reachability(engine::Reachability::not_reachable);
  h.run_seconds(60);
  EXPECT_FALSE(blocked());
  EXPECT_EQ(interstitials_shown(), 0);
  h.device().set_reachability(engine::Reachability::via_carrier);
  // Had the timer kept its 38.5 s, the ad would come 1.5 s after reconnecting. Counting from 0,
  // 37.5 s is too early and 40.5 s is enough.
  h.run_seconds(37.5);
  EXPECT_EQ(interstitials_shown(), 0) << "the count restarted from 0";
  h.run_seconds(3);
  EXPECT_EQ(interstitials_shown(), 1);
}

TEST_F(Pacing, BeforeAnyToyWasOpenedTheTimerHolds) {
  prefs().set_int("IsMainMenu", 0);
  prefs().set_int("RateUs", 0);
  begin();
  // Three times the 40 s deadline, so a timer that counted at all would have fired.
  h.run_seconds(120);
  EXPECT_EQ(timer().time, 0);
  EXPECT_EQ(interstitials_shown(), 0);
  EXPECT_FALSE(ads::RateUsPanel::inst->rateusPanel->active_self());
}

TEST_F(Pacing, NoAdsDevicesPauseWithoutAskingForAnInterstitial) {
  // The memory size is set before the ad objects are created, and they are created directly
  // instead of through begin().
  h.device().set_system_memory_mb(1024);
  ads::create_ad_objects(e());
  h.run_seconds(40.5);
  // The pause flag rises at the deadline even though no ad is on screen.
  EXPECT_TRUE(timer().isadshow);
  EXPECT_EQ(network().showing(), nullptr);
  EXPECT_FALSE(mediation().showing());
}

TEST_F(Pacing, RateUsTakesThePlaceOfTheFirstPauseUntilAnswered) {
  prefs().set_int("RateUs", 0);
  begin();
  auto& panel = *ads::RateUsPanel::inst;
  // Just past 38 s, where the warning would otherwise appear, the panel opens and mutes the sound.
  h.run_seconds(38.1);
  EXPECT_TRUE(panel.rateusPanel->active_self());
  EXPECT_TRUE(timer().israteus);
  EXPECT_TRUE(blocked());
  EXPECT_EQ(h.audio().master_volume(), 0);
  touch();  // touches do not release the rate-us pause
  h.run_seconds(30);
  EXPECT_TRUE(panel.rateusPanel->active_self());
  EXPECT_EQ(interstitials_shown(), 0);

  panel.OnStarClick(3);
  EXPECT_EQ(prefs().get_int("RateUs"), 1);
  // The answer shortens the next interval from 40 s to 30 s.
  EXPECT_EQ(timer().timerset, 30);
  h.run_seconds(0.25);
  EXPECT_FALSE(panel.rateusPanel->active_self());
  EXPECT_EQ(h.audio().master_volume(), 1);
  EXPECT_EQ(timer().count, 1);
  EXPECT_TRUE(h.device().opened_urls().empty()) << "three stars do not open the store page";
  // 28 s later the warning, at 30 s the first interstitial.
  h.run_seconds(27.5);
  EXPECT_FALSE(timer().overlay_shown());
  h.run_seconds(0.6);
  EXPECT_TRUE(timer().overlay_shown());
  h.run_seconds(2);
  EXPECT_EQ(interstitials_shown(), 1);
  EXPECT_EQ(prefs().get_int("OneTime"), 1);
}

TEST_F(Pacing, FourStarsOpenTheStorePageAfterADelayAndRefusalAnswersAtOnce) {
  prefs().set_int("RateUs", 0);
  begin();
  auto& panel = *ads::RateUsPanel::inst;
  panel.CheckRateusPanel();
  panel.OnStarClick(4);
  // Four stars light the images at index 0 to 3 and leave the fifth off.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(panel.starImages[size_t(i)]->active_self(), i < 4);
  h.run_seconds(0.1);
  EXPECT_TRUE(h.device().opened_urls().empty());
  h.run_seconds(0.1);
  ASSERT_EQ(h.device().opened_urls().size(), 1u);

  // The four-star answer has been stored, and an answered panel does not open again, so the mark
  // is cleared to test the refusal.
  prefs().set_int("RateUs", 0);
  panel.CheckRateusPanel();
  EXPECT_TRUE(blocked());
  panel.nothanksFun();
  EXPECT_FALSE(blocked());
  EXPECT_FALSE(panel.rateusPanel->active_self());
  EXPECT_EQ(prefs().get_int("RateUs"), 1);
  panel.CheckRateusPanel();  // answered: nothing opens
  EXPECT_FALSE(panel.rateusPanel->active_self());
}

TEST_F(Pacing, ResettimeResumesOnlyAPausedTimer) {
  begin();
  h.run_seconds(10);
  timer().Resettime();
  // Resettime on a running timer must change neither the elapsed time nor the deadline; the
  // tolerance covers frame rounding.
  EXPECT_NEAR(timer().time, 10, 0.1);
  EXPECT_EQ(timer().timerset, 40);
}

TEST_F(AdsRun, TheDayCheckStoresTheFirstDateOnceAndCountsLaterDaysAsReturns) {
  start();
  const std::string first = prefs().get_string("LastActiveDate");
  EXPECT_EQ(first.size(), 10u);
  EXPECT_FALSE(ads::DateCheck::instance->isRetainedUser);
  e().service<ads::AdClock>().advance(std::chrono::hours(48));
  // Destroying the component and adding a new one stands in for a second launch two days later.
  // The frame in between lets the old one go before its successor starts.
  e().destroy(&ads::DateCheck::instance->object());
  h.run_frames(1);
  e().create("DateCheck2")->add_component<ads::DateCheck>();
  h.run_frames(1);
  EXPECT_TRUE(ads::DateCheck::instance->isRetainedUser);
  EXPECT_EQ(prefs().get_string("LastActiveDate"), first);
}

}  // namespace
}  // namespace ads_test
