#pragma once
// Keeps a second game process off a data folder: an exclusive lock on "<dir>/fidgetbox.lock",
// held while the object lives. The system drops it when the process ends in any way, a crash
// included, so a stale lock file never stops the next start.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DataDirLock {
 public:
  static constexpr std::string_view file_name = "fidgetbox.lock";

  enum class Result {
    held,    // this object holds the folder
    taken,   // another process (or another lock object) holds it
    failed,  // no lock file could be made (an unusable folder): nothing to hold
  };

  DataDirLock() = default;
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

  // Takes the lock on dir, creating the folder and the lock file when missing. Never waits.
  // Anything but held comes with a one-line reason (naming the holder's process when known).
  Result acquire(const std::filesystem::path& dir, std::string& reason);
  [[nodiscard]] bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace engine
