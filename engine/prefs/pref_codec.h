#pragma once
// The on-disk form of a preference store: a JSON object of key -> {"t": "i"|"f"|"s", "v": value}.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// A stored value: one of the three types a preference key can hold.
using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// One entry per line, keys in order. Floats are written in their shortest form that reads back
// to the same bits; NaN and infinities as the strings "nan", "inf", "-inf".
[[nodiscard]] std::string encode_prefs(const PrefMap& values);

// Fills out from text; on any fault (bad JSON, unknown type tag, a value of the wrong type,
// an integer out of range) returns false with a reason in error and leaves out empty.
[[nodiscard]] bool decode_prefs(std::string_view text, PrefMap& out, std::string& error);

}  // namespace engine
