#pragma once
// A durable key-value store of int, float and string preferences in one JSON file.
//
// When it writes: set_* and delete_* change memory and mark the store dirty; nothing touches the
// disk until save() (writes now and waits), flush_if_dirty() (when dirty, hands a snapshot to the
// store's writer thread and returns at once; the Prefs service calls it at the end of every
// frame) or the destructor (finishes what is in flight, then writes what is left). While a write
// is in flight, flushes wait for it to end, so a burst of changes costs one more write, not one a
// frame. Every write replaces the file atomically, so the file on disk is always a complete
// store; a crash loses at most the changes since the last write that ended.
//
// A damaged file keeps every entry that reads: the rest is logged in one line, the file is moved
// aside to "<file>.damaged-<n>" and the next save writes what was kept. A file that cannot be
// read (permissions, a failing disk) is left where it is, the store starts empty and saves
// nothing in this run, so the unread store is never overwritten. Failing saves are logged once
// until a save succeeds again and keep the store dirty; flush_if_dirty retries after the next
// change, save() at once. Main thread only.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/prefs/pref_codec.h"
#include "engine/prefs/store_writer.h"

namespace engine {

// What a store file holds, read without changing anything on disk.
struct StoreFileRead {
  enum class Status {
    missing,     // no file
    whole,       // read as written
    damaged,     // values holds the entries that read; problem says what did not
    unreadable,  // it could not be read at all (problem says why); values is empty
  };
  Status status = Status::missing;
  PrefMap values;
  std::string problem;
};
[[nodiscard]] StoreFileRead read_store_file(const std::filesystem::path& file);

// key -> plain value (int, float or string). NaN and infinities read as null.
[[nodiscard]] nlohmann::json prefs_as_json_object(const PrefMap& values);

class PrefStore {
 public:
  static constexpr std::string_view game_file = "prefs.json";
  static constexpr std::string_view platform_file = "platform_prefs.json";

  enum class OpenResult {
    loaded,      // the file was read whole
    fresh,       // there was no file yet
    damaged,     // the file was moved aside (or the folder is unusable); what read is kept
    unreadable,  // the file could not be read and stays as it is; this store saves nothing
  };

  // A store with no file: works in memory, save() fails until open().
  PrefStore() = default;
  // Writes through write instead of write_file_atomically (tests hold writes up with it).
  explicit PrefStore(StoreWriter::WriteFile write) : writer_(std::move(write)) {}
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

  // Writes the store now and waits for it; false (and one log line) when the write failed.
  bool save();
  // Starts writing unsaved changes unless a write is in flight (see above for retries).
  void flush_if_dirty();
  // Waits for the write in flight, if any, and takes its outcome.
  void wait_for_writes();
  // Changes not yet handed to a write.
  [[nodiscard]] bool dirty() const { return dirty_; }

  // key -> plain value (int, float or string), for tools and tests. NaN and infinities read as null.
  [[nodiscard]] nlohmann::json to_json_object() const;
  [[nodiscard]] const PrefMap& values() const { return values_; }

 private:
  void set(std::string_view key, PrefValue value);
  void changed();
  void keep_aside(const std::string& reason);
  void take_outcome(const StoreWriter::Outcome& outcome);

  PrefMap values_;
  std::filesystem::path file_;
  StoreWriter writer_;
  bool open_ = false;
  bool dirty_ = false;
  bool saves_off_ = false;         // the file could not be read: never write over it
  bool save_failing_ = false;      // saves fail: log nothing more until one succeeds
  bool retry_waits_ = false;       // flush_if_dirty waits for a change before trying again
  unsigned changes_ = 0;           // counts changes, so a failed write knows whether newer ones wait
  unsigned changes_in_write_ = 0;  // changes_ when the write in flight was started
};

}  // namespace engine
