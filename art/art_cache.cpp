#include "art/art_cache.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "art/paint_workers.h"
#include "engine/resources/resources.h"

namespace art {

namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string file;
  int width = 0;
  int height = 0;
  uint64_t checksum = 0;
  glm::vec4 border{0.0f};
};
using Index = std::map<std::string, Entry, std::less<>>;

struct CacheState {
  std::mutex guard;
  fs::path folder;  // FOLDER/art-VERSION; empty: off
  bool index_read = false;
  Index index;
  fs::path pack;  // PACK/art-VERSION, read only; empty: none
  bool pack_read = false;
  Index pack_index;
};

CacheState& state() {
  static CacheState s;
  return s;
}

class Writer;
Writer& writer();

uint64_t fnv1a(const void* data, size_t n, uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// A check of a picture's pixels, eight bytes a step (a picture can be megabytes).
uint64_t checksum(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603ull;
  const size_t words = bytes.size() / 8;
  for (size_t i = 0; i < words; ++i) {
    uint64_t w = 0;
    std::memcpy(&w, &bytes[i * 8], 8);
    h = (h ^ w) * 1099511628211ull;
    h ^= h >> 31;
  }
  return fnv1a(bytes.data() + words * 8, bytes.size() - words * 8, h);
}

std::string hex(uint64_t v) {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

const char* index_name = "index.txt";

Index read_index(const fs::path& folder) {
  Index out;
  std::ifstream in(folder / index_name);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    Entry e;
    std::string sum;
    if (!(fields >> e.file >> e.width >> e.height >> sum >> e.border.x >> e.border.y >> e.border.z >> e.border.w))
      continue;
    std::string key;
    fields.get();  // the space before the key
    std::getline(fields, key);
    char* end = nullptr;
    e.checksum = std::strtoull(sum.c_str(), &end, 16);
    if (key.empty() || end == sum.c_str() || e.width <= 0 || e.height <= 0) continue;  // a damaged line
    out[key] = std::move(e);
  }
  return out;
}

fs::path scratch_name(const fs::path& target) {
  static std::atomic<unsigned> counter{0};
  return target.string() + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Writes bytes to a scratch file and renames it over target.
bool write_atomically(const fs::path& target, const std::string& bytes) {
  const fs::path tmp = scratch_name(target);
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out.flush()) {
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, target, ec);
  if (ec) fs::remove(tmp, ec);
  return !ec;
}

// Holds an exclusive lock on FOLDER/index.lock, so that processes sharing the
// cache merge their index lines rather than drop each other's.
class IndexLock {
 public:
  explicit IndexLock(const fs::path& folder) : fd_(::open((folder / "index.lock").c_str(), O_RDWR | O_CREAT, 0644)) {
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~IndexLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  IndexLock(const IndexLock&) = delete;
  IndexLock& operator=(const IndexLock&) = delete;

 private:
  int fd_;
};

std::string index_text(const Index& index) {
  std::string out;
  for (const auto& [key, e] : index)
    out += e.file + " " + std::to_string(e.width) + " " + std::to_string(e.height) + " " + hex(e.checksum) + " " +
           std::to_string(e.border.x) + " " + std::to_string(e.border.y) + " " + std::to_string(e.border.z) + " " +
           std::to_string(e.border.w) + " " + key + "\n";
  return out;
}

// A kept file holds its cells (four bytes each: a pixel, or a sample) as they
// lie in memory: reading one back is a copy, not a decode. Its size and its
// checksum tell a whole file from a damaged one.
std::optional<std::vector<uint8_t>> read_cells(const fs::path& path, const Entry& e) {
  const uint64_t size = uint64_t(e.width) * uint64_t(e.height) * 4;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  // The file's own size is checked first: an index line cannot make us ask for more than is there.
  if (::fstat(fd, &info) != 0 || uint64_t(info.st_size) != size) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(size_t(size), 0);
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += size_t(n);
  }
  ::close(fd);
  if (got != bytes.size() || checksum(bytes) != e.checksum) return std::nullopt;
  return bytes;
}

}  // namespace

