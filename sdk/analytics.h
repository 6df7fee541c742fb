#pragma once
// The analytics-side SDKs the game talks to: the app-analytics SDK (setup,
// consent, revenue events), the app-metrics SDK (the game's own events), the
// game-analytics SDK (only started) and the attribution SDK (ad revenue).
// Each is an interface; the engine service AnalyticsSdks hands out the
// installed implementation, the stand-ins of analytics_stand_ins.h by default.
// All calls are made on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {
class Engine;
}

namespace sdk {

// One event parameter: a name and a typed value, kept in the order given.
using ParamValue = std::variant<std::string, int64_t, double, bool>;
struct Param {
  std::string name;
  ParamValue value;
};
using Params = std::vector<Param>;

// --- App analytics ---

// The answer of the dependency check.
enum class DependencyStatus {
  available,
  unavailable_disabled,
  unavailable_invalid,
  unavailable_missing,
  unavailable_permission,
  unavailable_updating,
  unavailable_updaterequired,
  unavailable_other
};
[[nodiscard]] std::string_view to_string(DependencyStatus s);

enum class ConsentType { analytics_storage, ad_storage, ad_user_data, ad_personalization };
enum class ConsentStatus { granted, denied };
[[nodiscard]] std::string_view to_string(ConsentType t);
[[nodiscard]] std::string_view to_string(ConsentStatus s);
using ConsentSettings = std::map<ConsentType, ConsentStatus>;

// The standard user property for the sign-up method.
inline constexpr std::string_view user_property_sign_up_method = "sign_up_method";

class AppAnalytics {
 public:
  virtual ~AppAnalytics() = default;
  // Asynchronous: done runs on the main thread with the status.
  virtual void check_and_fix_dependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void set_analytics_collection_enabled(bool on) = 0;
  virtual void set_user_property(std::string_view name, std::string_view value) = 0;
  virtual void set_consent(const ConsentSettings& consent) = 0;
  // An event with its parameters (the ad facades send "ad_impression").
  virtual void log_event(std::string_view name, const Params& params) = 0;
};

// --- App metrics ---

class AppMetrics {
 public:
  virtual ~AppMetrics() = default;
  virtual void report_event(std::string_view name) = 0;
  virtual void report_event(std::string_view name, const Params& params) = 0;
  // Sends the buffered events now.
  virtual void send_events_buffer() = 0;
};

// --- Game analytics ---

class GameAnalyticsSdk {
 public:
  virtual ~GameAnalyticsSdk() = default;
  virtual void initialize() = 0;
  [[nodiscard]] virtual bool initialized() const = 0;
};

// --- Attribution ---

// One paid ad impression.
struct AdRevenue {
  std::string source;  // the mediation or network SDK that paid
  double revenue = 0;  // in `currency`
  std::string currency = "USD";
  std::string network;  // the network that served the ad
  std::string ad_unit;
  std::string ad_format;  // "REWARDED", "INTER", "BANNER", "MREC", "APPOPEN"
  std::string placement;
};

class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void track_ad_revenue(const AdRevenue& revenue) = 0;
};

// --- The installed SDKs ---

class AnalyticsSdks {
 public:
  explicit AnalyticsSdks(engine::Engine& e);
  ~AnalyticsSdks();
  AnalyticsSdks(const AnalyticsSdks&) = delete;
  AnalyticsSdks& operator=(const AnalyticsSdks&) = delete;

  [[nodiscard]] AppAnalytics& app_analytics();
  [[nodiscard]] AppMetrics& app_metrics();
  [[nodiscard]] GameAnalyticsSdk& game_analytics();
  [[nodiscard]] Attribution& attribution();

  // Replace an SDK (tests install doubles).
  void install(std::unique_ptr<AppAnalytics> sdk) { app_analytics_ = std::move(sdk); }
  void install(std::unique_ptr<AppMetrics> sdk) { app_metrics_ = std::move(sdk); }
  void install(std::unique_ptr<GameAnalyticsSdk> sdk) { game_analytics_ = std::move(sdk); }
  void install(std::unique_ptr<Attribution> sdk) { attribution_ = std::move(sdk); }

 private:
  engine::Engine& engine_;
  std::unique_ptr<AppAnalytics> app_analytics_;
  std::unique_ptr<AppMetrics> app_metrics_;
  std::unique_ptr<GameAnalyticsSdk> game_analytics_;
  std::unique_ptr<Attribution> attribution_;
};

}  // namespace sdk
