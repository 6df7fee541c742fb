/*
 * Runs the consent flow and turns the stored purpose string into one decision character for the
 * telemetry manager. start updates the consent information, LoadForm loads a form and shows it
 * while consent is required, and a dismissal without error leads to OnDismissForm, which reads the
 * purposes and calls LoadForm again.
 */
#include "ads/ump_manager.h"

#include "ads/ad_settings.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "telemetry/firebase_manager.h"

namespace ads {

char UmpManager::decide(const std::string& purposes, char previous) {
  auto granted = [&](std::initializer_list<int> list) {
    for (int p : list)
      if (int(purposes.size()) < p || purposes[size_t(p - 1)] != '1') return false;
    return true;
  };
  // The longer list goes first because it contains the shorter one. "11110010110" gives '1',
  // "11000010110" gives '0', and a string without purpose 1 keeps the previous decision.
  if (granted({1, 2, 3, 4, 7, 9, 10})) return '1';
  if (granted({1, 2, 7, 9, 10})) return '0';
  return previous;
}

void UmpManager::awake() {
  const AdSettings& s = engine().service<AdConfig>().settings;
  isTestMode = s.consentTestMode;
  // An id already set on the component wins over the one in the settings.
  if (testDeviceHashedId.empty()) testDeviceHashedId = s.testDeviceHashedId;
}

void UmpManager::start() {
  sdk::ConsentRequest request;
  request.debug_geography_eea = true;
  request.test_device_ids = {""};
  if (isTestMode) request.test_device_ids.push_back(testDeviceHashedId);
  request.tag_under_age_of_consent = false;
  engine::Handle<UmpManager> self(this);
  auto& consent = engine().service<sdk::ConsentSdk>();
  consent.update_consent_info(request, [self, &consent](std::optional<sdk::AdError> error) {
    UmpManager* m = self.get();
    if (!m || error) return;
    if (consent.is_form_available()) m->LoadForm();
  });
}

void UmpManager::LoadForm() {
  engine::Handle<UmpManager> self(this);
  auto& consent = engine().service<sdk::ConsentSdk>();
  consent.load_form([self, &consent](std::shared_ptr<sdk::ConsentForm> form, std::optional<sdk::AdError> error) {
    UmpManager* m = self.get();
    if (!m || error || !form) return;
    m->_consentForm = form;
    if (consent.status() == sdk::ConsentInfoStatus::required)
      form->show([self](std::optional<sdk::AdError> dismiss_error) {
        UmpManager* u = self.get();
        if (u && !dismiss_error) u->OnDismissForm();
      });
  });
}

void UmpManager::OnDismissForm() {
  engine::Log::info("ads", "OnDismissForm");
  auto& platform = engine().service<engine::Prefs>().platform();
  const std::string purposes = platform.get_string("IABTCF_PurposeConsents");
  (void)platform.get_int("IABTCF_gdprApplies");
  // Cleared first, so a string shorter than eleven leaves the remaining purposes at '0'.
  purposeConsentsDefault.fill('0');
  if (purposes.empty()) {
    LoadForm();
    return;
  }
  for (size_t i = 0; i < purposes.size() && i < purposeConsentsDefault.size(); ++i) {
    purposeConsentsDefault[i] = purposes[i];
    engine::Log::info("ads", std::string(1, purposes[i]));
  }
  ispersonlizd = decide(purposes, ispersonlizd);
  if (telemetry::FirebaseManager::Instance) telemetry::FirebaseManager::Instance->SendFirebaseConsentDetail(ispersonlizd);
  // Loads the next form, which LoadForm shows only if consent is still required.
  LoadForm();
}

void UmpManager::Restart() {
  engine().service<engine::Prefs>().game().delete_all();
  engine().service<engine::Prefs>().platform().delete_all();
}

}  // namespace ads
