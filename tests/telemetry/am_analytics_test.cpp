/*
 * Drives the analytics facade inside a small engine run and reads back the events recorded.
 * Creating the run's objects sets the shared instance pointer and also starts the game-analytics
 * SDK, so that start is the first event and the facade's reports follow it. The facade belongs to
 * an engine object, so its lifetime is tested through scene loads, a duplicate and a destroy.
 */
#include <gtest/gtest.h>

#include "telemetry_run.h"

namespace telemetry_test {
namespace {

using nlohmann::json;
using telemetry::AMAnalytics;

TEST(AMAnalytics, EachFormIsOneFlushedAppMetricsEventWithTheMessageAsItsOnlyKey) {
  TelemetryRun run;
  run.e().register_scene("Toy3", [](engine::Engine&) {});
  run.e().load_scene_now("Toy3");
  run.create_objects();
  ASSERT_NE(AMAnalytics::inst, nullptr);
  // Twelve frames of 1/60 s put the clock at 0.2 s, the time expected on the report below.
  run.h.run_frames(12);
  AMAnalytics::inst->ReportEvent("RewardedEvents", "OnItemSelection");
  AMAnalytics::inst->ReportEvent("LowMemoryCallback");
  // Written at once: nothing of the game batches its reports.
  const auto events = run.events();
  ASSERT_EQ(events.size(), 3u);  // after the game-analytics start
  EXPECT_EQ(events[1]["sdk"], "app-metrics");
  EXPECT_EQ(events[1]["event"], "RewardedEvents");
  // The value under the key is the scene the report is made from.
  EXPECT_EQ(events[1]["params"], json::parse(R"([{"name":"OnItemSelection","type":"string","value":"Toy3"}])"));
  EXPECT_NEAR(events[1]["time"].get<double>(), 0.2, 1e-6);
  EXPECT_EQ(events[2]["event"], "LowMemoryCallback");
  // Without a message there is no key to carry the scene name, so the list is empty, not missing.
  EXPECT_EQ(events[2]["params"], json::array());
}

TEST(AMAnalytics, TheFirstFacadeWinsALaterOneDestroysItsOwnObjectAndTheFacadeOutlivesSceneLoads) {
  TelemetryRun run;
  run.e().register_scene("A", [](engine::Engine&) {});
  run.e().register_scene("B", [](engine::Engine&) {});
  run.e().load_scene_now("A");
  engine::Object* first = run.create_objects();
  engine::Object* duplicate = run.e().create("Duplicate");
  duplicate->add_component<AMAnalytics>();
  EXPECT_EQ(AMAnalytics::inst, first->get_component<AMAnalytics>());
  // The duplicate goes during the next frame, so the test holds a handle and not the pointer.
  engine::Handle<engine::Object> gone(duplicate);
  run.h.run_frames(1);
  EXPECT_FALSE(gone);
  run.e().load_scene_now("B");
  run.h.run_frames(1);
  EXPECT_EQ(AMAnalytics::inst, first->get_component<AMAnalytics>());
  run.e().destroy(first);
  run.h.run_frames(1);
  // Destroying the owner must clear the pointer, or later callers would reach a dead component.
  EXPECT_EQ(AMAnalytics::inst, nullptr);
}

TEST(Analytics, TheGameAnalyticsSdkStartsWithItsObject) {
  TelemetryRun run;
  run.create_objects();
  EXPECT_TRUE(run.e().service<sdk::AnalyticsSdks>().game_analytics().initialized());
  const auto events = run.events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0]["sdk"], "game-analytics");
  EXPECT_EQ(events[0]["event"], "initialize");
}

}  // namespace
}  // namespace telemetry_test
