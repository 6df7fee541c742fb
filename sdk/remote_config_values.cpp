/*
 * Converts JSON values to text, booleans and 64-bit integers, each by testing the stored type
 * first. A value that does not fit comes back as false or 0 with the reason in problem, which
 * leaves the logging to the caller; null gives the empty value with no reason.
 */
#include "sdk/remote_config_values.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace sdk {
namespace {

std::string quoted(const nlohmann::json& v) {
  return engine::quote_outside(v.is_string() ? v.get_ref<const std::string&>() : v.dump());
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

ValueRead<std::string> read_as_string(const nlohmann::json& v) {
  if (v.is_string()) return {v.get<std::string>(), {}};
  if (v.is_null()) return {};
  return {v.dump(), {}};
}

ValueRead<bool> read_as_bool(const nlohmann::json& v) {
  if (v.is_boolean()) return {v.get<bool>(), {}};
  if (v.is_null()) return {};
  if (v.is_number_integer() || v.is_number_unsigned()) {
    // Only 0 and 1 count: 2 falls through to the problem at the end, and so does the fraction
    // type, even for 1.0.
    if (v == 0) return {false, {}};
    if (v == 1) return {true, {}};
  } else if (v.is_string()) {
    const std::string s = lower(v.get<std::string>());
    if (s == "true" || s == "1" || s == "yes" || s == "on") return {true, {}};
    if (s == "false" || s == "0" || s == "no" || s == "off" || s.empty()) return {false, {}};
  }
  return {false, "not a boolean (" + quoted(v) + ")"};
}

ValueRead<int64_t> read_as_int64(const nlohmann::json& v) {
  if (v.is_null()) return {};
  // is_number_integer is also true for unsigned values, so those are kept out here and checked
  // against the maximum below: 9223372036854775807 passes, one more does not.
  if (v.is_number_integer() && !v.is_number_unsigned()) return {v.get<int64_t>(), {}};
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u <= uint64_t(std::numeric_limits<int64_t>::max())) return {int64_t(u), {}};
    return {0, "out of the 64-bit range (" + quoted(v) + ")"};
  }
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') {  // from_chars takes '-' only
      ++first;
      // "+5" is read from the 5 on; without this test "+-5" would pass as -5.
      if (first != last && *first == '-') return {0, "not a whole number (" + quoted(v) + ")"};
    }
    int64_t n = 0;
    auto [p, ec] = std::from_chars(first, last, n);
    // p == last demands the whole text, so "12a" and "1.5" are not taken for 12 and 1.
    if (!s.empty() && ec == std::errc() && p == last) return {n, {}};
    if (ec == std::errc::result_out_of_range) return {0, "out of the 64-bit range (" + quoted(v) + ")"};
  }
  return {0, "not a whole number (" + quoted(v) + ")"};
}

}  // namespace sdk
