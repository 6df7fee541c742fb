/*
 * Holds preferences in a map in memory and moves them to and from one file. Opening reads and
 * decodes the file, then either adopts its values, sets a damaged file aside, or turns saving off.
 * Setters and deletions go through changed(), which marks the store dirty and counts the change. A
 * save or flush hands the writer a copy of the map and clears the dirty mark at once;
 * take_outcome() sets it again if the write fails. Comparing the change count with its value at
 * the start of the write tells whether a failed write should be retried straight away.
 */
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
  // This must come first: std::get<float>(b) below throws if b holds another type.
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

// Gives null both for a missing key and for one of another type, so the getters need a single
// test. No conversion takes place: get_float on a key stored as int returns the default.
template <class T>
const T* find_as(const PrefMap& values, std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

// At most this many faults are named in the log line; the rest are counted.
constexpr size_t faults_named = 3;

// With five bad entries and seven good ones this gives "5 entries dropped (a; b; c; 2 more), 7
// kept". The dropped count can be 0 while a fault is named, as for an empty file.
std::string describe(const DecodedPrefs& d) {
  std::string text = std::to_string(d.dropped) + (d.dropped == 1 ? " entry" : " entries") + " dropped (";
  for (size_t i = 0; i < d.faults.size() && i < faults_named; ++i) text += (i ? "; " : "") + d.faults[i];
  if (d.faults.size() > faults_named) text += "; " + std::to_string(d.faults.size() - faults_named) + " more";
  return text + "), " + std::to_string(d.values.size()) + " kept";
}

}  // namespace

StoreFileRead read_store_file(const std::filesystem::path& file) {
  StoreFileRead out;
  std::string text, error;
  switch (read_whole_file(file, text, error)) {
    case ReadStatus::missing:
      return out;
    case ReadStatus::unreadable:
      out.status = StoreFileRead::Status::unreadable;
      out.problem = "cannot be read (" + error + ")";
      return out;
    // Something that is no store counts as damage, so open() moves it aside; an unreadable file
    // above is left in place instead.
    case ReadStatus::failed:
      out.status = StoreFileRead::Status::damaged;
      out.problem = "is not a store (" + error + ")";
      return out;
    case ReadStatus::ok:
      break;
  }
  DecodedPrefs decoded = decode_prefs(text);
  if (decoded.whole()) {
    out.status = StoreFileRead::Status::whole;
  } else {
    out.status = StoreFileRead::Status::damaged;
    out.problem = "is damaged: " + describe(decoded);
  }
  // Filled for damaged files too, with the entries that could still be decoded.
  out.values = std::move(decoded.values);
  return out;
}

nlohmann::json prefs_as_json_object(const PrefMap& values) {
  auto out = nlohmann::json::object();
  // Floats widen to double here, so 0.1f shows up as about 0.100000001.
  for (const auto& entry : values) std::visit([&](const auto& v) { out[entry.first] = v; }, entry.second);
  return out;
}

PrefStore::~PrefStore() {
  // Wait before testing the flags, since a failed write sets dirty_ again. If nothing changed
  // after that write began, retry_waits_ is set too and no second attempt is made here.
  wait_for_writes();
  if (open_ && dirty_ && !retry_waits_) save();
}

