#pragma once
// JSON text for plain records. A record type declares its fields next to its definition with
//   NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Type, field, ...)               every field required
//   NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Type, field, ...)  missing fields keep their defaults
// (the second reads like the record serialisers of such engines). Reading never throws: malformed
// text, a wrong type or a missing required field logs under "json" and returns false.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace engine {

// indent < 0: one line; otherwise pretty-printed with that many spaces.
template <class T>
[[nodiscard]] std::string to_json_string(const T& value, int indent = -1) {
  return nlohmann::json(value).dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Fills out from text; out is left untouched on failure.
template <class T>
[[nodiscard]] bool from_json_string(std::string_view text, T& out) {
  auto j = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    Log::warning("json", "not valid JSON");
    return false;
  }
  // The field conversions of the macros report a mismatch only by throwing; it stops here.
  try {
    T value = j.template get<T>();
    out = std::move(value);
    return true;
  } catch (const nlohmann::json::exception& e) {
    Log::warning("json", std::string("does not fit the record: ") + e.what());
    return false;
  }
}

// A record from a resource path (see Resources), e.g. load_json_record("LevelDatas/Level1", level).
template <class T>
[[nodiscard]] bool load_json_record(std::string_view path, T& out) {
  auto text = Resources::load_text(path);
  return text && from_json_string(*text, out);
}

}  // namespace engine
