#include "sdk/remote_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/testing/harness.h"
#include "sdk/dispatch.h"
#include "sdk/remote_config_http.h"
#include "sdk/remote_config_stand_in.h"
#include "sdk/remote_config_values.h"
#include "tests/sdk/loopback_server.h"

namespace {

using sdk::LastFetchStatus;
using sdk_test::LoopbackServer;

class RemoteConfigStandIn : public ::testing::Test {
 protected:
  RemoteConfigStandIn() {
    engine::Log::set_echo(false);
    // Process id and test name together give each test its own folder, so tests running in
    // parallel processes do not remove each other's files.
    dir_ = std::filesystem::temp_directory_path() / ("fidgetbox-rc-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    settings().fetch_timeout_seconds = 0.3;  // the longest a test waits on the wall clock
  }
  ~RemoteConfigStandIn() override {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec; the other overload could throw
    // out of this destructor.
    std::filesystem::remove_all(dir_, ec);
  }

  sdk::RemoteConfigSettings& settings() { return h.engine().service<sdk::RemoteConfigService>().settings(); }
  sdk::RemoteConfigStandIn& rc() {
    return dynamic_cast<sdk::RemoteConfigStandIn&>(h.engine().service<sdk::RemoteConfigService>().remote_config());
  }
  std::string file(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path reaches a fetch.
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // Fetches with no cache and returns the status once the answer is in; the
  // answer must come on the main thread.
  LastFetchStatus fetch(double cache_expiration = 0) {
    bool done = false;
    rc().fetch_async(cache_expiration, [&] {
      EXPECT_EQ(std::this_thread::get_id(), main_thread_);
      done = true;
    });
    // The worker finishing is not enough: the callback that sets done is delivered by a frame, so
    // frames run until it has come.
    EXPECT_TRUE(rc().wait_for_worker(5));
    EXPECT_TRUE(h.run_until([&] { return done; }, 1));
    return rc().last_fetch_status();
  }
  void activate() {
    bool done = false;
    rc().activate_async([&](bool) { done = true; });
    EXPECT_TRUE(h.run_until([&] { return done; }, 1));
  }
  void fetch_and_activate() {
    ASSERT_EQ(fetch(), LastFetchStatus::success);
    activate();
  }

  engine::Harness h;
  std::filesystem::path dir_;
  std::thread::id main_thread_ = std::this_thread::get_id();
};

// The values mix types: jsonValue is text that itself holds JSON, timer is a number written as
// text, and flag holds "yes", which has to read as true.
constexpr const char* good_document =
    R"({"jsonValue":"{\"Level\":[2,0,1]}","timer":"30","loadpanel":true,"bgSel":2,"flag":"yes"})";

TEST_F(RemoteConfigStandIn, AFileDocumentIsFetchedActivatedAndReadByType) {
  settings().source = file("rc.json", good_document);
  EXPECT_EQ(rc().last_fetch_status(), LastFetchStatus::pending);
  ASSERT_EQ(fetch(), LastFetchStatus::success);
  EXPECT_EQ(rc().get_string("timer"), "");  // fetched values wait for activation
  activate();
  EXPECT_EQ(rc().get_string("jsonValue"), R"({"Level":[2,0,1]})");
  EXPECT_EQ(rc().get_string("timer"), "30");
  EXPECT_TRUE(rc().get_bool("loadpanel"));
  EXPECT_EQ(rc().get_int64("bgSel"), 2);
  EXPECT_TRUE(rc().get_bool("flag"));
  // Keys the document does not have.
  EXPECT_EQ(rc().get_string("nothing"), "");
  EXPECT_FALSE(rc().get_bool("nothing"));
  EXPECT_EQ(rc().get_int64("nothing"), 0);
  // Reading a missing key is not an error: the three reads of "nothing" give empty, false and 0
  // without a log line.
  EXPECT_TRUE(h.log().lines().empty());
}

TEST_F(RemoteConfigStandIn, WithoutASourceAFetchSucceedsWithNoValues) {
  settings().source.clear();
  fetch_and_activate();
  EXPECT_EQ(rc().get_string("timer"), "");
  EXPECT_FALSE(rc().get_bool("loadpanel"));
  EXPECT_EQ(rc().get_int64("bgSel"), 0);
}

TEST_F(RemoteConfigStandIn, DefaultsAnswerForKeysTheActiveValuesLack) {
  settings().source = file("rc.json", R"({"timer":"30"})");
  bool set = false;
  rc().set_defaults_async({{"timer", "40"}, {"bgSel", "1"}, {"loadpanel", "true"}}, [&] { set = true; });
  h.run_frames(1);
  EXPECT_TRUE(set);
  // Nothing is fetched yet, so the default 40 answers. Once 30 is active it wins, while bgSel and
  // loadpanel still come from the defaults, their text "1" and "true" converted on reading.
  EXPECT_EQ(rc().get_string("timer"), "40");
  fetch_and_activate();
  EXPECT_EQ(rc().get_string("timer"), "30");
  EXPECT_EQ(rc().get_int64("bgSel"), 1);
  EXPECT_TRUE(rc().get_bool("loadpanel"));
}

// Every way a fetch can fail: one log line naming the source and the reason,
// and the values active before stay.
TEST_F(RemoteConfigStandIn, AFailedFetchIsLoggedOnceAndKeepsTheActiveValues) {
  LoopbackServer never_answers("", LoopbackServer::Mode::hold);
  LoopbackServer says_nothing("");
  LoopbackServer cut_short(LoopbackServer::cut_short(R"({"timer":"10"})", 6));
  // The last line break ends the Content-Length line, but the blank line that closes the headers
  // never comes.
  LoopbackServer headers_only("HTTP/1.0 200 OK\r\nContent-Length: 4\r\n");
  LoopbackServer not_found("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
  // The 300 nines plus 12 bytes of JSON around them make a 312-byte body, over the 256-byte cap
  // set below.
  LoopbackServer too_big(LoopbackServer::ok("{\"timer\":\"" + std::string(300, '9') + "\"}"));
  LoopbackServer chunked("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n");
  // Under the size cap, yet deep enough to overflow a stack when walked.
  const std::string deep = "{\"timer\":" + std::string(100, '[') + std::string(100, ']') + "}";
  // This document is 210 bytes, inside the 256-byte cap, but its 100 nested arrays pass the limit
  // of 64 levels, so the depth check has to be the one that refuses it.
  LoopbackServer deep_over_http(LoopbackServer::ok(deep));
  // A status is three plain digits: 2000000 has too many, 20 has too few, and +20 is three
  // characters long but starts with a sign.
  LoopbackServer long_status("HTTP/1.0 2000000\r\nContent-Length: 2\r\n\r\n{}");
  LoopbackServer short_status("HTTP/1.0 20 OK\r\nContent-Length: 2\r\n\r\n{}");
  LoopbackServer signed_status("HTTP/1.0 +20 OK\r\nContent-Length: 2\r\n\r\n{}");
  struct Case {
    std::string source;
    const char* reason;
  };
  const Case cases[] = {
      {(dir_ / "missing.json").string(), "no such file"},
      {file("bad.json", R"({"timer": "30",)"), "not valid JSON"},
      {file("empty.json", ""), "empty"},
      {file("list.json", R"(["timer", "30"])"), "not a JSON object"},
      {file("big.json", "{\"timer\":\"" + std::string(300, '9') + "\"}"), "over the size cap of 256 bytes"},
      {never_answers.url(), "no answer before the timeout"},
      {says_nothing.url(), "closed the connection without an answer"},
      {cut_short.url(), "closed the connection early (6 of 14 bytes)"},
      {headers_only.url(), "before the end of the headers"},
      {not_found.url(), "answered 404"},
      {too_big.url(), "over the size cap of 256 bytes"},
      {chunked.url(), "unsupported transfer encoding"},
      {"http://127.0.0.1:1/config.json", "cannot connect"},
      {"https://127.0.0.1/config.json", "only file paths and http:// URLs"},
      {file("deep.json", deep), "nested deeper than 64 levels"},
      {deep_over_http.url(), "nested deeper than 64 levels"},
      {long_status.url(), "not an HTTP answer"},
      {short_status.url(), "not an HTTP answer"},
      {signed_status.url(), "not an HTTP answer"},
      {"http://127.0.0.1:1/a b", "not a usable http:// URL"},
  };
  // This 14-byte document fits under the cap and leaves timer at 30, the value that has to survive
  // each failure below.
  settings().source = file("good.json", R"({"timer":"30"})");
  settings().max_document_bytes = 256;
  fetch_and_activate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    settings().source = c.source;
    // A new capture per case makes the count of one cover this fetch and the activation after it,
    // so activating after a failure must not log a second line.
    engine::LogCapture log;
    EXPECT_EQ(fetch(), LastFetchStatus::failure);
    activate();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find(c.source), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(c.reason), std::string::npos) << log.lines()[0].text;
    EXPECT_EQ(rc().get_string("timer"), "30");
  }
}

TEST_F(RemoteConfigStandIn, AnHttpDocumentIsFetchedWithAPlainGetEveryTimeWithoutCache) {
  LoopbackServer server(LoopbackServer::ok(good_document));
  settings().source = server.url("/rc/config.json");
  fetch_and_activate();
  EXPECT_EQ(rc().get_int64("bgSel"), 2);
  EXPECT_TRUE(server.last_request().starts_with("GET /rc/config.json HTTP/1.0\r\n")) << server.last_request();
  // The match includes the line end, so the Host line has to carry the bare host, without the port
  // that the URL names.
  EXPECT_NE(server.last_request().find("Host: 127.0.0.1\r\n"), std::string::npos);
  EXPECT_EQ(fetch(0), LastFetchStatus::success);
  EXPECT_EQ(server.requests(), 2);
  // A young enough fetch answers from what it has.
  EXPECT_EQ(fetch(3600), LastFetchStatus::success);
  EXPECT_EQ(server.requests(), 2);
  // A host name is looked up (off the fetch's own path, within its deadline).
  settings().source = "http://localhost:" + std::to_string(server.port()) + "/rc/config.json";
  EXPECT_EQ(fetch(0), LastFetchStatus::success);
  EXPECT_NE(server.last_request().find("Host: localhost\r\n"), std::string::npos);
}

TEST_F(RemoteConfigStandIn, AFetchAskedForWhileOneRunsIsAnsweredWithIt) {
  LoopbackServer server(LoopbackServer::ok(good_document));
  settings().source = server.url();
  int answers = 0;
  rc().fetch_async(0, [&] { ++answers; });
  // No frame runs between the two calls, so the first answer is still undelivered when the second
  // fetch is asked for. Both callbacks then have to be served by a single request.
  rc().fetch_async(0, [&] { ++answers; });
  ASSERT_TRUE(rc().wait_for_worker(5));
  ASSERT_TRUE(h.run_until([&] { return answers == 2; }, 1));
  EXPECT_EQ(server.requests(), 1);
  EXPECT_EQ(rc().fetches_started(), 1);
}

TEST_F(RemoteConfigStandIn, AnOfflineDeviceReachesNoServerButStillReadsAFile) {
  LoopbackServer server(LoopbackServer::ok(good_document));
  h.device().set_reachability(engine::Reachability::not_reachable);
  settings().source = server.url();
  EXPECT_EQ(fetch(), LastFetchStatus::failure);
  // The server is listening and would answer, so a zero count shows that the device's reported
  // reachability stopped the fetch before it connected.
  EXPECT_EQ(server.requests(), 0);
  EXPECT_TRUE(h.log().contains("no internet"));
  settings().source = file("rc.json", good_document);
  EXPECT_EQ(fetch(), LastFetchStatus::success);
}

TEST_F(RemoteConfigStandIn, GoingAwayDuringAFetchNeitherWaitsOutTheTimeoutNorCallsBack) {
  LoopbackServer never_answers("", LoopbackServer::Mode::hold);
  settings().source = never_answers.url();
  settings().fetch_timeout_seconds = 30;
  bool called = false;
  rc().fetch_async(0, [&] { called = true; });
  const auto before = std::chrono::steady_clock::now();
  h.engine().service<sdk::RemoteConfigService>().install(nullptr);  // the stand-in goes
  // Far less than the 30 s timeout: the worker gives up when told to.
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
  // A callback left in the main-thread queue would show up only when frames run, so called is
  // checked after two of them.
  h.run_frames(2);
  EXPECT_FALSE(called);
}

// Typed reads of every JSON type, as remote-configuration services convert them.
TEST(RemoteConfigValues, EachTypeReadsAsTextBooleanAndWholeNumber) {
  using nlohmann::json;
  struct Case {
    json value;
    std::string text;
    bool boolean;
    bool bool_ok;
    int64_t number;
    bool number_ok;
  };
  // A failed read still yields false or 0, so the two ok columns tell it apart from a real false
  // or 0: "off" is a valid false, while 2 gives false with a problem. Whole numbers may carry a
  // plus sign but not a leading space or a fraction. 18446744073709551615 is one less than 2 to
  // the 64th, too large for int64_t, so it survives only as text. Null reads as empty, false and 0
  // with no problem.
  const Case cases[] = {
      {"30", "30", false, false, 30, true},
      {"-7", "-7", false, false, -7, true},
      {"+7", "+7", false, false, 7, true},
      {" 7", " 7", false, false, 0, false},
      {"1.5", "1.5", false, false, 0, false},
      {"TRUE", "TRUE", true, true, 0, false},
      {"off", "off", false, true, 0, false},
      {"", "", false, true, 0, false},
      {"99999999999999999999", "99999999999999999999", false, false, 0, false},
      {true, "true", true, true, 0, false},
      {1, "1", true, true, 1, true},
      {0, "0", false, true, 0, true},
      {2, "2", false, false, 2, true},
      {-3, "-3", false, false, -3, true},
      {2.5, "2.5", false, false, 0, false},
      {json::parse("18446744073709551615"), "18446744073709551615", false, false, 0, false},
      {json::parse(R"({"Level":[1,0]})"), R"({"Level":[1,0]})", false, false, 0, false},
      {json(nullptr), "", false, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.dump());
    const auto s = sdk::read_as_string(c.value);
    EXPECT_EQ(s.value, c.text);
    EXPECT_TRUE(s.problem.empty());
    const auto b = sdk::read_as_bool(c.value);
    EXPECT_EQ(b.value, c.boolean);
    EXPECT_EQ(b.problem.empty(), c.bool_ok) << b.problem;
    const auto n = sdk::read_as_int64(c.value);
    EXPECT_EQ(n.value, c.number);
    EXPECT_EQ(n.problem.empty(), c.number_ok) << n.problem;
  }
}

TEST_F(RemoteConfigStandIn, AValueOfTheWrongTypeReadsAsNothingAndIsLoggedWithItsKey) {
  settings().source = file("rc.json", R"({"bgSel":"blue","loadpanel":"maybe"})");
  fetch_and_activate();
  // Capture starts after activation because the mismatch is found on reading, not on fetching: the
  // document itself loads successfully, and each bad read then adds one line.
  engine::LogCapture log;
  EXPECT_EQ(rc().get_int64("bgSel"), 0);
  EXPECT_FALSE(rc().get_bool("loadpanel"));
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_NE(log.lines()[0].text.find("\"bgSel\": not a whole number (\"blue\")"), std::string::npos);
  EXPECT_NE(log.lines()[1].text.find("\"loadpanel\": not a boolean (\"maybe\")"), std::string::npos);
}

// The query stays in the path, and a URL without port or path gets 80 and "/". Among the refused
// ports, 0 and 99999 lie outside 1 to 65535 and x is not a number; a missing host, a user name
// before the host and other schemes fail too.
TEST(HttpUrl, OnlyPlainHttpUrlsWithAHostParse) {
  const auto u = sdk::parse_http_url("http://127.0.0.1:8080/a/b.json?x=1");
  ASSERT_TRUE(u);
  EXPECT_EQ(u->host, "127.0.0.1");
  EXPECT_EQ(u->port, 8080);
  EXPECT_EQ(u->path, "/a/b.json?x=1");
  const auto bare = sdk::parse_http_url("http://localhost");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->port, 80);
  EXPECT_EQ(bare->path, "/");
  // Spaces and control characters would split the request; the host goes into its Host line.
  for (const char* bad : {"https://h/x", "http://", "http://:80/x", "http://h:0/", "http://h:99999/", "http://h:x/",
                          "http://u@h/", "ftp://h/", "h/x", "http://h/x\r\nX-Injected: 1", "http://h/a b",
                          "http://h\t/", "http://h/\x7f", "http://h/\n", "http://h%0d/", "http://h;x/"})
    EXPECT_FALSE(sdk::parse_http_url(bad)) << bad;
}

}  // namespace
