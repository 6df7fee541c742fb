/*
 * Turns remote texts into checked values, either an interval in seconds or a game order. Both
 * parsers fill one Parsed result and leave at the first failed check, so value is set only after
 * the last check and a refusal carries its reason in problem. Blank text leaves both members
 * empty, which keeps "nothing sent" apart from "something refused".
 */
#include "telemetry/remote_values.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/json_depth.h"

namespace telemetry {
namespace {

std::string_view trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

std::string shown(std::string_view s) { return engine::quote_outside(s); }

}  // namespace

Parsed<float> parse_interval_seconds(std::string_view text) {
  Parsed<float> out;
  const std::string_view t = trim(text);
  if (t.empty()) return out;
  double seconds = 0;
  // from_chars reads the C locale's spelling whatever the process locale is:
  // "42.5" everywhere, never "42,5". It takes a '-' but not a '+'.
  std::string_view digits = t;
  if (digits.front() == '+') digits.remove_prefix(1);
  const char* end = digits.data() + digits.size();
  auto [p, ec] = std::from_chars(digits.data(), end, seconds, std::chars_format::general);
  // Only one sign may appear: "+-5" loses its plus and is still refused, because digits no longer
  // starts where t does. Text left after the number, as in "42,5", fails on p != end.
  if (digits.empty() || digits.front() == '+' || (digits.front() == '-' && digits.data() != t.data()) ||
      ec != std::errc() || p != end) {
    out.problem = "not a decimal number of seconds (" + shown(text) + ")";
    return out;
  }
  // from_chars also accepts "inf" and "nan", and a double can exceed the float range, so both are
  // stopped before the cast.
  if (!std::isfinite(seconds) || seconds > double(std::numeric_limits<float>::max())) {
    out.problem = "not a usable number of seconds (" + shown(text) + ")";
    return out;
  }
  // Exactly 2 is refused as well.
  if (seconds <= double(interstitial_warning_lead_seconds)) {
    out.problem = "an interval of " + std::string(t) + " s is not longer than the " +
                  std::to_string(int(interstitial_warning_lead_seconds)) + " s warning before the ad";
    return out;
  }
  out.value = float(seconds);
  return out;
}

Parsed<LevelData> parse_game_order(std::string_view text) {
  Parsed<LevelData> out;
  if (trim(text).empty()) return out;
  nlohmann::json doc;
  if (std::string why; !engine::parse_json_bounded(text, doc, why)) {
    out.problem = why + " (" + shown(text) + ")";
    return out;
  }
  const auto level = doc.is_object() ? doc.find("Level") : doc.end();
  if (!doc.is_object() || level == doc.end() || !level->is_array()) {
    out.problem = "not an object with a \"Level\" list";
    return out;
  }
  LevelData order;
  // With n entries, all within 0..n-1 and none repeated, each position occurs once. [2,0,1]
  // passes, [0,0,1] stops at the second 0 and [0,3,1] at the 3.
  std::vector<bool> seen(level->size(), false);
  for (const nlohmann::json& entry : *level) {
    if (!entry.is_number_integer()) {
      out.problem = "\"Level\" holds " + shown(entry.dump()) + ", not a catalogue position";
      return out;
    }
    const int64_t position = entry.get<int64_t>();
    if (position < 0 || position >= int64_t(seen.size()) || seen[size_t(position)]) {
      out.problem = "the game order is not a permutation of the catalogue positions (" + shown(level->dump()) + ")";
      return out;
    }
    seen[size_t(position)] = true;
    order.Level.push_back(int(position));
  }
  out.value = std::move(order);
  return out;
}

}  // namespace telemetry
