/*
 * Finds and reads asset files under one root folder, and keeps a registry of assets built by code
 * on first use. A file path is normalised and checked to stay inside the root, then matched
 * exactly or by stem, then read whole. A provided asset is keyed by its normalised path and its
 * type; loading it runs the maker when nothing is cached and shares the result with later callers.
 * The registry map is guarded by a mutex, which is released while a maker runs.
 */
#include "engine/resources/resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view tag = "resources";

// A function-local static is built on first use, so set_root works even from another file's static
// initialiser.
fs::path& root_override() {
  static fs::path p;
  return p;
}

// The error_code form makes a missing or inaccessible path read as false instead of throwing.
bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The path relative to the root, or nothing when it would escape it.
std::optional<fs::path> inside_root(std::string_view path) {
  // Normalising first folds inner dots away: "a/../b" becomes "b" and passes, while "a/../../b"
  // becomes "../b" and is refused.
  fs::path rel = fs::path(path).lexically_normal();
  if (rel.is_absolute() || rel.has_root_name() || (!rel.empty() && *rel.begin() == "..")) {
    Log::warning(tag, "refused a path outside the assets folder: " + std::string(path));
    return std::nullopt;
  }
  return rel;
}

// The first regular file (by name) in dir whose stem is stem.
std::optional<fs::path> first_with_stem(const fs::path& dir, const fs::path& stem) {
  // Directory order is unspecified, so the matches are gathered and the smallest is taken: of
  // Level1.json and Level1.txt, the .json wins on every run.
  std::vector<fs::path> matches;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().stem() == stem && is_file(it->path())) matches.push_back(it->path());
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

// An exact file wins over a stem match. The whole last component serves as the stem, so
// "Level1.v2" finds "Level1.v2.json" but not "Level1.json".
std::optional<fs::path> resolve_inside(const fs::path& rel) {
  if (rel.empty() || !rel.has_filename()) return std::nullopt;
  fs::path full = Resources::root() / rel;
  if (is_file(full)) return full;
  return first_with_stem(full.parent_path(), full.filename());
}

template <class Container>
std::optional<Container> read_asset(std::string_view path) {
  auto rel = inside_root(path);
  if (!rel) return std::nullopt;
  auto file = resolve_inside(*rel);
  if (!file) {
    Log::warning(tag, "no asset at " + std::string(path) + " (looked in " + Resources::root().string() + ")");
    return std::nullopt;
  }
  std::error_code ec;
  const auto size = fs::file_size(*file, ec);
  std::ifstream in(*file, std::ios::binary);
  // A failed size query leaves the container empty, and the next test reports it. An empty file is
  // no failure: reading 0 bytes succeeds and gives an empty result.
  Container out(ec ? 0 : size, {});
  if (ec || !in || !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
    Log::warning(tag, "cannot read " + file->string());
    return std::nullopt;
  }
  return out;
}

// --- Assets made in code ---

struct Provided {
  std::function<std::shared_ptr<const void>()> make;
  // Null until a load has made the asset, and again after unload_unused, so that the next load
  // runs the maker anew.
  std::shared_ptr<const void> made;
};

