#pragma once
// The consent flow, run once when its scene starts: update the consent
// information, load and (while required) show the form, then read the IAB
// purpose consents from the platform preferences and forward the decision to
// the remote-configuration manager.
#include <array>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "sdk/consent.h"

namespace ads {

class UmpManager : public engine::Behaviour {
 public:
  bool isTestMode = false;
  std::string testDeviceHashedId;
  std::shared_ptr<sdk::ConsentForm> _consentForm;
  std::array<char, 11> purposeConsentsDefault{};
  char ispersonlizd = '0';

  // The decision from a purpose string ('1' at index k-1 = purpose k granted):
  // '1' with purposes 1, 2, 3, 4, 7, 9 and 10; '0' with only 1, 2, 7, 9 and 10;
  // otherwise `previous`.
  [[nodiscard]] static char decide(const std::string& purposes, char previous);

  // Erases the whole preference store (offered to a control).
  void Restart();

 protected:
  void awake() override;
  void start() override;

 private:
  void LoadForm();
  void OnDismissForm();
};

}  // namespace ads
