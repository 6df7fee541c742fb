/*
 * Simulates the consent flow: update the consent info, load a form, show it, answer it. Updating
 * sets the status and whether a form can be loaded; answering stores the choice in the platform
 * preferences and marks consent obtained. Results come back through the main-thread queue, except
 * the error for a second form, which is given at once.
 */
#include "sdk/consent.h"

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "sdk/dispatch.h"

namespace sdk {

ConsentSdk::ConsentSdk(engine::Engine& e) : engine_(e) {}

void ConsentSdk::post_after(double s, std::function<void()> fn) {
  engine_.service<MainThreadQueue>().post_after(s, std::move(fn));
}

void ConsentSdk::update_consent_info(const ConsentRequest& request, std::function<void(std::optional<AdError>)> done) {
  request_ = request;
  post_after(latency, [this, done = std::move(done)] {
    if (mode == AdMode::off) {
      if (done) done(AdError{1, "Consent service unreachable"});
      return;
    }
    bool test_device = false;
    for (const std::string& id : request_.test_device_ids) test_device = test_device || !id.empty();
    // With the debug geography on and device_in_eea false, ids {""} count as no test device and
    // give false; {"", "a"} gives true.
    const bool in_eea = device_in_eea || (test_device && request_.debug_geography_eea);
    // An answer already given survives later updates.
    if (status_ != ConsentInfoStatus::obtained)
      status_ = in_eea ? ConsentInfoStatus::required : ConsentInfoStatus::not_required;
    form_available_ = mode == AdMode::test;
    if (done) done(std::nullopt);
  });
}

void ConsentSdk::load_form(std::function<void(std::shared_ptr<ConsentForm>, std::optional<AdError>)> done) {
  post_after(latency, [this, done = std::move(done)] {
    if (!done) return;
    if (!form_available_) {
      done(nullptr, AdError{2, "No form available"});
      return;
    }
    ++forms_loaded_;
    auto form = std::make_shared<ConsentForm>();
    form->sdk_ = this;
    done(form, std::nullopt);
  });
}

void ConsentForm::show(std::function<void(std::optional<AdError>)> done) {
  if (sdk_) sdk_->show_form(std::move(done));
}

void ConsentSdk::show_form(std::function<void(std::optional<AdError>)> done) {
  if (pending_done_) {
    if (done) done(AdError{3, "A form is already showing"});
    return;
  }
  ++forms_shown_;
  // A non-empty pending_done_ is what marks the form as showing, so a missing callback becomes one
  // that does nothing.
  pending_done_ = done ? std::move(done) : [](std::optional<AdError>) {};
  if (presenter) presenter([this](std::string purposes) { answer(purposes); });
}

void ConsentSdk::answer(const std::string& purposes) {
  if (!pending_done_) return;
  auto& platform = engine_.service<engine::Prefs>().platform();
  platform.set_string("IABTCF_PurposeConsents", purposes);
  platform.set_int("IABTCF_gdprApplies", 1);
  status_ = ConsentInfoStatus::obtained;
  auto done = std::move(pending_done_);
  // A moved-from std::function may still hold a target, so it is cleared explicitly; otherwise the
  // form could still count as showing.
  pending_done_ = nullptr;
  engine_.service<MainThreadQueue>().post([done = std::move(done)] { done(std::nullopt); });
}

}  // namespace sdk
