/*
 * Turns a paid impression into two reports, an "ad_impression" analytics event and an attribution
 * record. Mediation and ad-network payments arrive in different shapes, so each has its own
 * function. Mediation revenue is passed on as it comes and labelled USD, while network revenue is
 * first converted from micros.
 */
#include "ads/revenue.h"

#include "engine/core/engine.h"
#include "sdk/analytics.h"

namespace ads {

void report_mediation_revenue(engine::Engine& e, const std::string& adUnitId, const sdk::ImpressionInfo& info) {
  auto& sdks = e.service<sdk::AnalyticsSdks>();
  sdks.app_analytics().log_event("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                                   {"ad_source", info.network_name},
                                                   {"ad_unit_name", info.ad_unit},
                                                   {"ad_format", info.ad_format},
                                                   {"value", info.revenue},
                                                   {"currency", std::string("USD")}});
  sdk::AdRevenue r;
  r.source = "applovin_max_sdk";
  r.revenue = info.revenue;
  r.currency = "USD";
  r.network = info.network_name;
  // Joins format and unit id, so a format "BANNER" with unit "abc" is reported as "BANNER_abc".
  r.ad_unit = info.ad_format + "_" + adUnitId;
  r.ad_format = info.ad_format;
  sdks.attribution().track_ad_revenue(r);
}

// Micros are millionths of a currency unit: 2500 becomes 0.0025. The cast comes before the
// division, which keeps the fraction.
double network_revenue_value(const sdk::AdValue& v) { return double(v.value_micros) / 1'000'000.0; }

void report_network_revenue(engine::Engine& e, const sdk::AdValue& v) {
  auto& sdks = e.service<sdk::AnalyticsSdks>();
  const double value = network_revenue_value(v);
  // A missing currency code falls back to USD. The amount itself is not converted between
  // currencies.
  const std::string currency = v.currency_code.empty() ? std::string("USD") : v.currency_code;
  sdk::AdRevenue r;
  r.source = "admob_sdk";
  r.revenue = value;
  r.currency = currency;
  sdks.attribution().track_ad_revenue(r);
  sdks.app_analytics().log_event("ad_impression",
                                 {{"ad_platform", std::string("AdMob")}, {"value", value}, {"currency", currency}});
}

}  // namespace ads
