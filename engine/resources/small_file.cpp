/*
 * Reads a file whole into memory under a byte cap and sorts the outcome into ok, missing or
 * refused. Both public readers go through one routine, which opens the path, checks what was
 * opened, then reads until the end or one byte past the cap. A wrapper closes the descriptor on
 * each way out.
 */
#include "engine/resources/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

// Copying is deleted because two owners would close the same descriptor twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  [[nodiscard]] int get() const { return fd_; }

 private:
  int fd_;
};

SmallFileRead refused(std::string why) {
  SmallFileRead r;
  r.status = SmallFileRead::Status::refused;
  r.error = std::move(why);
  return r;
}

std::string over_cap(size_t cap) { return "over the size cap of " + std::to_string(cap) + " bytes"; }

SmallFileRead read_capped(const std::filesystem::path& path, size_t cap, bool streams_too) {
  // O_NONBLOCK: opening a named pipe with no writer would otherwise wait for one.
  const int flags = O_RDONLY | O_CLOEXEC | (streams_too ? 0 : O_NONBLOCK);
  Fd fd(::open(path.c_str(), flags));
  if (fd.get() < 0) {
    // ENOTDIR means a parent in the path is not a folder, which counts as absent too. The status
    // keeps its default, missing.
    if (errno == ENOENT || errno == ENOTDIR) {
      SmallFileRead r;
      r.error = "no such file";
      return r;
    }
    return refused(std::string("cannot open: ") + std::strerror(errno));
  }
  struct stat st {};
  // Asks about the open descriptor, not the path, so the answer holds for the very file read below
  // even if the path is replaced meanwhile.
  if (::fstat(fd.get(), &st) != 0) return refused(std::string("cannot read: ") + std::strerror(errno));
  const bool regular = S_ISREG(st.st_mode);
  if (S_ISDIR(st.st_mode)) return refused("a folder, not a file");
  if (!regular && !(streams_too && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode))))
    return refused("not a regular file");
  if (regular && st.st_size >= 0 && size_t(st.st_size) > cap) return refused(over_cap(cap));

  // One byte past the cap tells a file at the cap from one that grew (or a stream that goes on).
  SmallFileRead r;
  // With a cap of 4 the buffer holds 5: ending at 4 bytes is ok, reaching 5 is refused.
  r.text.resize(cap + 1);
  size_t got = 0;
  while (got < r.text.size()) {
    const ssize_t n = ::read(fd.get(), r.text.data() + got, r.text.size() - got);
    if (n == 0) break;
    if (n < 0) {
      // A signal broke in before any data came, so the read is tried again.
      if (errno == EINTR) continue;
      return refused(std::string("cannot read: ") + std::strerror(errno));
    }
    got += size_t(n);
  }
  if (got > cap) return refused(over_cap(cap));
  r.text.resize(got);
  r.status = SmallFileRead::Status::ok;
  return r;
}

}  // namespace

SmallFileRead read_small_regular_file(const std::filesystem::path& path, size_t cap) {
  return read_capped(path, cap, false);
}

SmallFileRead read_small_file_or_stream(const std::filesystem::path& path, size_t cap) {
  return read_capped(path, cap, true);
}

}  // namespace engine
