/*
 * Builds the ad configuration by starting from the defaults in AdSettings and laying a JSON file
 * from the data folder over them, key by key. AdConfig does this once, in its constructor, so a
 * later change to the file does not reach an AdConfig that already exists.
 */
#include "ads/ad_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/json_depth.h"
#include "engine/resources/small_file.h"

namespace ads {

AdSettings load_ad_settings(const std::filesystem::path& dir) {
  AdSettings s;
  const auto file = dir / "ad_settings.json";
  // With an empty dir the path would be a bare file name, looked up in the working directory.
  if (dir.empty()) return s;
  const engine::SmallFileRead read = engine::read_small_regular_file(file, ad_settings_max_bytes);
  // A missing file is a normal case and stays silent; other read failures are logged.
  if (read.status == engine::SmallFileRead::Status::missing) return s;
  if (!read.ok()) {
    engine::Log::warning("ads", "ad_settings.json: " + read.error + "; built-in ad settings kept");
    return s;
  }
  nlohmann::json j;
  std::string why;
  if (!engine::parse_json_bounded(read.text, j, why) || !j.is_object()) {
    engine::Log::warning("ads", "ad_settings.json is not a JSON object; built-in ad settings kept");
    return s;
  }
  // A key that is absent or holds another type leaves the default in place: "isTestIdOn": 1 is a
  // number, so the flag stays true. An empty string is still a string and does replace the
  // default.
  auto text = [&](const char* key, std::string& field) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) field = it->get<std::string>();
  };
  auto flag = [&](const char* key, bool& field) {
    if (auto it = j.find(key); it != j.end() && it->is_boolean()) field = it->get<bool>();
  };
  text("maxSdkKey", s.maxSdkKey);
  text("InterstitialAdUnitId_Android", s.InterstitialAdUnitId_Android);
  text("RewardedAdUnitId_Android", s.RewardedAdUnitId_Android);
  text("BannerAdUnitId", s.BannerAdUnitId);
  text("MRecAdUnitId", s.MRecAdUnitId);
  text("bannerPosition", s.bannerPosition);
  flag("isTestIdOn", s.isTestIdOn);
  text("bannerID", s.bannerID);
  text("interstitialID", s.interstitialID);
  text("rewardID", s.rewardID);
  text("adPosition", s.adPosition);
  text("AppOpenId", s.AppOpenId);
  text("bigBannerID", s.bigBannerID);
  text("bigBannerPosition", s.bigBannerPosition);
  flag("consentTestMode", s.consentTestMode);
  text("testDeviceHashedId", s.testDeviceHashedId);
  text("storePageUrl", s.storePageUrl);
  return s;
}

AdConfig::AdConfig(engine::Engine& e) : settings(load_ad_settings(e.service<engine::Prefs>().data_dir())) {}

}  // namespace ads
