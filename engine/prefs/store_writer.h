#pragma once
// Writes snapshots of a preference store to its file on a thread of its own, so that a frame
// never waits for the disk. One write at a time: the owner hands in the next snapshot once the
// last one is done, so every change made meanwhile lands together in that next write.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/prefs/pref_codec.h"

namespace engine {

class StoreWriter {
 public:
  // Replaces a file with new contents; write_file_atomically unless a test hands in another.
  using WriteFile = std::function<bool(const std::filesystem::path&, std::string_view, std::string&)>;
  struct Outcome {
    bool ok = false;
    std::string error;
  };

  explicit StoreWriter(WriteFile write = {});
  ~StoreWriter();  // finishes the write in flight
  StoreWriter(const StoreWriter&) = delete;
  StoreWriter& operator=(const StoreWriter&) = delete;

  // Starts encoding and writing snapshot to file. Only when !busy().
  void start(std::filesystem::path file, PrefMap snapshot);
  // A write was started and its outcome not yet taken.
  [[nodiscard]] bool busy() const { return started_; }
  // The outcome of the started write once it is done; nothing while it still runs.
  [[nodiscard]] std::optional<Outcome> poll();
  // Waits for the started write to end and returns its outcome.
  Outcome wait();

 private:
  void work();

  WriteFile write_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool started_ = false;  // main thread only
  // Guarded by mutex_:
  bool has_job_ = false, done_ = false, quit_ = false;
  std::filesystem::path file_;
  PrefMap snapshot_;
  Outcome outcome_;
};

}  // namespace engine
