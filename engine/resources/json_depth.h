#pragma once
// JSON text from outside the program, parsed with a bound on its nesting.
// The parser itself copes with any depth, but every walk over the value
// afterwards (copies, comparisons, dumps, destruction of the tree) recurses
// once per level, so a short document of 30,000 brackets would overflow the
// stack of whichever thread touches it. Such documents are refused up front.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Deeper than any document or record the game reads, small enough for any stack.
inline constexpr int json_max_depth = 64;

// The deepest nesting of arrays and objects in text (brackets inside strings
// do not count), stopping early once it passes limit.
[[nodiscard]] int json_nesting_depth(std::string_view text, int limit = json_max_depth);

// Parses text into out and returns true; otherwise leaves out untouched and
// says why ("not valid JSON", or nested too deeply). Never throws.
[[nodiscard]] bool parse_json_bounded(std::string_view text, nlohmann::json& out, std::string& why,
                                      int max_depth = json_max_depth);

// True when value holds a number that an integer field cannot take safely: a
// fraction-capable number beyond the range of int (converting it is undefined),
// a negative whole number below it, or a whole number of 2^32 or more. Records
// are game data, in which such magnitudes never occur. Walks at most json_max_depth levels, as
// parse_json_bounded guarantees.
[[nodiscard]] bool json_has_number_beyond_int(const nlohmann::json& value);

}  // namespace engine
