#pragma once
// Parsing of the remote values that arrive as text: the two interstitial
// intervals and the game order. Each value is parsed on its own, so a bad one
// never costs a good one, and the parsing does not depend on the locale.
#include <optional>
#include <string>
#include <string_view>

#include "telemetry/level_data.h"

namespace telemetry {

// The interstitial warning shows this long before the ad; an interval must be longer.
inline constexpr float interstitial_warning_lead_seconds = 2.0f;

template <class T>
struct Parsed {
  std::optional<T> value;  // nothing: keep what is there
  std::string problem;     // why the text was refused; empty when it was fine or empty
};

// A decimal number of seconds ("30", "42.5", " 90 "), longer than the warning
// lead. An empty text is no value and no problem.
[[nodiscard]] Parsed<float> parse_interval_seconds(std::string_view text);

// The game order from {"Level":[...]}: a permutation of 0..n-1. An empty text
// is no value and no problem; anything else that is not such an order is
// refused with its reason.
[[nodiscard]] Parsed<LevelData> parse_game_order(std::string_view text);

}  // namespace telemetry
