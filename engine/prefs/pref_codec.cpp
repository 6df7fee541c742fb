#include "engine/prefs/pref_codec.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

std::string quoted(const std::string& s) {
  // Strings are UTF-8; a stray invalid byte is replaced rather than failing the whole save.
  return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Shortest decimal that reads back (through a double, as the JSON reader does) to the same float.
std::string float_text(float f) {
  if (std::isnan(f)) return "\"nan\"";
  if (std::isinf(f)) return f > 0 ? "\"inf\"" : "\"-inf\"";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  std::string s(buf, res.ptr);
  if (std::bit_cast<uint32_t>(static_cast<float>(std::strtod(s.c_str(), nullptr))) != std::bit_cast<uint32_t>(f)) {
    res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(f));  // exact as a double
    s.assign(buf, res.ptr);
  }
  // Without a point or exponent the reader would take it as an integer and drop the sign of -0.
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  return s;
}

std::string entry_text(const PrefValue& v) {
  if (auto* i = std::get_if<int>(&v)) return "{\"t\":\"i\",\"v\":" + std::to_string(*i) + "}";
  if (auto* f = std::get_if<float>(&v)) return "{\"t\":\"f\",\"v\":" + float_text(*f) + "}";
  return "{\"t\":\"s\",\"v\":" + quoted(std::get<std::string>(v)) + "}";
}

bool decode_int(const json& v, int& out) {
  if (v.is_number_unsigned()) {
    auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(u);
    return true;
  }
  if (!v.is_number_integer()) return false;
  auto i = v.get<int64_t>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(i);
  return true;
}

bool decode_float(const json& v, float& out) {
  if (v.is_number()) {
    out = static_cast<float>(v.get<double>());
    return true;
  }
  if (!v.is_string()) return false;
  const auto& s = v.get_ref<const std::string&>();
  if (s == "nan")
    out = std::numeric_limits<float>::quiet_NaN();
  else if (s == "inf")
    out = std::numeric_limits<float>::infinity();
  else if (s == "-inf")
    out = -std::numeric_limits<float>::infinity();
  else
    return false;
  return true;
}

bool decode_entry(const json& e, PrefValue& out) {
  if (!e.is_object() || e.size() != 2 || !e.contains("t") || !e.contains("v")) return false;
  const json& t = e["t"];
  const json& v = e["v"];
  if (!t.is_string()) return false;
  const auto& tag = t.get_ref<const std::string&>();
  if (tag == "i") {
    int i = 0;
    if (!decode_int(v, i)) return false;
    out = i;
  } else if (tag == "f") {
    float f = 0;
    if (!decode_float(v, f)) return false;
    out = f;
  } else if (tag == "s") {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::string encode_prefs(const PrefMap& values) {
  std::string text = "{";
  const char* sep = "\n";
  for (const auto& [key, value] : values) {
    text += sep;
    text += quoted(key) + ":" + entry_text(value);
    sep = ",\n";
  }
  text += "\n}\n";
  return text;
}

namespace {

// At most this much of a key goes into a note: the text is outside input.
constexpr size_t quoted_key_limit = 40;

std::string short_quoted(const std::string& key) {
  if (key.size() <= quoted_key_limit) return quoted(key);
  return quoted(key.substr(0, quoted_key_limit)) + "...";
}

void take_entries(const json& object, DecodedPrefs& out, const std::string& where) {
  for (const auto& [key, entry] : object.items()) {
    PrefValue v;
    if (!decode_entry(entry, v)) {
      out.faults.push_back(where + "bad entry for key " + short_quoted(key));
      ++out.dropped;
      continue;
    }
    out.values.insert_or_assign(key, std::move(v));
  }
}

std::string_view trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// One line of the written form: "{", "key":{entry}, or "}", with its comma. The first and last
// lines may share theirs with an entry.
json parse_line(std::string_view line) {
  line = trimmed(line);
  if (line.ends_with(',')) line.remove_suffix(1);
  if (line.starts_with('{')) line.remove_prefix(1);
  std::string body = "{" + std::string(line) + "}";
  json j = json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded() && line.ends_with('}')) {
    body.erase(body.size() - 2, 1);  // the store's own closing brace
    j = json::parse(body, nullptr, false);
  }
  return j;
}

void decode_by_line(std::string_view text, DecodedPrefs& out) {
  size_t number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++number;
    if (trimmed(line).empty()) continue;
    const std::string where = "line " + std::to_string(number) + ": ";
    const json j = parse_line(line);
    if (!j.is_object()) {
      out.faults.push_back(where + "not valid JSON");
      ++out.dropped;
      continue;
    }
    take_entries(j, out, where);
  }
  // Every line read, yet the whole did not: cut short at a line's end, or pieces of two stores.
  if (out.faults.empty()) out.faults.push_back("not one whole JSON object");
}

}  // namespace

DecodedPrefs decode_prefs(std::string_view text) {
  DecodedPrefs out;
  if (trimmed(text).empty()) {
    out.faults.push_back("the file is empty");
    return out;
  }
  const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_object())
    take_entries(root, out, "");
  else
    decode_by_line(text, out);
  return out;
}

}  // namespace engine
