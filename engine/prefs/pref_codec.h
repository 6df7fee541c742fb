#pragma once
// The on-disk form of a preference store: a JSON object of key -> {"t": "i"|"f"|"s", "v": value}.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// A stored value: one of the three types a preference key can hold.
using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// One entry per line, keys in order. Floats are written in their shortest form that reads back
// to the same bits; NaN and infinities as the strings "nan", "inf", "-inf".
[[nodiscard]] std::string encode_prefs(const PrefMap& values);

// What a store's text holds: every entry that reads, and a note for each fault (a line that is
// not JSON, an unknown type tag, a value of the wrong type, an integer out of range, a missing
// end). A store is whole when there are no notes.
struct DecodedPrefs {
  PrefMap values;
  std::vector<std::string> faults;
  size_t dropped = 0;  // entries (or lines that held them) left out
  [[nodiscard]] bool whole() const { return faults.empty(); }
};

// Reads a whole file at once when it is clean; otherwise line by line, since each entry has a
// line of its own, so one bad byte costs one entry rather than the store.
[[nodiscard]] DecodedPrefs decode_prefs(std::string_view text);

}  // namespace engine
