#pragma once
// The remote configuration: when the game starts, the manager sets up the
// app-analytics SDK and the remote-configuration service, fetches the five
// remote values once and keeps them in static fields with built-in defaults.
// Nothing waits for it: every reader takes the value there at the moment it
// reads. It also forwards the player's consent to the app-analytics SDK.
//
// Start-up: dependency check -> 4 s -> set-up (collection on, sign-up-method
// property, empty defaults) -> fetch with no cache -> activate -> read. A bad
// value keeps its default and is logged once with its key and the reason.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "sdk/analytics.h"
#include "sdk/remote_config.h"
#include "telemetry/level_data.h"

namespace telemetry {

class FirebaseManager : public engine::Behaviour {
 public:
  // The live manager, or null. A later manager stays inert.
  static inline engine::Handle<FirebaseManager> Instance;

  // The remote texts as fetched ("jsonValue", "timer", "timer2").
  static inline std::string FirebaseRemoteKey;
  static inline std::string TakeAdTimer;
  static inline std::string TakeAdTimerRetainedUser;
  // Interstitial intervals in seconds, for first-day and returning players.
  static inline float remoteTime = 40;
  static inline float remoteTimeRetainedUser = 40;
  // The menu's colour theme ("bgSel").
  static inline int64_t bgSelection = 0;
  // Whether a menu tile opens its toy behind the loading overlay ("loadpanel").
  static inline bool isLoading = false;

  // The remote game order ("jsonValue"); no record when none was fetched or it was empty.
  std::optional<LevelData> levelList = LevelData{};
  sdk::DependencyStatus _dependencyStatus = sdk::DependencyStatus::unavailable_other;
  bool _firebaseInitialized = false;
  sdk::ConsentStatus _consentStatus = sdk::ConsentStatus::denied;
  sdk::ConsentSettings consentdata;

  // Editor-set: the number of menu themes; "bgSel" must name one of them.
  int64_t themeCount = 3;

  // The consent flow's decision: '1' grants all four consent types, any other
  // character denies them.
  void SendFirebaseConsentDetail(char ad_Personalization);
  // Parses a game-order JSON text into levelList.
  void takeStrFun(std::string_view jsonString);

  // The stage of the start-up, for tests and the log.
  enum class Phase { waiting_for_dependencies, waiting_to_set_up, fetching, activating, active, defaults };
  [[nodiscard]] Phase phase() const { return phase_; }
  [[nodiscard]] bool inert() const { return inert_; }

  // The static fields back to their built-in defaults (a new run in the same process).
  static void ResetRunState();

  // Seconds between the dependency check and the set-up.
  static constexpr float set_up_delay_seconds = 4.0f;

 protected:
  void awake() override;
  void on_destroy() override;

 private:
  void dependencies_checked(sdk::DependencyStatus status);
  void set_up();
  void fetch();
  void fetched();
  void read_values();

  Phase phase_ = Phase::waiting_for_dependencies;
  bool inert_ = false;
};

}  // namespace telemetry
