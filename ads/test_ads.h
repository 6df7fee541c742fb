#pragma once
// The desktop game's visible stand-in ads: a full-screen "Test ad" panel with
// a countdown and a close button (a rewarded ad grants its reward only when
// closed after the countdown), a banner strip, a medium rectangle, the
// app-open panel and a consent form. They draw what the stand-in SDKs show.
#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "sdk/ads_stand_in.h"

namespace ads {

// How the stand-in SDKs behave this run: "test", "nofill" or "off".
[[nodiscard]] bool parse_ad_mode(std::string_view text, sdk::AdMode& mode);
void set_ad_mode(engine::Engine& e, sdk::AdMode mode);

class TestAdScreen : public engine::Behaviour {
 public:
  static constexpr float countdown_seconds = 5;

  [[nodiscard]] bool full_screen_open() const { return static_cast<bool>(finish_); }
  // The close button: watched when the countdown has run out, else closed early.
  void Close();
  void AnswerConsent(bool all);

 protected:
  void awake() override;
  void update() override;

 private:
  void open(sdk::AdFormat f, std::function<void(sdk::ShowOutcome)> finish);
  engine::Handle<engine::Object> panel_, banner_, mrec_, consent_;
  engine::Handle<engine::Text> title_, countdown_, close_caption_;
  std::function<void(sdk::ShowOutcome)> finish_;
  std::function<void(std::string)> consent_answer_;
  sdk::AdFormat format_ = sdk::AdFormat::interstitial;
  float left_ = 0;
};

// Builds the screen once for the run and hands the SDKs' shows to it.
void install_test_ads(engine::Engine& e);

}  // namespace ads