struct Registry {
  std::mutex mutex;
  // The type is part of the key, so one path can name several assets of different types.
  std::map<std::pair<std::string, std::type_index>, Provided> assets;
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

fs::path Resources::built_in_root() {
  return FB_ASSETS_DIR;
}

fs::path Resources::program_folder() {
  // Looked up once and kept, a failure included. On Linux, /proc/self/exe links to the running
  // binary.
  static const fs::path dir = [] {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
  }();
  return dir;
}

fs::path Resources::beside_program() {
  const fs::path dir = program_folder();
  return dir.empty() ? fs::path() : dir / "assets";
}

// Worked out anew on each call, so a later set_root takes effect at once. An empty variable counts
// as unset. The folder beside the program must exist to be chosen, while an override or the
// variable is taken unchecked.
fs::path Resources::root() {
  if (!root_override().empty()) return root_override();
  if (const char* env = std::getenv("FIDGETBOX_ASSETS_DIR"); env && *env) return env;
  std::error_code ec;
  if (const fs::path installed = beside_program(); !installed.empty() && fs::is_directory(installed, ec))
    return installed;
  return built_in_root();
}

void Resources::set_root(fs::path dir) {
  root_override() = std::move(dir);
}

std::optional<fs::path> Resources::resolve(std::string_view path) {
  auto rel = inside_root(path);
  return rel ? resolve_inside(*rel) : std::nullopt;
}

std::optional<std::string> Resources::load_text(std::string_view path) {
  return read_asset<std::string>(path);
}

std::optional<std::vector<uint8_t>> Resources::load_bytes(std::string_view path) {
  return read_asset<std::vector<uint8_t>>(path);
}

void Resources::provide_any(std::string_view path, std::type_index type, AnyMaker make) {
  auto rel = inside_root(path);
  if (!rel) return;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.assets.insert_or_assign({rel->generic_string(), type}, Provided{std::move(make), nullptr});
}

std::shared_ptr<const void> Resources::load_any(std::string_view path, std::type_index type) {
  auto rel = inside_root(path);
  if (!rel) return nullptr;
  const std::pair key{rel->generic_string(), type};
  Registry& r = registry();
  std::function<std::shared_ptr<const void>()> make;
  {
    std::lock_guard lock(r.mutex);
    auto it = r.assets.find(key);
    if (it == r.assets.end()) {
      const bool other_type = std::any_of(r.assets.begin(), r.assets.end(),
                                          [&](const auto& entry) { return entry.first.first == key.first; });
      Log::warning(tag, "nothing provided as " + key.first +
                            (other_type ? " of the kind asked for (it names another kind of asset)" : ""));
      return nullptr;
    }
    if (it->second.made) return it->second.made;
    // Copied, so the call below does not depend on the entry, which may be replaced or forgotten
    // once the lock is released.
    make = it->second.make;
  }
  // Made outside the lock: a maker may load the assets it is made of.
  std::shared_ptr<const void> made = make();
  if (!made) {
    Log::warning(tag, "the maker of " + key.first + " made nothing");
    return nullptr;
  }
  std::lock_guard lock(r.mutex);
  auto it = r.assets.find(key);
  if (it == r.assets.end()) return made;  // forgotten meanwhile: the caller still gets it
  // Another thread may have made the same asset while the lock was open. The first one stored is
  // kept and this one dropped, so both callers share a single asset.
  if (!it->second.made) it->second.made = std::move(made);
  return it->second.made;
}

bool Resources::provides_any(std::string_view path, std::type_index type) {
  // Builds the key without inside_root, which would log; an escaping path is never stored, so it
  // is simply not found.
  const fs::path rel = fs::path(path).lexically_normal();
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  return r.assets.contains({rel.generic_string(), type});
}

size_t Resources::unload_unused() {
  Registry& r = registry();
  std::vector<std::shared_ptr<const void>> going;  // released after the lock
  std::lock_guard lock(r.mutex);
  // A count of 1 means the registry is the sole owner; load_any hands out its copies under this
  // same mutex. An asset held by another one that is going still counts 2 here and waits for a
  // later call.
  for (auto& [key, asset] : r.assets)
    if (asset.made && asset.made.use_count() == 1) going.push_back(std::move(asset.made));
  return going.size();
}

void Resources::forget_provided() {
  Registry& r = registry();
  // Swapped out under the lock and destroyed after it, so a destructor that calls back into the
  // registry cannot deadlock on the mutex.
  std::map<std::pair<std::string, std::type_index>, Provided> going;
  {
    std::lock_guard lock(r.mutex);
    going.swap(r.assets);
  }
}

}  // namespace engine
