/*
 * Checks the Device service, which passes platform events to the game and takes requests back.
 * Focus and pause changes reach behaviours as callbacks, and low-memory notices go to listeners
 * registered by id. Links, the quality level and asset unloads go the other way, with optional
 * handlers doing the actual work.
 */
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {
namespace {

struct AppEvents : Behaviour {
  std::vector<std::string> seen;
  void on_application_focus(bool focus) override { seen.push_back(focus ? "focus" : "blur"); }
  void on_application_pause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

TEST(Device, FocusAndPauseChangesReachBehaviours) {
  Engine e;
  Device& d = e.service<Device>();
  auto* b = e.create("listener")->add_component<AppEvents>();
  d.set_focus(false);
  d.set_focus(false);  // platforms repeat themselves; behaviours hear the change once
  d.set_paused(true);
  d.set_paused(false);
  d.set_focus(true);
  EXPECT_EQ(b->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  EXPECT_TRUE(d.focused());
  EXPECT_FALSE(d.paused());
}

TEST(Device, LowMemoryListenersSubscribeAndUnsubscribe) {
  Engine e;
  Device& d = e.service<Device>();
  std::vector<std::string> calls;
  const int a = d.on_low_memory([&] { calls.push_back("a"); });
  // Declared before the lambda, which captures it by reference and so reads the id assigned after
  // registration.
  int b = 0;
  b = d.on_low_memory([&] {
    calls.push_back("b");
    // Removing a listener from inside its own call must not make the notice skip c, which comes
    // after it.
    d.remove(b);  // once is enough for this one
  });
  d.on_low_memory([&] { calls.push_back("c"); });
  d.raise_low_memory();
  d.remove(a);
  d.raise_low_memory();
  // The first notice reaches a, b and c. By the second, b has removed itself and a has been
  // removed, so only c is left.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "c"}));
}

TEST(Device, ListenerRemovedDuringANoticeIsNotCalled) {
  Engine e;
  Device& d = e.service<Device>();
  int late_calls = 0;
  int late = 0;
  // Reads late when the notice arrives, by which time it holds the second listener's id and no
  // longer 0.
  d.on_low_memory([&] { d.remove(late); });
  late = d.on_low_memory([&] { ++late_calls; });
  d.raise_low_memory();
  EXPECT_EQ(late_calls, 0);
}

TEST(Device, UrlsAreRecordedAndHandedToTheOpener) {
  Engine e;
  Device& d = e.service<Device>();
  // No opener is set yet, so this link is recorded but handed to nobody, not even once an opener
  // is set.
  d.open_url("https://example.org/a");
  std::vector<std::string> handed;
  d.set_url_opener([&](const std::string& url) { handed.push_back(url); });
  d.open_url("mailto:someone@example.org");
  EXPECT_EQ(d.opened_urls(), (std::vector<std::string>{"https://example.org/a", "mailto:someone@example.org"}));
  EXPECT_EQ(handed, (std::vector<std::string>{"mailto:someone@example.org"}));
}

TEST(Device, QualityIsClampedAndUnloadsAreCounted) {
  Engine e;
  Device& d = e.service<Device>();
  // The level starts at the highest, and out-of-range values go to the nearest end: -3 gives 0 and
  // 99 gives the top level.
  EXPECT_EQ(d.quality_level(), Device::quality_level_count - 1);
  d.set_quality_level(-3);
  EXPECT_EQ(d.quality_level(), 0);
  d.set_quality_level(99);
  EXPECT_EQ(d.quality_level(), Device::quality_level_count - 1);

  int handled = 0;
  // Counted even without a handler, which is why the count ends at 2 while the handler ran once.
  d.unload_unused_assets();
  d.set_unload_handler([&] { ++handled; });
  d.unload_unused_assets();
  EXPECT_EQ(d.unload_unused_assets_count(), 2);
  EXPECT_EQ(handled, 1);
}

}  // namespace
}  // namespace engine
