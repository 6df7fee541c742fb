#include "engine/resources/json_depth.h"

namespace engine {

int json_nesting_depth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (const char c : text) {
    if (in_string) {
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
  nlohmann::json value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    why = text.empty() ? "empty" : "not valid JSON";
    return false;
  }
  out = std::move(value);
  return true;
}

}  // namespace engine
