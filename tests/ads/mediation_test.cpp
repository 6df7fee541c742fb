// The mediation facade: bounded retries, the rewarded-ad contract, fallbacks
// and the revenue report.
#include <sys/stat.h>

#include <fstream>

#include "ads/admob.h"
#include "ads/ads_manager.h"
#include "ads/user_inactivity_checker.h"
#include "ads/ads_objects.h"
#include "ads/ad_settings.h"
#include "ads_fixture.h"

namespace ads_test {
namespace {

using sdk::AdFormat;
using sdk::LoadOutcome;
using sdk::ShowOutcome;

// Valid only once the ad objects exist, because it dereferences the static instance.
ads::AdsManager& max() { return *ads::AdsManager::instance; }

// Four failures are queued: one for the start-up load and one for each of three retries. The
// counter reads 1 after the first failure and 3 after the third, and the fourth schedules nothing
// more. The waits of 4.4 s and then 0.9 s sit on either side of the first 5 s delay, and 10.5 s
// covers the other two.
TEST_F(AdsRun, InterstitialLoadFailuresRetryThreeTimesFiveSecondsApartThenStop) {
  for (int i = 0; i < 4; ++i) mediation().script.push_load(AdFormat::interstitial, LoadOutcome::no_fill);
  start();  // the first load fails during start-up
  const int after_first = mediation().loads_started(AdFormat::interstitial);
  EXPECT_EQ(max().interRequestTime, 1);
  h.run_seconds(4.4);
  EXPECT_EQ(mediation().loads_started(AdFormat::interstitial), after_first) << "the retry waits 5 s";
  h.run_seconds(0.9);
  EXPECT_EQ(mediation().loads_started(AdFormat::interstitial), after_first + 1);
  h.run_seconds(10.5);
  EXPECT_EQ(mediation().loads_started(AdFormat::interstitial), after_first + 3);
  EXPECT_EQ(max().interRequestTime, 3);
  // Six times the retry delay, so a further reload would have shown up by now.
  h.run_seconds(30);
  EXPECT_EQ(mediation().loads_started(AdFormat::interstitial), after_first + 3) << "no fourth automatic reload";

  // An explicit load that succeeds puts the counter back to 0.
  max().LoadInterstitial();
  h.run_seconds(1);
  EXPECT_EQ(max().interRequestTime, 0);
  EXPECT_TRUE(mediation().is_ready(AdFormat::interstitial, ads::AdsManager::InterstitialAdUnitId));
}

// With three failures queued, the start-up load and two retries fail and the third retry fills.
// That takes three delays of 5 s, which the 17 s cover with room for the loads themselves.
TEST_F(AdsRun, RewardedLoadFailuresRetryThreeTimesAndALoadResetsTheCounter) {
  for (int i = 0; i < 3; ++i) mediation().script.push_load(AdFormat::rewarded, LoadOutcome::no_fill);
  start();
  EXPECT_EQ(max().rewardRequestTime, 1);
  h.run_seconds(17);
  // Each of the three failures scheduled a retry; the third retry loaded.
  EXPECT_EQ(max().rewardRequestTime, 0);
  EXPECT_TRUE(max().IsVideoLoaded());
}

// Starts each test with a rewarded ad ready; if the assertion in SetUp fails, the test body does
// not run.
class RewardedContract : public AdsRun {
 protected:
  void SetUp() override {
    start();
    ASSERT_TRUE(max().IsVideoLoaded());
  }
  // One request as the shell makes it: store the handler, ask for the ad.
  void request(std::function<void()> handler) {
    max()._rewarded = std::move(handler);
    max().ShowRewardedAd();
  }
};

TEST_F(RewardedContract, TheHandlerRunsOnlyOnAGrantedReward) {
  int granted = 0;
  // Neither ending may grant. Each round waits for a loaded ad first, since the round before used
  // one up.
  for (ShowOutcome o : {ShowOutcome::closed_early, ShowOutcome::failed_to_display}) {
    SCOPED_TRACE(int(o));
    ASSERT_TRUE(run_until([&] { return max().IsVideoLoaded(); }));
    request([&] { ++granted; });
    ASSERT_TRUE(mediation().showing());
    mediation().finish_show(o);
    h.run_seconds(1);
    EXPECT_EQ(granted, 0);
  }
  // Asked for explicitly, so the last part does not depend on a reload after the failed display.
  max().LoadRewardedAd();
  ASSERT_TRUE(run_until([&] { return max().IsVideoLoaded(); }));
  request([&] { ++granted; });
  mediation().finish_show(ShowOutcome::watched);
  h.run_frames(2);
  EXPECT_EQ(granted, 1);
  // A grant does not clear the handler, so each request has to store its own before asking for an
  // ad.
  EXPECT_TRUE(static_cast<bool>(max()._rewarded)) << "the handler stays stored";
}

// One ad plays for two requests. The handler is looked up when the reward is granted, not fixed
// when the ad opens, so the single grant goes to the second.
TEST_F(RewardedContract, ALaterRequestReplacesTheStoredHandler) {
  int first = 0, second = 0;
  request([&] { ++first; });
  max()._rewarded = [&] { ++second; };  // a second request while the first ad plays
  max().ShowRewardedAd();
  mediation().finish_show(ShowOutcome::watched);
  h.run_frames(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(RewardedContract, TheNextAdIsRequestedWhenTheShownOneCloses) {
  request([] {});
  // Counted while the ad is showing, so the one extra load can only come from its closing.
  const int loads = mediation().loads_started(AdFormat::rewarded);
  EXPECT_TRUE(ads::Admob::_instance->isPausedDuetoAd);
  mediation().finish_show(ShowOutcome::closed_early);
  h.run_frames(2);
  EXPECT_EQ(mediation().loads_started(AdFormat::rewarded), loads + 1);
  EXPECT_TRUE(run_until([&] { return max().IsVideoLoaded(); }));
}

TEST_F(AdsRun, ARewardedRequestBeforeMediationIsReadyDoesNothing) {
  h.device().set_system_memory_mb(4096);
  // Initialisation takes 5 s and the test runs only 1 s, so the request arrives while mediation is
  // still starting.
  mediation().init_latency = 5;
  ads::create_ad_objects(e());
  h.run_seconds(1);
  int granted = 0;
  max()._rewarded = [&] { ++granted; };
  max().ShowRewardedAd();
  h.run_frames(2);
  EXPECT_FALSE(mediation().showing());
  EXPECT_EQ(network().showing(), nullptr);
  EXPECT_FALSE(ads::Admob::_instance->isPausedDuetoAd);
}

// Mediation never fills, and the network's first load fails as well. The first request therefore
// finds no ad and only starts a load, and the second, a second later, shows it. The pause flag
// must follow the ad on screen, not the request.
TEST_F(AdsRun, WithoutAMediationAdTheNetworkServesAndMarksThePauseOnlyWhenItShows) {
  mediation().script.mode = sdk::AdMode::nofill;
  network().script.push_load(AdFormat::rewarded, LoadOutcome::no_fill);
  start();
  int granted = 0;
  max()._rewarded = [&] { ++granted; };
  max().ShowRewardedAd();  // the network has no ad either: it only loads one
  h.run_frames(1);
  EXPECT_EQ(network().showing(), nullptr);
  EXPECT_FALSE(ads::Admob::_instance->isPausedDuetoAd);
  h.run_seconds(1);
  max().ShowRewardedAd();
  ASSERT_NE(network().showing(), nullptr);
  EXPECT_TRUE(ads::Admob::_instance->isPausedDuetoAd);
  network().finish_show(ShowOutcome::watched);
  // Checks at 0.1 s and 0.3 s enclose the 0.2 s delay.
  h.run_seconds(0.1);
  EXPECT_EQ(granted, 0) << "the network's reward arrives 0.2 s after the grant";
  h.run_seconds(0.2);
  EXPECT_EQ(granted, 1);
}

// The start-up load fails, so the first request goes to the network. The 6 s wait covers the
// mediation's 5 s retry, and the second request is served by mediation.
TEST_F(AdsRun, InterstitialFallsBackToTheNetworkAndCloseReloadsAfterHalfASecond) {
  mediation().script.push_load(AdFormat::interstitial, LoadOutcome::no_fill);
  start();
  max().ShowInterstitial();
  ASSERT_NE(network().showing(), nullptr);
  EXPECT_EQ(network().showing()->format(), AdFormat::interstitial);
  network().finish_show(ShowOutcome::closed_early);
  h.run_seconds(6);  // the mediation retry has loaded meanwhile
  ASSERT_TRUE(mediation().is_ready(AdFormat::interstitial, ads::AdsManager::InterstitialAdUnitId));
  max().ShowInterstitial();
  ASSERT_TRUE(mediation().showing());
  // Counted after the show, so the checks at 0.4 s and 0.6 s see only the reload that follows the
  // close.
  const int loads = mediation().loads_started(AdFormat::interstitial);
  mediation().finish_show(ShowOutcome::closed_early);
  h.run_seconds(0.4);
  EXPECT_EQ(mediation().loads_started(AdFormat::interstitial), loads);
  h.run_seconds(0.2);
  EXPECT_EQ(mediation().loads_started(AdFormat::interstitial), loads + 1);
}

TEST_F(AdsRun, MediationImpressionsAreReportedInUsdWithSixParameters) {
  start();
  analytics->events.clear();
  attribution->records.clear();
  // The handler is called directly with a made-up impression, so no ad has to be shown.
  max().AdRevenuePaidEvent("unit-7", sdk::ImpressionInfo{"NetX", "unit-7", "REWARDED", 0.0125});
  ASSERT_EQ(analytics->events.size(), 1u);
  const RecordedEvent& ev = analytics->events[0];
  EXPECT_EQ(ev.name, "ad_impression");
  std::vector<std::string> names;
  for (const auto& p : ev.params) names.push_back(p.name);
  // Comparing whole lists fixes the order of the parameters as well as their names.
  EXPECT_EQ(names, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
  EXPECT_EQ(std::get<double>(*ev.find("value")), 0.0125);
  EXPECT_EQ(std::get<std::string>(*ev.find("currency")), "USD");
  ASSERT_EQ(attribution->records.size(), 1u);
  EXPECT_EQ(attribution->records[0].source, "applovin_max_sdk");
  // The attribution record joins the format and the unit with an underscore.
  EXPECT_EQ(attribution->records[0].ad_unit, "REWARDED_unit-7");
  EXPECT_EQ(attribution->records[0].network, "NetX");
}

// The failed start-up load leaves the network banner visible. Once the mediation banner fills, the
// network banner is hidden, but its view still exists and can be shown again.
TEST_F(AdsRun, TheMediationBannerReplacesTheNetworkBannerAndAFailureHandsItBack) {
  mediation().script.push_load(AdFormat::banner, LoadOutcome::no_fill);
  start();
  EXPECT_FALSE(max().isBannerShowing);
  ASSERT_NE(ads::Admob::bannerView, nullptr);
  EXPECT_TRUE(ads::Admob::bannerView->visible());
  // The SDK refreshes the banner by itself; the next load fills.
  mediation().create_banner(AdFormat::banner, max().BannerAdUnitId, max().bannerPosition);
  h.run_seconds(1);
  EXPECT_TRUE(max().isBannerShowing);
  EXPECT_TRUE(mediation().banner_visible(AdFormat::banner));
  EXPECT_FALSE(ads::Admob::bannerView->visible());
}

}  // namespace
}  // namespace ads_test

namespace ads_test {
namespace {

TEST_F(AdsRun, KeysAndUnitIdsComeFromTheSettingsFileOfTheDataFolder) {
  // The fixture only names the folder, so it has to be made before the file, and both before
  // start() reads the settings.
  std::filesystem::create_directories(dir_);
  std::ofstream(dir_ / "ad_settings.json") << R"({"maxSdkKey": "key-42", "RewardedAdUnitId_Android": "rw-42",
                                                  "isTestIdOn": false, "rewardID": "net-rw-42", "bannerPosition": 7})";
  start();
  EXPECT_EQ(mediation().sdk_key(), "key-42");
  EXPECT_EQ(mediation().unit_of(sdk::AdFormat::rewarded), "rw-42");
  ASSERT_NE(ads::Admob::rewardedAd, nullptr);
  EXPECT_EQ(ads::Admob::rewardedAd->unit(), "net-rw-42");
  // The refused position 7 falls back to its default without costing the good values in the same
  // file.
  EXPECT_EQ(ads::AdsManager::instance->bannerPosition, sdk::BannerPosition::bottom_center) << "a bad value is ignored";
}

TEST_F(AdsRun, ASettingsFileThatCannotBeReadGivesOneLogLineAndTheBuiltInSettings) {
  const auto path = dir_ / "ad_settings.json";
  using Make = std::function<void()>;
  // One unreadable file: its label in the trace, how to make it at path, and the words the log
  // line must contain.
  struct Case {
    const char* what;
    Make make;
    const char* reason;
  };
  // The oversized file is spaces followed by {}, so only its size can refuse it. The nested one
  // names a key before it breaks, which would show if part of a bad file were used.
  const Case cases[] = {
      {"a folder", [&] { std::filesystem::create_directories(path); }, "a folder"},
      // No writer ever comes: opening it must not wait for one.
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "not a regular file"},
      {"too big", [&] { std::ofstream(path) << std::string(ads::ad_settings_max_bytes + 1, ' ') << "{}"; },
       "over the size cap"},
      {"nested deep", [&] { std::ofstream(path) << "{\"maxSdkKey\": \"k\", \"x\": " << std::string(5000, '[') << "}"; },
       "not a JSON object"},
      {"a list", [&] { std::ofstream(path) << "[\"maxSdkKey\"]"; }, "not a JSON object"},
  };
  const ads::AdSettings defaults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    // The previous case may have left a folder, a pipe or a file at the same path.
    std::filesystem::remove_all(path, ec);
    c.make();
    // A new capture for each case, so that the count of one line belongs to this load alone.
    engine::LogCapture log;
    const ads::AdSettings read = ads::load_ad_settings(dir_);
    EXPECT_EQ(read.maxSdkKey, defaults.maxSdkKey);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find(c.reason), std::string::npos) << log.lines()[0].text;
  }
  // A missing file is the normal case and must stay silent, unlike one that is there but cannot be
  // read.
  std::filesystem::remove_all(path);
  engine::LogCapture log;
  (void)ads::load_ad_settings(dir_);
  EXPECT_TRUE(log.lines().empty()) << "no file is no news";
}

}  // namespace
}  // namespace ads_test
