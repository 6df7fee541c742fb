#pragma once
// The ad keys, unit ids and addresses the ad objects are set up with. The
// built-in values below are the stand-in SDKs' units and the published test
// units; a file "ad_settings.json" in the data folder overrides any of them
// (same names, strings and booleans).
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace ads {

struct AdSettings {
  // Mediation.
  std::string maxSdkKey = "stand-in-mediation-key";
  std::string InterstitialAdUnitId_Android = "stand-in-inter";
  std::string RewardedAdUnitId_Android = "stand-in-rewarded";
  std::string BannerAdUnitId = "stand-in-banner";
  std::string MRecAdUnitId = "stand-in-mrec";
  std::string bannerPosition = "bottom";  // "top" or "bottom"
  // Ad network.
  bool isTestIdOn = true;
  std::string bannerID = "ca-app-pub-3940256099942544/6300978111";
  std::string interstitialID = "ca-app-pub-3940256099942544/1033173712";
  std::string rewardID = "ca-app-pub-3940256099942544/5224354917";
  std::string adPosition = "bottom";
  std::string AppOpenId = "ca-app-pub-3940256099942544/9257395921";
  std::string bigBannerID = "ca-app-pub-3940256099942544/6300978111";
  std::string bigBannerPosition = "center";  // "top", "bottom" or "center"
  // Consent.
  bool consentTestMode = false;
  std::string testDeviceHashedId = "00000000000000000000000000000000";
  // The store page the rate-us panel opens.
  std::string storePageUrl = "https://store.example.com/apps/fidgetbox";
};

// Far above any real settings file; a bigger one is refused, not read.
inline constexpr size_t ad_settings_max_bytes = 64 * 1024;

// Built-in values overridden by dir/ad_settings.json when it exists; a bad file
// (or a folder, a pipe, a file over the cap) is logged once and ignored.
[[nodiscard]] AdSettings load_ad_settings(const std::filesystem::path& dir);

// The settings of this run, read from the data folder on first use.
class AdConfig {
 public:
  explicit AdConfig(engine::Engine& e);
  AdSettings settings;
};

}  // namespace ads
