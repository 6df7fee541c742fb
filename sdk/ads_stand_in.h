#pragma once
// What the stand-in ad SDKs share: the ad formats, how a load or a show turns
// out, and the scripting of those outcomes. A stand-in behaves like a real SDK
// (loads take time and may fail, shows may fail or be closed early, results
// arrive as events on the main thread); tests script every outcome, and the
// desktop game hands shows to a presenter that draws a visible test ad.
#include <deque>
#include <functional>
#include <map>
#include <string>

namespace sdk {

enum class AdFormat { interstitial, rewarded, banner, mrec, app_open };
[[nodiscard]] const char* to_string(AdFormat f);

// How unscripted outcomes turn out: "test" fills every load, "nofill" fails
// every load, "off" fails every call at once.
enum class AdMode { test, nofill, off };

enum class LoadOutcome { fill, no_fill };
// How a full-screen show ends: watched to the end (a rewarded ad grants its
// reward), closed before the end, or never displayed.
enum class ShowOutcome { watched, closed_early, failed_to_display };

struct AdError {
  int code = 0;
  std::string message;
};

// The scripted outcomes of one SDK, taken in order per format; when none is
// queued the mode decides.
class AdScript {
 public:
  AdMode mode = AdMode::test;
  double load_latency = 0.5;  // seconds of unscaled game time

  void push_load(AdFormat f, LoadOutcome o) { loads_[f].push_back(o); }
  [[nodiscard]] LoadOutcome next_load(AdFormat f);

 private:
  std::map<AdFormat, std::deque<LoadOutcome>> loads_;
};

// Draws a full-screen ad and calls `finish` once with how it ended. Without a
// presenter a show stays open until the test finishes it.
using ShowPresenter = std::function<void(AdFormat format, std::function<void(ShowOutcome)> finish)>;

}  // namespace sdk
