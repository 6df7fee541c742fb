#include "engine/prefs/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine {
namespace {

// The holder's process id, as it wrote it into the lock file; empty when unknown.
std::string holder_of(int fd) {
  char buf[24] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return {};
  std::string pid(buf, static_cast<size_t>(n));
  if (pid.find_first_not_of("0123456789\n") != std::string::npos) return {};
  while (!pid.empty() && pid.back() == '\n') pid.pop_back();
  return pid;
}

}  // namespace

DataDirLock::~DataDirLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor of the file releases the lock
}

DataDirLock::Result DataDirLock::acquire(const std::filesystem::path& dir, std::string& reason) {
  if (fd_ >= 0) return Result::held;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / file_name;
  // Close-on-exec: a program the game starts (a browser) must not inherit the folder.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
    return Result::failed;
  }
  // flock, not fcntl: its lock belongs to this open file, so a second lock object of the same
  // process is refused too, and closing some other descriptor of the file does not drop it.
  int rc;
  while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (rc != 0) {
    const int err = errno;
    const std::string pid = holder_of(fd);
    ::close(fd);
    if (err == EWOULDBLOCK) {
      reason = "the data folder " + dir.string() + " is in use by another fidgetbox" +
               (pid.empty() ? "" : " (process " + pid + ")");
      return Result::taken;
    }
    reason = "cannot lock " + file.string() + ": " + std::strerror(err);
    return Result::failed;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) {
    const ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    (void)written;  // the process id only improves the message of a second process
  }
  fd_ = fd;
  return Result::held;
}

}  // namespace engine
