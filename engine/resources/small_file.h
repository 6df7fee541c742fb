#pragma once
// Reading a small file whose content comes from outside the program (a file
// in the data folder, a document or script the player names) without letting
// it stall or sink the game: a folder, a named pipe, a device or a file over
// the cap is refused with a reason instead of being read.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct SmallFileRead {
  enum class Status { ok, missing, refused };
  Status status = Status::missing;
  std::string text;   // the whole content when ok
  std::string error;  // why not, for one log line (also set when missing)
  [[nodiscard]] bool ok() const { return status == Status::ok; }
};

// The content of path if it is a regular file of at most cap bytes. Opening
// never blocks (a named pipe is refused, not waited on).
[[nodiscard]] SmallFileRead read_small_regular_file(const std::filesystem::path& path, size_t cap);

// Like read_small_regular_file, but pipes and character devices are read too,
// up to cap bytes (more is refused), for a file the player names on the
// command line (e.g. a process substitution). Folders are still refused.
[[nodiscard]] SmallFileRead read_small_file_or_stream(const std::filesystem::path& path, size_t cap);

}  // namespace engine