PrefStore::OpenResult PrefStore::open(const std::filesystem::path& dir, std::string_view file_name) {
  // The old file is settled before any member is reset: the outcome and the save below still need
  // the old file_, values_ and flags.
  wait_for_writes();
  if (open_ && dirty_) save();
  values_.clear();
  dirty_ = false;
  saves_off_ = false;
  save_failing_ = false;
  retry_waits_ = false;
  open_ = true;
  file_ = dir / file_name;

  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The store still counts as open, so it works in memory and later saves are attempted.
  if (ec) {
    Log::warning(tag, "cannot use the data folder " + dir.string() + " (" + ec.message() + "); starting on defaults");
    save_failing_ = true;  // reported just now: saves that fail for the same reason stay quiet
    return OpenResult::damaged;
  }
  // The wait at the top ensures that no write of this store is still using a temp file here.
  remove_stale_temps(file_);
  StoreFileRead read = read_store_file(file_);
  switch (read.status) {
    case StoreFileRead::Status::missing:
      return OpenResult::fresh;
    case StoreFileRead::Status::whole:
      values_ = std::move(read.values);
      return OpenResult::loaded;
    case StoreFileRead::Status::unreadable:
      // Not damage: the store may be whole behind the permissions. Writing would replace it.
      saves_off_ = true;
      Log::error(tag, file_.string() + " " + read.problem +
                          "; left as it is; this run starts on defaults and saves no preferences");
      return OpenResult::unreadable;
    case StoreFileRead::Status::damaged:
      break;
  }
  // Set before keep_aside(), whose log line depends on whether values_ is empty.
  values_ = std::move(read.values);
  keep_aside(read.problem);
  // What was kept is on disk nowhere now: the next flush writes it.
  if (!values_.empty()) changed();
  return OpenResult::damaged;
}

void PrefStore::keep_aside(const std::string& reason) {
  std::string error;
  auto aside = move_aside(file_, error);
  std::string where = aside.empty() ? "could not move it aside (" + error + ")" : "kept as " + aside.string();
  Log::warning(tag, file_.string() + " " + reason + "; " + where +
                        (values_.empty() ? "; starting on defaults" : "; going on with what was kept"));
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

// Setting an equal value of the same type returns early, so repeating set_int("a", 3) each frame
// causes no writes. A new type under the same key counts as a change.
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
  // Deleting an absent key leaves the store as it was; delete_all(), by contrast, marks it dirty
  // even when it is already empty.
  if (it == values_.end()) return;
  values_.erase(it);
  changed();
}

void PrefStore::delete_all() {
  values_.clear();
  changed();
}

// Every change to values_ after opening must end here, or no flush will pick it up. A change also
// lifts the hold on retries after a failed write.
void PrefStore::changed() {
  dirty_ = true;
  retry_waits_ = false;
  ++changes_;
}

void PrefStore::take_outcome(const StoreWriter::Outcome& outcome) {
  // dirty_ is left alone on success: it was cleared when the write started, so if it is set now,
  // newer changes are waiting.
  if (outcome.ok) {
    save_failing_ = false;
    return;
  }
  if (!save_failing_) Log::warning(tag, "cannot save " + file_.string() + ": " + outcome.error);
  save_failing_ = true;
  dirty_ = true;  // what that write held is not on disk
  // Retry when something changed since; otherwise wait for a change, as after a failed save().
  if (changes_ == changes_in_write_) retry_waits_ = true;
}

bool PrefStore::save() {
  if (!open_ || saves_off_) return false;
  // The earlier write must end first, as the writer holds one job and one outcome at a time.
  wait_for_writes();
  // Writes even when nothing is dirty. The map is passed by value, so the writer thread works on
  // its own copy.
  writer_.start(file_, values_);
  changes_in_write_ = changes_;
  dirty_ = false;
  const StoreWriter::Outcome outcome = writer_.wait();
  take_outcome(outcome);
  return outcome.ok;
}

void PrefStore::flush_if_dirty() {
  if (writer_.busy()) {
    // Once a finished write is taken in, this same call can go on to start the next one.
    if (auto outcome = writer_.poll()) take_outcome(*outcome);
    if (writer_.busy()) return;
  }
  if (!open_ || saves_off_ || !dirty_ || retry_waits_) return;
  writer_.start(file_, values_);
  changes_in_write_ = changes_;
  // Cleared at the start rather than the end, so a change made during the write marks the store
  // dirty again.
  dirty_ = false;
}

void PrefStore::wait_for_writes() {
  if (writer_.busy()) take_outcome(writer_.wait());
}

nlohmann::json PrefStore::to_json_object() const {
  return prefs_as_json_object(values_);
}

}  // namespace engine