fs::path default_art_cache_dir() {
  if (const char* v = std::getenv(cache_dir_variable); v && *v) return v;
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "fidgetbox";
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".cache" / "fidgetbox";
  return {};
}

namespace {

// Other builds' pictures unused for a week go: a folder that sees new builds
// would otherwise keep every old version.
void prune_old_versions(const fs::path& folder, const fs::path& ours) {
  std::error_code ec;
  const auto week_ago = fs::file_time_type::clock::now() - std::chrono::hours(24 * 7);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path p = it->path();
    if (p == ours || !p.filename().string().starts_with("art-")) continue;
    std::error_code time_ec;
    const auto written = fs::last_write_time(p / index_name, time_ec);
    if (time_ec || written < week_ago) fs::remove_all(p, time_ec);
  }
}

}  // namespace

void use_art_cache(const fs::path& folder) {
  // The state, then the writer, are made before any paint worker, so that at
  // exit the workers finish first, then the writer, while the state is there.
  (void)state();
  (void)writer();
  CacheState& s = state();
  std::lock_guard lock(s.guard);
  s.folder = folder.empty() ? fs::path() : folder / ("art-" + std::string(art_version()));
  s.index_read = false;
  s.index.clear();
  if (!folder.empty()) prune_old_versions(folder, s.folder);
}

void use_art_pack(const fs::path& folder) {
  CacheState& s = state();
  std::lock_guard lock(s.guard);
  s.pack = folder.empty() ? fs::path() : folder / ("art-" + std::string(art_version()));
  s.pack_read = false;
  s.pack_index.clear();
}

fs::path default_art_pack_dir() {
  if (const char* v = std::getenv(art_pack_variable)) return v;
  const fs::path dir = engine::Resources::program_folder();
  return dir.empty() ? fs::path() : dir / "art-pack";
}

fs::path art_cache_folder() {
  CacheState& s = state();
  std::lock_guard lock(s.guard);
  return s.folder;
}

namespace {

// The entry kept under key and the file it names: the user's cache first, then the pack.
std::optional<std::pair<fs::path, Entry>> find_entry(std::string_view key) {
  CacheState& s = state();
  std::lock_guard lock(s.guard);
  if (!s.folder.empty()) {
    if (!s.index_read) {
      s.index = read_index(s.folder);
      s.index_read = true;
    }
    if (auto it = s.index.find(key); it != s.index.end()) return std::pair{s.folder / it->second.file, it->second};
  }
  if (s.pack.empty()) return std::nullopt;
  if (!s.pack_read) {
    s.pack_index = read_index(s.pack);
    s.pack_read = true;
  }
  auto it = s.pack_index.find(key);
  if (it == s.pack_index.end()) return std::nullopt;
  return std::pair{s.pack / it->second.file, it->second};
}

}  // namespace

std::optional<Painted> load_cached_art(std::string_view key) {
  const auto found = find_entry(key);
  if (!found) return std::nullopt;
  const auto& [path, entry] = *found;
  std::optional<std::vector<uint8_t>> cells = read_cells(path, entry);
  if (!cells) return std::nullopt;
  engine::Image img;
  img.width = entry.width;
  img.height = entry.height;
  img.rgba = std::move(*cells);
  return Painted{std::move(img), entry.border};
}

std::optional<std::vector<float>> load_cached_samples(std::string_view key) {
  const auto found = find_entry(key);
  if (!found || found->second.height != 1) return std::nullopt;
  std::optional<std::vector<uint8_t>> cells = read_cells(found->first, found->second);
  if (!cells) return std::nullopt;
  std::vector<float> samples(cells->size() / 4);
  std::memcpy(samples.data(), cells->data(), cells->size());
  for (float x : samples)
    if (!std::isfinite(x)) return std::nullopt;
  return samples;
}

