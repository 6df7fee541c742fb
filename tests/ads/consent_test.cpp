// The consent flow: the purpose rules and the forwarding of the decision.
#include "ads/ads_objects.h"
#include "ads/ump_manager.h"
#include "ads_fixture.h"
#include "telemetry/firebase_manager.h"

namespace ads_test {
namespace {

// One row of the rule table: the purposes text, whose character k answers purpose k counted from
// 1, the character held before, and the character decide must return.
struct PurposeCase {
  std::string purposes;
  char previous;
  char expected;
};

class PurposeRules : public ::testing::TestWithParam<PurposeCase> {};

TEST_P(PurposeRules, DecideThePersonalisationCharacter) {
  EXPECT_EQ(ads::UmpManager::decide(GetParam().purposes, GetParam().previous), GetParam().expected);
}

// The second and fourth rows agree on purposes 1, 2, 7, 9 and 10, so 3 and 4 are what separate '0'
// from '1'. In the rows that decide, previous is mostly the opposite of expected, so an unchanged
// result would fail. The 'x' can only come from previous.
INSTANTIATE_TEST_SUITE_P(Cases, PurposeRules,
                         ::testing::Values(PurposeCase{"11111111111", '0', '1'},
                                           PurposeCase{"11000010110", '1', '0'},  // 1, 2, 7, 9, 10
                                           PurposeCase{"10000000000", 'x', 'x'},  // only purpose 1
                                           PurposeCase{"1111001011", '0', '1'},   // ten purposes are enough
                                           PurposeCase{"111", '1', '1'}));        // too short: unchanged

// The manager is created before the ad objects, so it already exists when the answer is forwarded
// to it.
TEST_F(AdsRun, TheAnswerIsReadFromThePlatformPreferencesAndForwarded) {
  auto* firebase = e().create("Firebase")->add_component<telemetry::FirebaseManager>();
  start();
  ASSERT_TRUE(run_until([&] { return consent().form_showing(); }, 3));
  EXPECT_TRUE(consent().last_request().debug_geography_eea);
  analytics->consents.clear();
  consent().answer("11111111111");
  h.run_frames(3);
  EXPECT_EQ(e().service<engine::Prefs>().platform().get_string("IABTCF_PurposeConsents"), "11111111111");
  auto* ump = h.find_component<ads::UmpManager>("UmpManager");
  EXPECT_EQ(ump->ispersonlizd, '1');
  EXPECT_EQ(firebase->_consentStatus, sdk::ConsentStatus::granted);
  // The form is loaded again but not shown: consent is no longer required.
  h.run_seconds(1);
  EXPECT_EQ(consent().forms_shown(), 1);
  EXPECT_GE(consent().forms_loaded(), 2);
}

// start() is not used here: it would put the device in the EEA and run a second of game time
// before isTestMode could be switched off.
TEST_F(AdsRun, OutsideTheEeaTheFormIsAskedForOnlyOnATestDevice) {
  h.device().set_system_memory_mb(4096);
  ads::create_ad_objects(e());
  auto* ump = h.find_component<ads::UmpManager>("UmpManager");
  ump->isTestMode = false;
  h.run_seconds(2);
  EXPECT_EQ(consent().forms_shown(), 0);
  EXPECT_EQ(consent().last_request().test_device_ids, std::vector<std::string>{""});
}

// The fixture clears FirebaseManager::Instance and this test creates no manager, so the decision
// has no receiver but must still be stored.
TEST_F(AdsRun, WithoutTheRemoteManagerTheConsentFlowStillCompletes) {
  start();
  ASSERT_TRUE(run_until([&] { return consent().form_showing(); }, 3));
  consent().answer("11000010110");
  h.run_frames(3);
  EXPECT_EQ(h.find_component<ads::UmpManager>("UmpManager")->ispersonlizd, '0');
}

}  // namespace
}  // namespace ads_test
