#pragma once
// A durable key-value store of int, float and string preferences in one JSON file.
//
// When it writes: set_* and delete_* change memory and mark the store dirty; nothing touches the
// disk until save() (always writes), flush_if_dirty() (writes when dirty; the Prefs service calls
// it at the end of every frame, so one frame's changes land together and a crash loses at most
// the frame in progress) or the destructor (writes when dirty). Every write replaces the file
// atomically, so the file on disk is always a complete store.
//
// A damaged or unreadable file is logged once, moved aside to "<file>.damaged-<n>" and the store
// starts empty. Failing saves are logged once until a save succeeds again and keep the store
// dirty; flush_if_dirty retries after the next change, save() at once. Main thread only.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/prefs/pref_codec.h"

namespace engine {

class PrefStore {
 public:
  static constexpr std::string_view game_file = "prefs.json";
  static constexpr std::string_view platform_file = "platform_prefs.json";

  enum class OpenResult {
    loaded,   // the file was read
    fresh,    // there was no file yet
    damaged,  // the file was moved aside (or the folder is unusable); the store starts empty
  };

  // A store with no file: works in memory, save() fails until open().
  PrefStore() = default;
  ~PrefStore();
  PrefStore(const PrefStore&) = delete;
  PrefStore& operator=(const PrefStore&) = delete;

  // Loads dir/file_name, creating dir when missing. Pending changes of a previously opened file
  // are saved there first; values set before the first open are dropped.
  OpenResult open(const std::filesystem::path& dir, std::string_view file_name = game_file);
  [[nodiscard]] bool is_open() const { return open_; }
  [[nodiscard]] const std::filesystem::path& file() const { return file_; }

  // Reading a missing key, or a key that holds another type, returns the default.
  [[nodiscard]] int get_int(std::string_view key, int default_value = 0) const;
  [[nodiscard]] float get_float(std::string_view key, float default_value = 0.f) const;
  [[nodiscard]] std::string get_string(std::string_view key, std::string_view default_value = "") const;
  // Setting a key replaces its value and its type.
  void set_int(std::string_view key, int value);
  void set_float(std::string_view key, float value);
  void set_string(std::string_view key, std::string_view value);
  [[nodiscard]] bool has_key(std::string_view key) const;
  void delete_key(std::string_view key);
  void delete_all();

  // Writes the store now; false (and one log line) when the write failed.
  bool save();
  // Writes when there are unsaved changes (see above for retries after a failure).
  void flush_if_dirty();
  [[nodiscard]] bool dirty() const { return dirty_; }

  // key -> plain value (int, float or string), for tools and tests. NaN and infinities read as null.
  [[nodiscard]] nlohmann::json to_json_object() const;
  [[nodiscard]] const PrefMap& values() const { return values_; }

 private:
  void set(std::string_view key, PrefValue value);
  void changed();
  void start_on_defaults(const std::string& reason);

  PrefMap values_;
  std::filesystem::path file_;
  bool open_ = false;
  bool dirty_ = false;
  bool save_failing_ = false;  // saves fail: log nothing more until one succeeds
  bool retry_waits_ = false;   // flush_if_dirty waits for a change before trying again
};

}  // namespace engine
