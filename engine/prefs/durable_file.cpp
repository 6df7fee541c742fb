/*
 * Replaces, reads, sets aside and cleans up whole files through system calls, turning failures
 * into one-line reasons. A replacement goes through a temp file beside the target: write, sync,
 * rename, then sync the folder, and that order is what makes it survive a crash. Clean-up later
 * finds leftovers by the shape of their names. Reading separates a path that holds something
 * unusable from one that could not be read, so callers can treat the two differently.
 */
#include "engine/prefs/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Shared by the writer and the clean-up; after a change here, temp files left under the old marker
// are no longer recognised.
constexpr const char* temp_marker = ".tmp-";
constexpr off_t max_file_size = 64 << 20;

// Reads errno, so call it before close, unlink or anything else that may overwrite it.
std::string errno_text(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

bool write_all(int fd, std::string_view data, std::string& error) {
  // write may take less than it was given: if 4 of 10 bytes go out, the next round offers the
  // other 6.
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno_text("write");
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool sync_folder(const std::filesystem::path& dir, std::string& error) {
  // A bare file name has an empty parent path, which stands for the current folder.
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = errno_text("open folder");
    return false;
  }
  // Some file systems cannot sync a folder at all (EINVAL); the rename is then as durable as it gets.
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (!ok) error = errno_text("fsync folder");
  ::close(fd);
  return ok;
}

}  // namespace

bool write_file_atomically(const std::filesystem::path& target, std::string_view contents, std::string& error) {
  std::string pattern = target.string() + temp_marker + "XXXXXX";
  // mkostemp fills in the six X's in place, so it needs a writable buffer with its own terminator.
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    error = errno_text("create temp file");
    return false;
  }
  bool ok = write_all(fd, contents, error);
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file.
  if (ok && ::fsync(fd) != 0) {
    error = errno_text("fsync");
    ok = false;
  }
  // The ok test keeps an earlier failure's reason from being replaced by this one.
  if (::close(fd) != 0 && ok) {
    error = errno_text("close");
    ok = false;
  }
  if (ok && ::rename(temp.data(), target.c_str()) != 0) {
    error = errno_text("rename");
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.data());
    return false;
  }
  // The rename has already happened, so a false from here comes with the new contents in place but
  // not confirmed durable.
  return sync_folder(target.parent_path(), error);
}

ReadStatus read_whole_file(const std::filesystem::path& file, std::string& out, std::string& error) {
  out.clear();
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    if (errno == ENOENT) return ReadStatus::missing;
    error = errno_text("stat");
    return ReadStatus::unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "a folder is in its place" : "not a regular file";
    return ReadStatus::failed;
  }
  if (st.st_size > max_file_size) {
    error = "too large";
    return ReadStatus::failed;
  }
  // O_NONBLOCK keeps open from hanging if a pipe takes the file's place after the stat.
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = errno_text("open");
    return ReadStatus::unreadable;
  }
  char buf[16384];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno_text("read");
      ::close(fd);
      out.clear();
      return ReadStatus::unreadable;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return ReadStatus::ok;
}

std::filesystem::path move_aside(const std::filesystem::path& file, std::string& error) {
  for (int n = 1; n < 100000; ++n) {
    std::filesystem::path aside = file;
    aside += ".damaged-" + std::to_string(n);
    std::error_code ec;
    // Links are not followed, so even a dangling link counts as a taken name and is not renamed
    // over.
    auto type = std::filesystem::symlink_status(aside, ec).type();
    if (type == std::filesystem::file_type::none) {
      error = "cannot look at " + aside.string() + ": " + ec.message();
      return {};
    }
    if (type != std::filesystem::file_type::not_found) continue;
    if (::rename(file.c_str(), aside.c_str()) == 0) return aside;
    error = errno_text("rename");
    return {};
  }
  error = "no free name to move it to";
  return {};
}

void remove_stale_temps(const std::filesystem::path& target) {
  const std::string prefix = target.filename().string() + temp_marker;
  std::error_code ec;
  std::filesystem::directory_iterator it(target.parent_path().empty() ? "." : target.parent_path(), ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // For prefs.json the prefix is 15 characters, so a match has exactly 21; longer or shorter
    // names are left alone.
    if (name.starts_with(prefix) && name.size() == prefix.size() + 6) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace engine
