#pragma once
// Whole-file reads and crash-safe replacement of small files.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces target with contents so that a crash at any instant leaves either the complete old
// file or the complete new one: write a temp file in the same folder, fsync it, rename it over
// target, fsync the folder. On failure returns false with a reason and removes the temp file.
[[nodiscard]] bool write_file_atomically(const std::filesystem::path& target, std::string_view contents,
                                         std::string& error);

// failed: what is in the file's place is no file of ours (a folder, a pipe, a file too large
// to be what we wrote); unreadable: the file could not be read (permissions, the disk).
enum class ReadStatus { ok, missing, failed, unreadable };
// Reads a regular file whole.
[[nodiscard]] ReadStatus read_whole_file(const std::filesystem::path& file, std::string& out, std::string& error);

// Moves a file (or whatever sits at its path) to "<path>.damaged-<n>" with the first free n.
// Returns the new path, or an empty one with a reason in error.
[[nodiscard]] std::filesystem::path move_aside(const std::filesystem::path& file, std::string& error);

// Removes temp files that an interrupted write_file_atomically left next to target.
void remove_stale_temps(const std::filesystem::path& target);

}  // namespace engine
