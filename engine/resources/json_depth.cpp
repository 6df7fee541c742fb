/*
 * Bounds JSON nesting with a plain character scan before the parser sees the text, and checks a
 * parsed value for numbers too large for 32-bit fields.
 */
#include "engine/resources/json_depth.h"

#include <cstdint>

namespace engine {

// Not a validator: brackets are counted without matching their kinds, and a stray closer at depth
// 0 is ignored.
int json_nesting_depth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (const char c : text) {
    if (in_string) {
      // A backslash covers just the next character: in \" the quote does not end the string, in
      // \\" it does.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
      continue;
    }
    switch (c) {
      case '"': in_string = true; break;
      case '[':
      case '{':
        if (++depth > deepest) deepest = depth;
        if (deepest > limit) return deepest;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return deepest;
}

bool parse_json_bounded(std::string_view text, nlohmann::json& out, std::string& why, int max_depth) {
  if (json_nesting_depth(text, max_depth) > max_depth) {
    why = "nested deeper than " + std::to_string(max_depth) + " levels";
    return false;
  }
  // Parsed into a local first, so a failure leaves out as it was.
  nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    why = text.empty() ? "empty" : "not valid JSON";
    return false;
  }
  out = std::move(value);
  return true;
}

bool json_has_number_beyond_int(const nlohmann::json& value) {
  constexpr double bound = 2147483648.0;  // 2^31
  switch (value.type()) {
    case nlohmann::json::value_t::number_float: {
      const double x = value.get<double>();
      // Conversion truncates, so -2147483648.5 still fits; the negated test also catches NaN.
      return !(x > -bound - 1.0 && x < bound);
    }
    case nlohmann::json::value_t::number_integer: return value.get<int64_t>() < -int64_t(bound);
    // Up to 4294967295 passes, which leaves room for unsigned 32-bit fields.
    case nlohmann::json::value_t::number_unsigned: return value.get<uint64_t>() >= uint64_t(bound) * 2;
    case nlohmann::json::value_t::array:
    case nlohmann::json::value_t::object:
      for (const auto& item : value)
        if (json_has_number_beyond_int(item)) return true;
      return false;
    default: return false;
  }
}

}  // namespace engine
