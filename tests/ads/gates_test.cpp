// The device-memory gates decide which ad systems start at all.
#include "ads/admob.h"
#include "ads/ads_manager.h"
#include "ads_fixture.h"

namespace ads_test {
namespace {

// The expected flags are the stored preferences: 1 means the gate is shut, 0 that it is open.
struct GateCase {
  int memory_mb;
  int no_ads, ads_stop, max_ad_stop;
};

class Gates : public AdsRun, public ::testing::WithParamInterface<GateCase> {};

TEST_P(Gates, MemorySizeSetsTheFlagsAndStartsOnlyTheAllowedSdks) {
  const GateCase c = GetParam();
  start(c.memory_mb);
  EXPECT_EQ(prefs().get_int("NoAds"), c.no_ads);
  EXPECT_EQ(prefs().get_int("AdsStop"), c.ads_stop);
  EXPECT_EQ(prefs().get_int("MaxAdStop"), c.max_ad_stop);
  // MaxAdStop governs the mediation and AdsStop the network, so between the two thresholds the
  // network runs alone.
  EXPECT_EQ(mediation().is_initialized(), c.max_ad_stop == 0);
  EXPECT_EQ(ads::AdsManager::instance->isMaxInitialized, c.max_ad_stop == 0);
  EXPECT_EQ(network().initialize_called(), c.ads_stop == 0);
}

// The rows sit on both sides of each limit: up to 1028 MB all three flags are set, from 1029 to
// 2050 only MaxAdStop, and from 2051 none.
INSTANTIATE_TEST_SUITE_P(Thresholds, Gates,
                         ::testing::Values(GateCase{1024, 1, 1, 1}, GateCase{1028, 1, 1, 1}, GateCase{1029, 0, 0, 1},
                                           GateCase{2050, 0, 0, 1}, GateCase{2051, 0, 0, 0}),
                         [](const auto& param_info) { return std::to_string(param_info.param.memory_mb) + "MB"; });

TEST_F(AdsRun, AGateOnceSetStaysSetOnABiggerDevice) {
  // Stored before start(), as if an earlier run had shut the gate; 4096 MB alone would leave it
  // open.
  prefs().set_int("MaxAdStop", 1);
  start(4096);
  EXPECT_EQ(prefs().get_int("MaxAdStop"), 1);
  EXPECT_FALSE(mediation().is_initialized());
}

// Both entry points are tried, the network's and the mediation's, because either could otherwise
// reach the network's rewarded ad.
TEST_F(AdsRun, OnASmallDeviceRewardedRequestsShowNothingAndGrantNothing) {
  start(1024);
  int granted = 0;
  ads::AdsManager::instance->_rewarded = [&] { ++granted; };
  ads::Admob::_instance->ShowRewardAd();
  ads::AdsManager::instance->ShowRewardedAd();
  h.run_seconds(2);
  EXPECT_EQ(network().showing(), nullptr);
  EXPECT_FALSE(mediation().showing());
  EXPECT_EQ(network().loads_started(sdk::AdFormat::rewarded), 0);
  EXPECT_EQ(granted, 0);
}

}  // namespace
}  // namespace ads_test
