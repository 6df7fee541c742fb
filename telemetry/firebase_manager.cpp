/*
 * Brings up analytics and then remote config, and turns the fetched values into fields for the
 * game. Control passes along a chain of callbacks: dependency check, delayed set-up, defaults,
 * fetch, activation, reading; phase_ records how far it has come. A failed check or fetch ends the
 * chain and leaves the fields as they were. Callbacks given to the SDK hold a handle, so an answer
 * that arrives after the manager is gone does nothing. Values are judged one by one, so a bad one
 * does not spoil the rest.
 */
#include "telemetry/firebase_manager.h"

#include <charconv>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "telemetry/remote_values.h"

namespace telemetry {
namespace {

constexpr std::string_view tag = "remote-config";

sdk::AppAnalytics& app_analytics(engine::Engine& e) {
  return e.service<sdk::AnalyticsSdks>().app_analytics();
}
sdk::RemoteConfig& remote_config(engine::Engine& e) {
  return e.service<sdk::RemoteConfigService>().remote_config();
}

// Logs a rejected value together with what stays in force instead, so the log shows what the run
// is using.
void refused(std::string_view key, std::string_view problem, std::string_view keeps) {
  engine::Log::warning(tag, "\"" + std::string(key) + "\": " + std::string(problem) + "; " + std::string(keeps));
}

// The shortest text that reads back as the same float: "40", "42.5".
std::string seconds_text(float s) {
  char buf[32];
  // to_chars writes no terminating zero, so the string is cut at the end it returns.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, s);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

// After a reset both intervals are 40 s and the theme is 0; these stand until read_values accepts
// something else.
void FirebaseManager::ResetRunState() {
  Instance = nullptr;
  FirebaseRemoteKey.clear();
  TakeAdTimer.clear();
  TakeAdTimerRetainedUser.clear();
  remoteTime = 40;
  remoteTimeRetainedUser = 40;
  bgSelection = 0;
  isLoading = false;
}

void FirebaseManager::awake() {
  if (Instance && Instance != this) {
    // A duplicate starts no chain of its own but keeps its object; inert_ marks it.
    inert_ = true;
    return;
  }
  Instance = this;
  engine::Engine& e = engine();
  // The answers may come after the splash or menu scene has been left, so the object must outlive
  // scene loads.
  e.keep_across_loads(&object());
  engine::Handle<FirebaseManager> self(this);
  app_analytics(e).check_and_fix_dependencies([self](sdk::DependencyStatus status) {
    if (FirebaseManager* m = self.get()) m->dependencies_checked(status);
  });
}

void FirebaseManager::on_destroy() {
  if (Instance == this) Instance = nullptr;
}

void FirebaseManager::dependencies_checked(sdk::DependencyStatus status) {
  _dependencyStatus = status;
  if (status != sdk::DependencyStatus::available) {
    // The chain ends here: without the dependencies there is no set-up and no fetch.
    phase_ = Phase::defaults;
    engine::Log::error(tag, "Could not resolve all app-analytics dependencies: " + std::string(sdk::to_string(status)));
    return;
  }
  phase_ = Phase::waiting_to_set_up;
  invoke("SetUp", set_up_delay_seconds, [this] { set_up(); });
}

void FirebaseManager::set_up() {
  engine::Engine& e = engine();
  sdk::AppAnalytics& analytics = app_analytics(e);
  analytics.set_analytics_collection_enabled(true);
  analytics.set_user_property(sdk::user_property_sign_up_method, "Google");
  _firebaseInitialized = true;
  engine::Handle<FirebaseManager> self(this);
  // No defaults are registered with the service; the fields' own starting values play that part.
  remote_config(e).set_defaults_async({}, [self] {
    if (FirebaseManager* m = self.get()) m->fetch();
  });
}

void FirebaseManager::fetch() {
  phase_ = Phase::fetching;
  engine::Log::info(tag, "Fetching data...");
  engine::Handle<FirebaseManager> self(this);
  // A cache expiration of zero: the service always asks its servers.
  remote_config(engine()).fetch_async(0, [self] {
    if (FirebaseManager* m = self.get()) m->fetched();
  });
}

void FirebaseManager::fetched() {
  sdk::RemoteConfig& rc = remote_config(engine());
  if (rc.last_fetch_status() != sdk::LastFetchStatus::success) {
    // The service has said why; the defaults stay for the run.
    phase_ = Phase::defaults;
    return;
  }
  phase_ = Phase::activating;
  engine::Handle<FirebaseManager> self(this);
  // The result is ignored: the values are read whichever way activation answers.
  rc.activate_async([self](bool) {
    if (FirebaseManager* m = self.get()) m->read_values();
  });
}

void FirebaseManager::read_values() {
  sdk::RemoteConfig& rc = remote_config(engine());
  FirebaseRemoteKey = rc.get_string("jsonValue");
  takeStrFun(FirebaseRemoteKey);
  // The raw texts are stored even when they turn out unusable; remoteTime and
  // remoteTimeRetainedUser change only on a good parse.
  TakeAdTimer = rc.get_string("timer");
  TakeAdTimerRetainedUser = rc.get_string("timer2");
  isLoading = rc.get_bool("loadpanel");
  const int64_t theme = rc.get_int64("bgSel");
  // Checked before it is stored, so bgSelection stays a valid theme: with four themes, 0 to 3
  // would pass, while 4 or -1 would keep the current one.
  if (theme >= 0 && theme < themeCount)
    bgSelection = theme;
  else
    refused("bgSel", "theme " + std::to_string(theme) + " is not one of the " + std::to_string(themeCount) + " themes",
            "the menu keeps theme " + std::to_string(bgSelection));
  // Each interval on its own: a bad "timer" does not cost a good "timer2".
  const auto interval = [](std::string_view key, const std::string& text, float& field) {
    // There are three outcomes: a value replaces the field, a problem is logged and the field
    // stays, and neither leaves the field alone silently. A bad "timer" with the field at 40 logs
    // that the interval stays 40 s.
    const Parsed<float> parsed = parse_interval_seconds(text);
    if (parsed.value)
      field = *parsed.value;
    else if (!parsed.problem.empty())
      refused(key, parsed.problem, "the interval stays " + seconds_text(field) + " s");
  };
  interval("timer", TakeAdTimer, remoteTime);
  interval("timer2", TakeAdTimerRetainedUser, remoteTimeRetainedUser);
  // Set last, so that the phase reads active only once all the fields are in place.
  phase_ = Phase::active;
}

// Leaves levelList in one of three states that a reader can tell apart: a parsed order, no record,
// or an empty record.
void FirebaseManager::takeStrFun(std::string_view jsonString) {
  Parsed<LevelData> parsed = parse_game_order(jsonString);
  if (parsed.value) {
    levelList = std::move(parsed.value);
  } else if (parsed.problem.empty()) {
    levelList.reset();  // an empty text: no record at all
  } else {
    levelList = LevelData{};  // no usable order: the catalogue keeps its authored order
    refused("jsonValue", parsed.problem, "the catalogue keeps its authored order");
  }
}

void FirebaseManager::SendFirebaseConsentDetail(char ad_Personalization) {
  // Only '1' grants; any other character, '0' included, denies.
  _consentStatus = ad_Personalization == '1' ? sdk::ConsentStatus::granted : sdk::ConsentStatus::denied;
  for (sdk::ConsentType type : {sdk::ConsentType::analytics_storage, sdk::ConsentType::ad_storage,
                                sdk::ConsentType::ad_user_data, sdk::ConsentType::ad_personalization})
    consentdata[type] = _consentStatus;
  app_analytics(engine()).set_consent(consentdata);
}

}  // namespace telemetry
