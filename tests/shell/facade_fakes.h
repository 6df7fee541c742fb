#pragma once
// Test doubles of the mediation and analytics facades: rewarded requests wait
// until the test grants or declines them; reports are recorded.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ads/ads_manager.h"
#include "telemetry/am_analytics.h"

namespace shell_test {

// The mediation facade with a scripted outcome: each request waits until the
// test grants or declines it.
class FakeAds : public ads::AdsManager {
 public:
  int requests = 0;
  bool pending = false;
  void ShowRewardedAd() override {
    ++requests;
    pending = true;
  }
  void grant() {
    pending = false;
    if (_rewarded) _rewarded();
  }
  void decline() { pending = false; }
};

class FakeAnalytics : public telemetry::AMAnalytics {
 public:
  std::vector<std::pair<std::string, std::string>> events;
  void ReportEvent(std::string_view message) override { events.emplace_back(std::string(message), std::string()); }
  void ReportEvent(std::string_view name, std::string_view message) override {
    events.emplace_back(std::string(name), std::string(message));
  }
  [[nodiscard]] size_t count(std::string_view name, std::string_view message) const {
    size_t n = 0;
    for (const auto& [en, em] : events) n += en == name && em == message;
    return n;
  }
  [[nodiscard]] size_t count(std::string_view name) const {
    size_t n = 0;
    for (const auto& e : events) n += e.first == name;
    return n;
  }
};

}  // namespace shell_test
