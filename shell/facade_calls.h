#pragma once
// Calls into the ad and analytics facades, each skipped when its facade is not there.
#include <functional>
#include <string_view>

#include "engine/core/engine.h"

namespace shell {

// The rewarded-ad request every locked tile and item makes: store the reward
// handler with the mediation facade, ask the facade the device allows for an
// ad, and report "RewardedEvents" with report_value at once, whatever the ad's
// outcome. The handler runs only when a reward is granted.
void RequestRewardedAd(engine::Engine& e, std::function<void()> rewarded, std::string_view report_value);
// The same request without the report, for callers that report nothing.
void RequestRewardedAd(engine::Engine& e, std::function<void()> rewarded);
// The request without the report that also learns its end without a reward:
// ended_without_reward runs once when the ad is closed early, fails to show or
// there is none to show (at once when no mediation facade is there). It never
// runs after a reward, nor once a later request has replaced this one.
void RequestRewardedAd(engine::Engine& e, std::function<void()> rewarded, std::function<void()> ended_without_reward);

// An event with one parameter key, and one without parameters.
void ReportEvent(std::string_view event_name, std::string_view message);
void ReportEvent(std::string_view message);

}  // namespace shell
