#pragma once
// Paid ad impressions, reported as the app-analytics event "ad_impression" and
// as an attribution revenue record.
#include <string>

#include "sdk/ads_mediation.h"
#include "sdk/ads_network.h"

namespace engine {
class Engine;
}

namespace ads {

// A mediation impression (revenue in USD, as that SDK reports it).
void report_mediation_revenue(engine::Engine& e, const std::string& adUnitId, const sdk::ImpressionInfo& info);
// The value of an ad-network payment: micros / 1,000,000.
[[nodiscard]] double network_revenue_value(const sdk::AdValue& v);
// An ad-network impression, in the currency that SDK reports.
void report_network_revenue(engine::Engine& e, const sdk::AdValue& v);

}  // namespace ads
