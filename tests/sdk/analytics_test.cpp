#include "sdk/analytics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/prefs/prefs.h"
#include "engine/testing/harness.h"
#include "sdk/analytics_event_log.h"
#include "sdk/analytics_stand_ins.h"

namespace {

using nlohmann::json;

class AnalyticsStandIns : public ::testing::Test {
 protected:
  AnalyticsStandIns() {
    // The process id and test name keep tests that run side by side out of each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("fidgetbox-analytics-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run with the same id would add old lines to the counts.
    std::filesystem::remove_all(dir_);
    h.engine().service<engine::Prefs>().open(dir_);
  }
  ~AnalyticsStandIns() override {
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  sdk::AnalyticsSdks& sdks() { return h.engine().service<sdk::AnalyticsSdks>(); }
  // events.jsonl as read back from the data folder.
  std::vector<json> events() {
    std::vector<json> out;
    std::ifstream in(dir_ / "events.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
    return out;
  }

  engine::Harness h;
  std::filesystem::path dir_;
};

TEST_F(AnalyticsStandIns, EachReportIsOneLineWithItsSdkNameTypedParametersInOrderAndTheGameTime) {
  h.run_frames(30);  // half a second in
  sdks().app_analytics().log_event(
      "ad_impression",
      {{"ad_platform", std::string("mediation")}, {"value", 0.0125}, {"impressions", int64_t(1)}, {"rewarded", true}});
  sdks().attribution().track_ad_revenue({"mediation_sdk", 0.02, "USD", "stand-in", "unit-1", "INTER", "timer"});
  const auto lines = events();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["sdk"], "app-analytics");
  EXPECT_EQ(lines[0]["event"], "ad_impression");
  EXPECT_EQ(lines[0]["params"], json::parse(R"([
      {"name":"ad_platform","type":"string","value":"mediation"},{"name":"value","type":"double","value":0.0125},
      {"name":"impressions","type":"int","value":1},{"name":"rewarded","type":"bool","value":true}])"));
  EXPECT_NEAR(lines[0]["time"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(lines[1]["sdk"], "attribution");
  EXPECT_EQ(lines[1]["params"][1], json::parse(R"({"name":"revenue","type":"double","value":0.02})"));
  // The members keep their order in the text, for a person reading the file.
  std::ifstream in(dir_ / "events.jsonl");
  // The raw text is compared because nlohmann::json sorts object keys when it parses, which would
  // hide the order in the file.
  std::string first;
  std::getline(in, first);
  EXPECT_TRUE(first.starts_with(R"({"sdk":"app-analytics","event":"ad_impression","params":[{"name":"ad_platform")"))
      << first;
}

TEST_F(AnalyticsStandIns, AppMetricsKeepsItsEventsUntilTheBufferIsSent) {
  sdk::AppMetrics& metrics = sdks().app_metrics();
  metrics.report_event("LowMemoryCallback");
  // Six frames put 0.1 s between the two reports. Both are written by a single send, so the
  // different times show that each event kept its own.
  h.run_frames(6);
  metrics.report_event("Tovanel Game", {{"Toy3", std::string("MainMenu")}});
  EXPECT_TRUE(events().empty());
  metrics.send_events_buffer();
  const auto lines = events();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "LowMemoryCallback");
  EXPECT_EQ(lines[0]["params"], json::array());
  EXPECT_NEAR(lines[0]["time"].get<double>(), 0.0, 1e-9);  // stamped when reported, not when sent
  EXPECT_EQ(lines[1]["params"][0]["name"], "Toy3");
  EXPECT_NEAR(lines[1]["time"].get<double>(), 0.1, 1e-6);
}

TEST_F(AnalyticsStandIns, ConsentAndSetupCallsAreRecordedTheSameWay) {
  sdk::AppAnalytics& analytics = sdks().app_analytics();
  analytics.set_analytics_collection_enabled(true);
  analytics.set_user_property(sdk::user_property_sign_up_method, "Google");
  // Ad personalization is passed first but analytics storage is written first: the order in the
  // file does not follow the call.
  analytics.set_consent({{sdk::ConsentType::ad_personalization, sdk::ConsentStatus::denied},
                         {sdk::ConsentType::analytics_storage, sdk::ConsentStatus::granted}});
  const auto lines = events();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "set_analytics_collection_enabled");
  EXPECT_EQ(lines[1]["params"][0], json::parse(R"({"name":"sign_up_method","type":"string","value":"Google"})"));
  EXPECT_EQ(lines[2]["event"], "set_consent");
  EXPECT_EQ(lines[2]["params"], json::parse(R"([{"name":"analytics_storage","type":"string","value":"granted"},
      {"name":"ad_personalization","type":"string","value":"denied"}])"));
}

TEST_F(AnalyticsStandIns, TheDependencyCheckAnswersOnALaterFrameAsScripted) {
  auto stand_in = std::make_unique<sdk::StandInAppAnalytics>(h.engine());
  stand_in->script_dependency_check(sdk::DependencyStatus::unavailable_updating, 0.5);
  sdks().install(std::move(stand_in));
  std::optional<sdk::DependencyStatus> answer;
  sdks().app_analytics().check_and_fix_dependencies([&](sdk::DependencyStatus s) { answer = s; });
  h.run_frames(1);
  EXPECT_FALSE(answer);
  ASSERT_TRUE(h.run_until([&] { return answer.has_value(); }, 1));
  EXPECT_EQ(*answer, sdk::DependencyStatus::unavailable_updating);
  // The tolerance is a little over one frame (about 0.017 s), as the answer can only arrive on a
  // frame.
  EXPECT_NEAR(h.now(), 0.5, 0.02);
}

TEST_F(AnalyticsStandIns, TheGameAnalyticsSdkRecordsItsStartOnce) {
  sdks().game_analytics().initialize();
  sdks().game_analytics().initialize();
  EXPECT_TRUE(sdks().game_analytics().initialized());
  const auto lines = events();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["sdk"], "game-analytics");
}

TEST_F(AnalyticsStandIns, AnUnwritableFileIsLoggedOnceAndReportsGoOn) {
  std::filesystem::create_directories(dir_ / "events-dir");
  ASSERT_EQ(::mkfifo((dir_ / "events-pipe").c_str(), 0600), 0);  // no reader: opening it must not wait for one
  auto& log = h.engine().service<sdk::AnalyticsEventLog>();
  engine::LogCapture capture;
  for (const char* name : {"events-dir", "events-pipe"}) {
    SCOPED_TRACE(name);
    log.set_path(dir_ / name);  // no regular file where the file should be
    sdks().attribution().track_ad_revenue({});
    sdks().attribution().track_ad_revenue({});
  }
  // Two reports to each of two bad paths fail four times in all, yet the message appears once:
  // changing the path does not bring it back.
  EXPECT_EQ(capture.count("cannot append"), 1u);
  // The reports are still kept in memory, 2 paths * 2 reports = 4, although none reached a file.
  EXPECT_EQ(log.written().size(), 4u);
}

}  // namespace
