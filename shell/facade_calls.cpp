/*
 * Hands rewarded-ad requests and events to the ad and analytics singletons. Both shorter request
 * overloads end in the one taking two callbacks, which stores them with mediation before an ad is
 * asked for. The event calls are dropped when there is no analytics instance.
 */
#include "shell/facade_calls.h"

#include "ads/admob.h"
#include "ads/ads_manager.h"
#include "engine/prefs/prefs.h"
#include "telemetry/am_analytics.h"

namespace shell {

void RequestRewardedAd(engine::Engine& e, std::function<void()> rewarded, std::string_view report_value) {
  RequestRewardedAd(e, std::move(rewarded));
  ReportEvent("RewardedEvents", report_value);
}

void RequestRewardedAd(engine::Engine& e, std::function<void()> rewarded) {
  RequestRewardedAd(e, std::move(rewarded), std::function<void()>());
}

void RequestRewardedAd(engine::Engine& e, std::function<void()> rewarded, std::function<void()> ended_without_reward) {
  ads::AdsManager* mediation = ads::AdsManager::instance.get();
  // The callbacks are moved away only in this branch, so without mediation ended_without_reward is
  // still callable at the end.
  if (mediation) {
    mediation->_rewarded = std::move(rewarded);
    // Assigned even when empty, which clears the callback an earlier request left behind.
    mediation->_rewardedEndedWithoutReward = std::move(ended_without_reward);
  }
  if (e.service<engine::Prefs>().game().get_int("MaxAdStop", 0) != 0) {
    // Mediation is switched off on this device: the ad network serves the ad.
    if (ads::Admob::_instance)
      ads::Admob::_instance->ShowRewardAd();
    else if (mediation)
      mediation->RewardedEndedWithoutReward();
  } else if (mediation) {
    mediation->ShowRewardedAd();
  }
  // Without the mediation facade no reward can come.
  if (!mediation && ended_without_reward) ended_without_reward();
}

void ReportEvent(std::string_view event_name, std::string_view message) {
  if (telemetry::AMAnalytics::inst) telemetry::AMAnalytics::inst->ReportEvent(event_name, message);
}

void ReportEvent(std::string_view message) {
  if (telemetry::AMAnalytics::inst) telemetry::AMAnalytics::inst->ReportEvent(message);
}

}  // namespace shell
