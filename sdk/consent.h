#pragma once
// The stand-in consent SDK of the ad network, an engine service. The form's
// answer is written as IAB consent values to the platform's application
// preferences, where the game reads it after the form is dismissed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads_stand_in.h"

namespace engine {
class Engine;
}

namespace sdk {

enum class ConsentInfoStatus { unknown, required, not_required, obtained };

struct ConsentRequest {
  bool debug_geography_eea = false;
  std::vector<std::string> test_device_ids;
  bool tag_under_age_of_consent = false;
};

class ConsentSdk;

class ConsentForm {
 public:
  // done runs once the player has answered, with no error on a normal dismissal.
  void show(std::function<void(std::optional<AdError>)> done);

 private:
  friend class ConsentSdk;
  ConsentSdk* sdk_ = nullptr;
};

// Draws the form; calls answer with the purpose string the player chose.
using ConsentPresenter = std::function<void(std::function<void(std::string purposes)> answer)>;

class ConsentSdk {
 public:
  explicit ConsentSdk(engine::Engine& e);

  // --- What the game calls ---
  void update_consent_info(const ConsentRequest& request, std::function<void(std::optional<AdError>)> done);
  [[nodiscard]] bool is_form_available() const { return form_available_; }
  void load_form(std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)> done);
  [[nodiscard]] ConsentInfoStatus status() const { return status_; }

  // --- The stand-in's side ---
  AdMode mode = AdMode::test;
  double latency = 0.1;
  ConsentPresenter presenter;
  // Where the device is. As with real consent SDKs, a request's debug
  // geography applies only when it lists a test device; a player outside the
  // EEA is not asked.
  bool device_in_eea = false;
  // Answers the open form (tests, or the presenter): writes "IABTCF_PurposeConsents"
  // and "IABTCF_gdprApplies" and dismisses the form.
  void answer(const std::string& purposes);
  [[nodiscard]] bool form_showing() const { return static_cast<bool>(pending_done_); }
  [[nodiscard]] int forms_shown() const { return forms_shown_; }
  [[nodiscard]] int forms_loaded() const { return forms_loaded_; }
  [[nodiscard]] const ConsentRequest& last_request() const { return request_; }

 private:
  friend class ConsentForm;
  void show_form(std::function<void(std::optional<AdError>)> done);
  void post_after(double s, std::function<void()> fn);

  engine::Engine& engine_;
  ConsentRequest request_;
  bool form_available_ = false;
  ConsentInfoStatus status_ = ConsentInfoStatus::unknown;
  std::function<void(std::optional<AdError>)> pending_done_;
  int forms_shown_ = 0, forms_loaded_ = 0;
};

}  // namespace sdk
