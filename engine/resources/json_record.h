#pragma once
// JSON text for plain records. A record type declares its fields next to its definition with
//   NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Type, field, ...)               every field required
//   NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Type, field, ...)  missing fields keep their defaults
// (the second reads like the record serialisers of such engines). Reading never throws: malformed
// text, a wrong type or a missing required field logs (under "json" for text, under "resources"
// with the path for a file) and returns false, as does text nested deeper than json_max_depth or
// holding a number no 32-bit integer field could take.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/resources/json_depth.h"
#include "engine/resources/resources.h"

namespace engine {

// indent < 0: one line; otherwise pretty-printed with that many spaces.
template <class T>
[[nodiscard]] std::string to_json_string(const T& value, int indent = -1) {
  return nlohmann::json(value).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Why a record refuses a number no integer field can take (a float converted
// to an integer outside its range is undefined).
inline constexpr const char* json_number_out_of_range =
    "does not fit the record: a number beyond the range of a 32-bit integer";

// Fills out from text and returns true; otherwise leaves out untouched and puts the reason in why.
template <class T>
[[nodiscard]] bool parse_json_record(std::string_view text, T& out, std::string& why) {
  // The parser and the field conversions of the macros report a problem only by throwing; it stops here.
  if (json_nesting_depth(text) > json_max_depth) {
    why = "not valid JSON: nested deeper than " + std::to_string(json_max_depth) + " levels";
    return false;
  }
  try {
    const nlohmann::json parsed = nlohmann::json::parse(text);
    if (json_has_number_beyond_int(parsed)) {
      why = json_number_out_of_range;
      return false;
    }
    T value = parsed.template get<T>();
    out = std::move(value);
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    why = std::string("not valid JSON: ") + e.what();
  } catch (const nlohmann::json::exception& e) {
    why = std::string("does not fit the record: ") + e.what();
  }
  return false;
}

// Fills out from text; out is left untouched on failure.
template <class T>
[[nodiscard]] bool from_json_string(std::string_view text, T& out) {
  std::string why;
  if (parse_json_record(text, out, why)) return true;
  Log::warning("json", why);
  return false;
}

// A record from a resource path (see Resources), e.g. load_json_record("LevelDatas/Level1", level).
// A missing or malformed file is one log line naming the path and the reason, and false.
template <class T>
[[nodiscard]] bool load_json_record(std::string_view path, T& out) {
  auto text = Resources::load_text(path);  // says itself why there is none
  if (!text) return false;
  std::string why;
  if (parse_json_record(*text, out, why)) return true;
  Log::warning("resources", std::string(path) + ": " + why);
  return false;
}

// The record at path, or fallback (an empty record unless given) when it cannot be read.
template <class T>
[[nodiscard]] T load_json_record_or(std::string_view path, T fallback = T{}) {
  (void)load_json_record(path, fallback);  // left as it was on failure
  return fallback;
}

}  // namespace engine