namespace {

// What the writer keeps: a picture's pixels or a clip's samples, as cells.
struct Kept {
  std::vector<uint8_t> cells;
  int width = 0, height = 0;
  glm::vec4 border{0.0f};
};

void write_entry(const std::string& key, const Kept& kept) {
  const fs::path folder = art_cache_folder();
  if (folder.empty()) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
  Entry e{hex(fnv1a(key.data(), key.size())) + ".cells", kept.width, kept.height, checksum(kept.cells), kept.border};
  if (!write_atomically(folder / e.file, std::string(kept.cells.begin(), kept.cells.end()))) return;
  Index merged;
  {
    IndexLock lock(folder);
    merged = read_index(folder);
    merged[key] = e;
    if (!write_atomically(folder / index_name, index_text(merged))) return;
  }
  CacheState& s = state();
  std::lock_guard lock(s.guard);
  if (s.folder == folder) {
    s.index = std::move(merged);
    s.index_read = true;
  }
}

// Set once the writer is gone at exit: a paint worker finishing late writes
// its picture itself (namespace scope: it outlives every static object).
std::atomic<bool> writer_gone{false};

// Writes what is kept on a thread of its own (the disk is not the frame's
// business); what is queued at exit is still written.
class Writer {
 public:
  ~Writer() {
    writer_gone = true;
    {
      std::lock_guard lock(guard_);
      stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void post(std::string key, Kept kept) {
    {
      std::lock_guard lock(guard_);
      queue_.emplace_back(std::move(key), std::move(kept));
      if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    }
    wake_.notify_one();
  }
  void drain() {
    std::unique_lock lock(guard_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
  }

 private:
  void work() {
    run_below_the_frame();
    std::unique_lock lock(guard_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      auto [key, kept] = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      write_entry(key, kept);
      lock.lock();
      busy_ = false;
      if (queue_.empty()) idle_.notify_all();
    }
  }
  std::mutex guard_;
  std::condition_variable wake_, idle_;
  std::deque<std::pair<std::string, Kept>> queue_;
  std::thread thread_;
  bool stopping_ = false;
  bool busy_ = false;
};

Writer& writer() {
  static Writer w;
  return w;
}

std::atomic<bool> writing_behind{false};

}  // namespace

void write_art_in_background(bool on) {
  writing_behind = on;
  if (!on) writer().drain();
}

void finish_art_writes() {
  writer().drain();
}

namespace {

void keep(std::string_view key, Kept kept) {
  if (art_cache_folder().empty()) return;
  if (writing_behind && !writer_gone)
    writer().post(std::string(key), std::move(kept));
  else
    write_entry(std::string(key), kept);
}

}  // namespace

void store_cached_art(std::string_view key, const Painted& picture) {
  const engine::Image& image = picture.image;
  if (image.empty() || image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) return;
  keep(key, {image.rgba, image.width, image.height, picture.border});
}

void store_cached_samples(std::string_view key, const std::vector<float>& samples) {
  if (samples.empty() || samples.size() > size_t(std::numeric_limits<int>::max())) return;
  Kept kept{std::vector<uint8_t>(samples.size() * 4), int(samples.size()), 1, glm::vec4(0.0f)};
  std::memcpy(kept.cells.data(), samples.data(), kept.cells.size());
  keep(key, std::move(kept));
}

Painted cached_art(std::string_view key, const std::function<Painted()>& paint) {
  if (std::optional<Painted> kept = load_cached_art(key)) return std::move(*kept);
  Painted p = paint();
  store_cached_art(key, p);
  return p;
}

std::vector<float> cached_samples(std::string_view key, const std::function<std::vector<float>()>& make) {
  if (std::optional<std::vector<float>> kept = load_cached_samples(key)) return std::move(*kept);
  std::vector<float> s = make();
  store_cached_samples(key, s);
  return s;
}

}  // namespace art
