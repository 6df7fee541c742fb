#pragma once
// The stand-in ad-network SDK, an engine service. Full-screen ads are objects
// handed to the game by a load callback; banner views are created, loaded,
// shown and hidden by the game. Every event arrives on the main thread.
#include <cstdint>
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

struct AdValue {
  int64_t value_micros = 0;
  std::string currency_code;
};

enum class AdPosition { top, bottom, center };

class AdNetworkSdk;

// An interstitial, rewarded or app-open ad.
class NetworkAd {
 public:
  [[nodiscard]] AdFormat format() const { return format_; }
  [[nodiscard]] const std::string& unit() const { return unit_; }
  [[nodiscard]] bool can_show() const { return !shown_ && !destroyed_; }
  // on_reward runs when a rewarded ad has been watched to the end.
  void show(std::function<void()> on_reward = {});
  void destroy();
  [[nodiscard]] bool destroyed() const { return destroyed_; }

  std::function<void(const AdValue&)> on_paid;
  std::function<void()> on_opened;
  std::function<void()> on_closed;
  std::function<void(const AdError&)> on_failed_to_show;

 private:
  friend class AdNetworkSdk;
  AdNetworkSdk* sdk_ = nullptr;
  AdFormat format_ = AdFormat::interstitial;
  std::string unit_;
  bool shown_ = false, destroyed_ = false;
  std::function<void()> on_reward_;
};

// A banner (320 x 50) or medium rectangle (300 x 250).
class BannerView {
 public:
  [[nodiscard]] AdFormat format() const { return format_; }
  [[nodiscard]] const std::string& unit() const { return unit_; }
  [[nodiscard]] AdPosition position() const { return position_; }
  void load();
  void show();
  void hide();
  void set_position(AdPosition p) { position_ = p; }
  void destroy();
  [[nodiscard]] bool visible() const { return visible_ && !destroyed_; }
  [[nodiscard]] bool loaded() const { return loaded_; }
  [[nodiscard]] bool destroyed() const { return destroyed_; }
  // The player taps the ad (it opens full screen).
  void tap();

  std::function<void(const AdError&)> on_load_failed;
  std::function<void(const AdValue&)> on_paid;
  std::function<void()> on_opened;

 private:
  friend class AdNetworkSdk;
  AdNetworkSdk* sdk_ = nullptr;
  AdFormat format_ = AdFormat::banner;
  std::string unit_;
  AdPosition position_ = AdPosition::bottom;
  bool visible_ = true, loaded_ = false, destroyed_ = false;
};

class AdNetworkSdk {
 public:
  explicit AdNetworkSdk(engine::Engine& e);

  using LoadCallback = std::function<void(std::shared_ptr<NetworkAd> ad, std::optional<AdError> error)>;

  // --- What the game calls ---
  void set_pause_app_in_background(bool on) { pause_in_background_ = on; }
  void initialize(std::function<void()> done);
  void load(AdFormat f, const std::string& unit, LoadCallback done);
  [[nodiscard]] std::shared_ptr<BannerView> create_banner_view(const std::string& unit, AdFormat size, AdPosition pos);

  // --- The stand-in's side ---
  AdScript script;
  ShowPresenter presenter;
  double init_latency = 0.2;
  AdValue paid_per_impression{1500, "USD"};

  void finish_show(ShowOutcome o);
  [[nodiscard]] NetworkAd* showing() const { return showing_.get(); }
  // Pays the showing ad, or a given one (tests).
  void pay(NetworkAd& ad, const AdValue& v);
  [[nodiscard]] bool initialized() const { return initialized_; }
  [[nodiscard]] bool initialize_called() const { return initialize_called_; }
  [[nodiscard]] bool pause_in_background() const { return pause_in_background_; }
  [[nodiscard]] int loads_started(AdFormat f) const;
  // Ads torn down while on screen (a fault of the caller).
  [[nodiscard]] int destroyed_while_showing() const { return destroyed_while_showing_; }
  // The live banner views, for a presenter to draw.
  [[nodiscard]] std::vector<std::shared_ptr<BannerView>> views() const;
  // fn(const BannerView&) for each of views(), without building the list.
  template <class Fn>
  void for_each_view(Fn&& fn) const {
    for (const auto& w : views_)
      if (auto v = w.lock(); v && !v->destroyed()) fn(static_cast<const BannerView&>(*v));
  }

 private:
  friend class NetworkAd;
  friend class BannerView;
  void post(std::function<void()> fn);
  void post_after(double s, std::function<void()> fn);
  void start_show(const std::shared_ptr<NetworkAd>& ad, std::function<void()> on_reward);
  void destroyed(NetworkAd& ad);
  void load_view(const std::shared_ptr<BannerView>& v);

  engine::Engine& engine_;
  bool initialize_called_ = false, initialized_ = false, pause_in_background_ = false;
  int loads_[5] = {0, 0, 0, 0, 0};
  std::vector<std::weak_ptr<NetworkAd>> ads_;
  std::vector<std::weak_ptr<BannerView>> views_;
  std::shared_ptr<NetworkAd> showing_;
  int destroyed_while_showing_ = 0;
};

}  // namespace sdk
