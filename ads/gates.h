#pragma once
// The device gates and the other ad preferences, read at each use.
#include <string_view>

namespace engine {
class Engine;
}

namespace ads {

inline constexpr std::string_view key_no_ads = "NoAds";
inline constexpr std::string_view key_ads_stop = "AdsStop";
inline constexpr std::string_view key_max_ad_stop = "MaxAdStop";

// An integer of the game's preference store (missing reads default_value).
[[nodiscard]] int pref_int(engine::Engine& e, std::string_view key, int default_value = 0);
[[nodiscard]] inline bool gate_set(engine::Engine& e, std::string_view key) { return pref_int(e, key) == 1; }
// Whether the network is reachable.
[[nodiscard]] bool internet_reachable(engine::Engine& e);

}  // namespace ads
