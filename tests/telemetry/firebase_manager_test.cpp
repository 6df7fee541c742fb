/*
 * Checks how a remote document becomes the settings the game reads, and what is left when a step
 * fails. A run is pointed at a source, its objects are created, and start-up is run: the
 * dependency check answers, a wait follows, and the fetched document is read key by key. The plain
 * settings are static fields while the phase and the game order belong to the manager, so
 * expectations use both. Consent and the parsing helpers are tested without a fetch.
 */
#include <gtest/gtest.h>

#include <locale>

#include "sdk/analytics_stand_ins.h"
#include "telemetry/remote_values.h"
#include "telemetry_run.h"
#include "tests/sdk/loopback_server.h"

namespace telemetry_test {
namespace {

using nlohmann::json;
using telemetry::FirebaseManager;
using telemetry::LevelData;
using Phase = FirebaseManager::Phase;

// All five values good.
json good_document() {
  // The intervals are texts holding numbers, and "jsonValue" is a text holding JSON of its own, so
  // the order is parsed a second time after the document.
  return json{
      {"jsonValue", R"({"Level":[2,0,1]})"}, {"timer", "30"}, {"timer2", "90"}, {"loadpanel", true}, {"bgSel", 1}};
}

// Counts lines at warning level or above, so a test that expects one also rules out a second
// complaint about some other value.
size_t warnings(const engine::LogCapture& log) {
  size_t n = 0;
  for (const auto& l : log.lines()) n += l.level >= engine::LogLevel::warning;
  return n;
}

TEST(FirebaseManager, FetchesOnceFourSecondsAfterTheDependencyCheckAndReadsTheFiveValues) {
  sdk_test::LoopbackServer server(sdk_test::LoopbackServer::ok(good_document().dump()));
  TelemetryRun run;
  run.use_source(server.url());
  run.create_objects();
  FirebaseManager& m = run.manager();
  EXPECT_EQ(m._dependencyStatus, sdk::DependencyStatus::unavailable_other);  // until the check answers
  run.h.run_frames(2);
  EXPECT_EQ(m._dependencyStatus, sdk::DependencyStatus::available);
  EXPECT_EQ(m.phase(), Phase::waiting_to_set_up);
  // Still short of four seconds after the check, so neither the set-up nor the fetch may have
  // begun.
  run.h.run_seconds(3.8);
  EXPECT_FALSE(m._firebaseInitialized);
  EXPECT_EQ(run.rc().fetches_started(), 0);
  // Nothing waits for the fetch: until it lands, readers get the defaults.
  EXPECT_EQ(FirebaseManager::remoteTime, 40);
  EXPECT_EQ(FirebaseManager::remoteTimeRetainedUser, 40);
  EXPECT_EQ(FirebaseManager::bgSelection, 0);
  EXPECT_FALSE(FirebaseManager::isLoading);

  // Captured from here, so the counts below cover the set-up and the fetch only.
  engine::LogCapture log;
  run.run_start_up();
  EXPECT_TRUE(m._firebaseInitialized);
  EXPECT_EQ(m.phase(), Phase::active);
  EXPECT_TRUE(log.contains("Fetching data..."));
  EXPECT_EQ(warnings(log), 0u);
  EXPECT_EQ(FirebaseManager::FirebaseRemoteKey, R"({"Level":[2,0,1]})");
  ASSERT_TRUE(m.levelList);
  EXPECT_EQ(m.levelList->Level, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(FirebaseManager::TakeAdTimer, "30");
  EXPECT_EQ(FirebaseManager::TakeAdTimerRetainedUser, "90");
  EXPECT_EQ(FirebaseManager::remoteTime, 30);
  EXPECT_EQ(FirebaseManager::remoteTimeRetainedUser, 90);
  EXPECT_TRUE(FirebaseManager::isLoading);
  EXPECT_EQ(FirebaseManager::bgSelection, 1);

  // The set-up went to the app-analytics SDK; one fetch per run.
  const auto events = run.events();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0]["sdk"], "game-analytics");
  EXPECT_EQ(events[1]["event"], "set_analytics_collection_enabled");
  EXPECT_EQ(events[2]["params"][0], json::parse(R"({"name":"sign_up_method","type":"string","value":"Google"})"));
  // The set-up itself waited the four seconds, not just the fetch that follows it.
  EXPECT_NEAR(events[1]["time"].get<double>(), 4.0, 0.1);
  // A repeated fetch would reach the server during these ten seconds and raise its request count.
  run.h.run_seconds(10);
  EXPECT_EQ(server.requests(), 1);
}

TEST(FirebaseManager, WithoutARemoteSourceEveryValueKeepsItsDefault) {
  TelemetryRun run;
  run.create_objects();
  engine::LogCapture log;
  run.run_start_up();
  FirebaseManager& m = run.manager();
  // Having no source is not a failure: the phase still ends as active, whereas a document that
  // fails to arrive ends in the defaults phase.
  EXPECT_EQ(m.phase(), Phase::active);
  EXPECT_EQ(FirebaseManager::remoteTime, 40);
  EXPECT_EQ(FirebaseManager::remoteTimeRetainedUser, 40);
  EXPECT_EQ(FirebaseManager::bgSelection, 0);
  EXPECT_FALSE(FirebaseManager::isLoading);
  EXPECT_FALSE(m.levelList);  // an empty "jsonValue": no record at all
  EXPECT_EQ(warnings(log), 0u);
}

TEST(FirebaseManager, ADependencyCheckThatFailsIsLoggedAndNothingElseRuns) {
  TelemetryRun run;
  run.use_source(run.write_document(good_document().dump()));
  auto app_analytics = std::make_unique<sdk::StandInAppAnalytics>(run.e());
  app_analytics->script_dependency_check(sdk::DependencyStatus::unavailable_missing);
  run.e().service<sdk::AnalyticsSdks>().install(std::move(app_analytics));
  engine::LogCapture log;
  run.create_objects();
  // Well past the four-second wait, so zero fetches means that none was scheduled, not that one is
  // still to come.
  run.h.run_seconds(10);
  FirebaseManager& m = run.manager();
  EXPECT_EQ(m._dependencyStatus, sdk::DependencyStatus::unavailable_missing);
  EXPECT_EQ(m.phase(), Phase::defaults);
  EXPECT_FALSE(m._firebaseInitialized);
  EXPECT_EQ(run.rc().fetches_started(), 0);
  EXPECT_EQ(log.count("UnavailableMissing"), 1u);
  EXPECT_EQ(FirebaseManager::remoteTime, 40);
  EXPECT_EQ(FirebaseManager::bgSelection, 0);
}

// One bad value: it keeps its default with one log line naming its key, and
// the four good values around it are read all the same.
TEST(FirebaseManager, ABadValueKeepsItsDefaultAndCostsNoOther) {
  // The value replaces the one under the key in an otherwise good document.
  struct Case {
    const char* key;
    json value;
    const char* reason;  // nullptr: not a bad value, nothing logged
  };
  // An interval must be longer than 2 s, so "2" itself is refused, and "1e40" is beyond what a
  // float can hold. Themes run from 0 to 2. An order of three entries must hold 0, 1 and 2 once
  // each: [2,0,0] repeats one, and [3,0,1] goes out of range. An empty timer keeps the default
  // without a warning.
  const Case cases[] = {
      {"timer", "abc", "not a decimal number"},
      {"timer", "30,5", "not a decimal number"},
      {"timer", "", nullptr},
      {"timer", "nan", "not a usable number"},
      {"timer", "1e40", "not a usable number"},
      {"timer", "2", "not longer than the 2 s warning"},
      {"timer", "1.5", "not longer than the 2 s warning"},
      {"timer", "-30", "not longer than the 2 s warning"},
      {"timer2", "ninety", "not a decimal number"},
      {"timer2", "0", "not longer than the 2 s warning"},
      {"bgSel", 3, "theme 3 is not one of the 3 themes"},
      {"bgSel", -1, "theme -1 is not one of the 3 themes"},
      {"bgSel", "blue", "not a whole number"},
      {"bgSel", 1.5, "not a whole number"},
      {"loadpanel", "maybe", "not a boolean"},
      {"loadpanel", json::array({true}), "not a boolean"},
      {"jsonValue", R"({"Level":[2,0,1)", "not valid JSON"},
      {"jsonValue", R"([2,0,1])", "not an object with a \"Level\" list"},
      {"jsonValue", R"({"Level":"2,0,1"})", "not an object with a \"Level\" list"},
      {"jsonValue", R"({"Level":[2,0,"1"]})", "not a catalogue position"},
      {"jsonValue", R"({"Level":[2,0,0]})", "not a permutation"},
      {"jsonValue", R"({"Level":[3,0,1]})", "not a permutation"},
      {"jsonValue", R"({"Level":[-1,0,1]})", "not a permutation"},
      // A text in a value, parsed again on the main thread: as deep as the document cap allows.
      {"jsonValue", "{\"Level\":" + std::string(30000, '[') + std::string(30000, ']') + "}", "nested deeper than 64"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
    json doc = good_document();
    doc[c.key] = c.value;
    // The settings are static and the "timer" cases leave the second interval at 90, so the 40
    // expected for a bad "timer2" also shows that a new run starts from the defaults.
    TelemetryRun run;
    run.use_source(run.write_document(doc.dump()));
    run.create_objects();
    engine::LogCapture log;
    run.run_start_up();
    const std::string key = c.key;
    // Only the key under test may fall back; the other expectations keep the good document's
    // values.
    EXPECT_EQ(FirebaseManager::remoteTime, key == "timer" ? 40 : 30);
    EXPECT_EQ(FirebaseManager::remoteTimeRetainedUser, key == "timer2" ? 40 : 90);
    EXPECT_EQ(FirebaseManager::bgSelection, key == "bgSel" ? 0 : 1);
    EXPECT_EQ(FirebaseManager::isLoading, key != "loadpanel");
    const auto& order = run.manager().levelList;
    if (key == "jsonValue") {
      EXPECT_TRUE(!order || order->Level.empty());  // no usable order: the authored one stays
    } else {
      ASSERT_TRUE(order);
      EXPECT_EQ(order->Level, (std::vector<int>{2, 0, 1}));
    }
    if (c.reason) {
      ASSERT_EQ(warnings(log), 1u);
      // The complaint must be the last line logged, since only that line is searched for the key
      // and the reason.
      const std::string& line = log.lines().back().text;
      EXPECT_NE(line.find("\"" + key + "\""), std::string::npos) << line;
      EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    } else {
      EXPECT_EQ(warnings(log), 0u);
    }
  }
}

// The first interval is a JSON number and the second a text. 2.25 lies just over the 2 s limit and
// is exact in a float, so it can be compared for equality.
TEST(FirebaseManager, IntervalsMayComeAsNumbersAndJustAboveTheWarningLead) {
  json doc = good_document();
  doc["timer"] = 45;
  doc["timer2"] = "2.25";
  TelemetryRun run;
  run.use_source(run.write_document(doc.dump()));
  run.create_objects();
  run.run_start_up();
  EXPECT_EQ(FirebaseManager::remoteTime, 45);
  EXPECT_EQ(FirebaseManager::remoteTimeRetainedUser, 2.25f);
}

// A document that cannot be had at all: every value on its default, one line.
TEST(FirebaseManager, ADocumentThatCannotBeHadLeavesEveryDefault) {
  // Both servers are declared outside the loop so that they are still up when their cases run. One
  // holds the connection without answering, the other cuts its reply short.
  sdk_test::LoopbackServer never_answers("", sdk_test::LoopbackServer::Mode::hold);
  sdk_test::LoopbackServer closes_early(sdk_test::LoopbackServer::cut_short(good_document().dump(), 20));
  struct Case {
    std::string source;  // "" : a file written from `text`
    std::string text;
    const char* reason;
  };
  // The oversized text is well-formed JSON with a value of 71680 digits, so its size is the only
  // ground for refusing it.
  const Case cases[] = {
      {"", R"({"timer":"30",)", "not valid JSON"},
      {"", "{\"timer\":\"" + std::string(70 * 1024, '3') + "\"}", "over the size cap"},
      {"/nonexistent/fidgetbox/remote.json", "", "no such file"},
      {never_answers.url(), "", "no answer before the timeout"},
      {closes_early.url(), "", "closed the connection early"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    TelemetryRun run;
    run.use_source(c.source.empty() ? run.write_document(c.text) : c.source);
    run.create_objects();
    engine::LogCapture log;
    run.run_start_up();
    EXPECT_EQ(run.manager().phase(), Phase::defaults);
    EXPECT_EQ(FirebaseManager::remoteTime, 40);
    EXPECT_EQ(FirebaseManager::remoteTimeRetainedUser, 40);
    EXPECT_EQ(FirebaseManager::bgSelection, 0);
    EXPECT_FALSE(FirebaseManager::isLoading);
    // A failed document leaves a record with an empty list, unlike an empty "jsonValue", which
    // leaves no record. Code that reads the order has to accept both.
    EXPECT_TRUE(run.manager().levelList && run.manager().levelList->Level.empty());
    ASSERT_EQ(warnings(log), 1u);
    EXPECT_TRUE(log.contains(c.reason));
  }
}

TEST(FirebaseManager, ASecondManagerStaysInert) {
  TelemetryRun run;
  run.use_source(run.write_document(good_document().dump()));
  run.create_objects();
  FirebaseManager* first = FirebaseManager::Instance.get();
  auto* second = run.e().create("Second")->add_component<FirebaseManager>();
  EXPECT_TRUE(second->inert());
  EXPECT_EQ(FirebaseManager::Instance, first);
  run.run_start_up();
  EXPECT_EQ(run.rc().fetches_started(), 1);
  // The second manager stays in its first phase throughout, so the single fetch counted above
  // belongs to the first.
  EXPECT_EQ(second->phase(), Phase::waiting_for_dependencies);
  run.e().destroy(&second->object());
  run.h.run_frames(1);
  // Destroying the inert manager must not clear the shared pointer, which still belongs to the
  // first.
  EXPECT_EQ(FirebaseManager::Instance, first);
}

TEST(FirebaseManager, ConsentOneGrantsAllFourTypesAnyOtherCharacterDeniesThemAndALaterCallReplaces) {
  TelemetryRun run;
  run.create_objects();
  FirebaseManager& m = run.manager();
  // The cast is to a reference, so it throws if another implementation is installed.
  auto& app_analytics = dynamic_cast<sdk::StandInAppAnalytics&>(run.e().service<sdk::AnalyticsSdks>().app_analytics());
  // '1' comes both before and after refusals, so a status left over from the previous call would
  // show. The null character and 'x' count as refusals, just as '0' does.
  for (char c : {'1', '0', '\0', '1', 'x'}) {
    SCOPED_TRACE(int(c));
    m.SendFirebaseConsentDetail(c);
    const auto want = c == '1' ? sdk::ConsentStatus::granted : sdk::ConsentStatus::denied;
    EXPECT_EQ(m._consentStatus, want);
    ASSERT_EQ(m.consentdata.size(), 4u);
    for (const auto& [type, status] : m.consentdata) EXPECT_EQ(status, want);
    EXPECT_EQ(app_analytics.consent(), m.consentdata);
    const json last = run.events().back();
    EXPECT_EQ(last["event"], "set_consent");
    const std::string word = c == '1' ? "granted" : "denied";
    // JSON arrays compare in order, so the sequence of the four types is checked as well as their
    // values.
    EXPECT_EQ(last["params"],
              json::parse(R"([{"name":"analytics_storage","type":"string","value":")" + word +
                          R"("},{"name":"ad_storage","type":"string","value":")" + word +
                          R"("},{"name":"ad_user_data","type":"string","value":")" + word +
                          R"("},{"name":"ad_personalization","type":"string","value":")" + word + R"("}])"));
  }
}

// A locale that writes 42,5 must not change how "42.5" reads.
class CommaDecimal : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
};

