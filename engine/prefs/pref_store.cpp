#include "engine/prefs/pref_store.h"

#include <bit>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/durable_file.h"

namespace engine {
namespace {

constexpr std::string_view tag = "prefs";

// Same type and same bits: a float slider parked on one value, or NaN, must not dirty the store.
bool same_value(const PrefValue& a, const PrefValue& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

template <class T>
const T* find_as(const PrefMap& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

PrefStore::~PrefStore() {
  flush_if_dirty();
}

PrefStore::OpenResult PrefStore::open(const std::filesystem::path& dir, std::string_view file_name) {
  if (open_ && dirty_) save();
  values_.clear();
  dirty_ = false;
  save_failing_ = false;
  retry_waits_ = false;
  open_ = true;
  file_ = dir / file_name;

  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    Log::warning(tag, "cannot use the data folder " + dir.string() + " (" + ec.message() + "); starting on defaults");
    save_failing_ = true;  // reported just now: saves that fail for the same reason stay quiet
    return OpenResult::damaged;
  }
  remove_stale_temps(file_);
  std::string text, error;
  switch (read_whole_file(file_, text, error)) {
    case ReadStatus::missing:
      return OpenResult::fresh;
    case ReadStatus::failed:
      start_on_defaults("cannot be read: " + error);
      return OpenResult::damaged;
    case ReadStatus::ok:
      break;
  }
  if (!decode_prefs(text, values_, error)) {
    start_on_defaults("is damaged: " + error);
    return OpenResult::damaged;
  }
  return OpenResult::loaded;
}

void PrefStore::start_on_defaults(const std::string& reason) {
  values_.clear();
  std::string error;
  auto aside = move_aside(file_, error);
  std::string where = aside.empty() ? "could not move it aside (" + error + ")" : "kept as " + aside.string();
  Log::warning(tag, file_.string() + " " + reason + "; " + where + "; starting on defaults");
}

int PrefStore::get_int(std::string_view key, int default_value) const {
  const int* v = find_as<int>(values_, key);
  return v ? *v : default_value;
}

float PrefStore::get_float(std::string_view key, float default_value) const {
  const float* v = find_as<float>(values_, key);
  return v ? *v : default_value;
}

std::string PrefStore::get_string(std::string_view key, std::string_view default_value) const {
  const std::string* v = find_as<std::string>(values_, key);
  return v ? *v : std::string(default_value);
}

void PrefStore::set_int(std::string_view key, int value) {
  set(key, value);
}
void PrefStore::set_float(std::string_view key, float value) {
  set(key, value);
}
void PrefStore::set_string(std::string_view key, std::string_view value) {
  set(key, std::string(value));
}

void PrefStore::set(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    if (same_value(it->second, value)) return;
    it->second = std::move(value);
  }
  changed();
}

bool PrefStore::has_key(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PrefStore::delete_key(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  changed();
}

void PrefStore::delete_all() {
  values_.clear();
  changed();
}

void PrefStore::changed() {
  dirty_ = true;
  retry_waits_ = false;
}

bool PrefStore::save() {
  if (!open_) return false;
  std::string error;
  if (write_file_atomically(file_, encode_prefs(values_), error)) {
    dirty_ = false;
    save_failing_ = false;
    return true;
  }
  if (!save_failing_) Log::warning(tag, "cannot save " + file_.string() + ": " + error);
  save_failing_ = true;
  retry_waits_ = true;
  return false;
}

void PrefStore::flush_if_dirty() {
  if (open_ && dirty_ && !retry_waits_) save();
}

nlohmann::json PrefStore::to_json_object() const {
  auto out = nlohmann::json::object();
  for (const auto& entry : values_) std::visit([&](const auto& v) { out[entry.first] = v; }, entry.second);
  return out;
}

}  // namespace engine
