#pragma once
// Creates the long-lived ad objects of a run, in start-up order: the device
// gates, the mediation facade, the ads object (ad-network facade, app-open ad,
// big banner), the pacer, the day check, the rate-us panel, the interstitial
// timer with its warning overlay, and the consent flow. All survive scene loads.
namespace engine {
class Engine;
}

namespace ads {

void create_ad_objects(engine::Engine& e);
// Clears the ad singletons (a new run in the same process).
void ResetRunState();

}  // namespace ads