TEST(RemoteValues, IntervalsReadTheSameWhateverTheLocale) {
  // The locale takes ownership of the new facet, so nothing here deletes it.
  const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
  const auto dot = telemetry::parse_interval_seconds("42.5");
  const auto comma = telemetry::parse_interval_seconds("42,5");
  const auto spaced = telemetry::parse_interval_seconds(" +60 ");
  // Restored before the first assertion, because a failing ASSERT returns at once and would leave
  // the comma locale to later tests.
  std::locale::global(before);
  ASSERT_TRUE(dot.value);
  EXPECT_EQ(*dot.value, 42.5f);
  EXPECT_FALSE(comma.value);
  EXPECT_FALSE(comma.problem.empty());
  ASSERT_TRUE(spaced.value);
  // Surrounding spaces and a leading plus are accepted: " +60 " reads as 60.
  EXPECT_EQ(*spaced.value, 60.0f);
}

// The same manager is used for all three texts, so each call must replace what the last one left.
// Unknown keys such as "Other" are ignored, an empty text drops the record, and an empty list
// keeps a record with no entries.
TEST(RemoteValues, TakeStrFunHoldsNoRecordForAnEmptyTextAndTheOrderForAGoodOne) {
  TelemetryRun run;
  run.create_objects();
  FirebaseManager& m = run.manager();
  m.takeStrFun(R"({"Level":[1,0,3,2],"Other":true})");
  ASSERT_TRUE(m.levelList);
  EXPECT_EQ(m.levelList->Level, (std::vector<int>{1, 0, 3, 2}));
  m.takeStrFun("");
  EXPECT_FALSE(m.levelList);
  m.takeStrFun(R"({"Level":[]})");
  ASSERT_TRUE(m.levelList);
  EXPECT_TRUE(m.levelList->Level.empty());
}

}  // namespace
}  // namespace telemetry_test
