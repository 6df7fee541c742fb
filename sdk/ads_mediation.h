#pragma once
// The stand-in ad-mediation SDK, an engine service. One unit per format; the
// facade subscribes to its events, which arrive on the main thread through the
// dispatch queue.
#include <array>
#include <functional>
#include <map>
#include <string>

#include "sdk/ads_stand_in.h"

namespace engine {
class Engine;
}

namespace sdk {

struct ImpressionInfo {
  std::string network_name;
  std::string ad_unit;
  std::string ad_format;
  double revenue = 0;  // in USD, as this SDK reports
};

enum class BannerPosition { top_center, bottom_center };

class MediationSdk {
 public:
  explicit MediationSdk(engine::Engine& e);

  struct UnitEvents {
    std::function<void(const std::string& unit)> loaded;
    std::function<void(const std::string& unit, const AdError&)> load_failed;
    std::function<void(const std::string& unit, const AdError&)> display_failed;
    std::function<void(const std::string& unit)> hidden;
    std::function<void(const std::string& unit)> received_reward;
    std::function<void(const std::string& unit, const ImpressionInfo&)> revenue_paid;
  };

  // --- What the game calls ---
  void set_sdk_key(std::string key) { sdk_key_ = std::move(key); }
  void initialize(std::function<void()> on_initialized);
  [[nodiscard]] bool is_initialized() const { return initialized_; }
  [[nodiscard]] UnitEvents& events(AdFormat f) { return events_[f]; }
  // Interstitial and rewarded units.
  void load(AdFormat f, const std::string& unit);
  [[nodiscard]] bool is_ready(AdFormat f, const std::string& unit) const;
  void show(AdFormat f, const std::string& unit);
  // Banner and medium rectangle: created once, loaded by the SDK itself.
  void create_banner(AdFormat f, const std::string& unit, BannerPosition pos);
  void set_banner_background(AdFormat f, std::array<float, 4> rgba);
  void show_banner(AdFormat f);
  void hide_banner(AdFormat f);
  void set_muted(bool muted) { muted_ = muted; }

  // --- The stand-in's side ---
  AdScript script;
  ShowPresenter presenter;
  double init_latency = 0.2;
  double revenue_per_impression = 0.0025;

  // Ends the open full-screen show (tests, or the presenter).
  void finish_show(ShowOutcome o);
  [[nodiscard]] bool showing() const { return showing_ != nullptr; }
  [[nodiscard]] AdFormat showing_format() const;
  [[nodiscard]] int loads_started(AdFormat f) const;
  [[nodiscard]] int shows_started(AdFormat f) const;
  [[nodiscard]] bool banner_visible(AdFormat f) const;
  [[nodiscard]] bool banner_created(AdFormat f) const;
  [[nodiscard]] bool muted() const { return muted_; }
  [[nodiscard]] const std::string& sdk_key() const { return sdk_key_; }
  [[nodiscard]] const std::string& unit_of(AdFormat f) const;

 private:
  struct Unit {
    std::string id;
    bool loading = false, ready = false, created = false, visible = false;
    int loads = 0, shows = 0;
    std::array<float, 4> background{1, 1, 1, 1};
    BannerPosition position = BannerPosition::bottom_center;
  };
  void start_load(AdFormat f);
  void post(std::function<void()> fn);
  void post_after(double s, std::function<void()> fn);
  void pay(AdFormat f);

  engine::Engine& engine_;
  std::string sdk_key_;
  bool initializing_ = false, initialized_ = false, muted_ = false;
  std::map<AdFormat, Unit> units_;
  std::map<AdFormat, UnitEvents> events_;
  Unit* showing_ = nullptr;
  AdFormat showing_format_ = AdFormat::interstitial;
};

}  // namespace sdk
