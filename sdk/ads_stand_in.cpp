/*
 * Names the ad formats and decides how each ad load turns out, from the scripted outcomes or the
 * mode.
 */
#include "sdk/ads_stand_in.h"

namespace sdk {

const char* to_string(AdFormat f) {
  switch (f) {
    case AdFormat::interstitial: return "INTER";
    case AdFormat::rewarded: return "REWARDED";
    case AdFormat::banner: return "BANNER";
    case AdFormat::mrec: return "MREC";
    case AdFormat::app_open: return "APPOPEN";
  }
  return "";
}

LoadOutcome AdScript::next_load(AdFormat f) {
  auto& q = loads_[f];
  if (!q.empty()) {
    const LoadOutcome o = q.front();
    q.pop_front();
    return o;
  }
  // Anything but test, off included, gives no_fill.
  return mode == AdMode::test ? LoadOutcome::fill : LoadOutcome::no_fill;
}

}  // namespace sdk
