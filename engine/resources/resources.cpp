#include "engine/resources/resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view tag = "resources";

fs::path& root_override() {
  static fs::path p;
  return p;
}

bool is_file(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// The path relative to the root, or nothing when it would escape it.
std::optional<fs::path> inside_root(std::string_view path) {
  fs::path rel = fs::path(path).lexically_normal();
  if (rel.is_absolute() || rel.has_root_name() || (!rel.empty() && *rel.begin() == "..")) {
    Log::warning(tag, "refused a path outside the assets folder: " + std::string(path));
    return std::nullopt;
  }
  return rel;
}

// The first regular file (by name) in dir whose stem is stem.
std::optional<fs::path> first_with_stem(const fs::path& dir, const fs::path& stem) {
  std::vector<fs::path> matches;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().stem() == stem && is_file(it->path())) matches.push_back(it->path());
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

std::optional<fs::path> resolve_inside(const fs::path& rel) {
  if (rel.empty() || !rel.has_filename()) return std::nullopt;
  fs::path full = Resources::root() / rel;
  if (is_file(full)) return full;
  return first_with_stem(full.parent_path(), full.filename());
}

template <class Container>
std::optional<Container> load(std::string_view path) {
  auto rel = inside_root(path);
  if (!rel) return std::nullopt;
  auto file = resolve_inside(*rel);
  if (!file) {
    Log::warning(tag, "no asset at " + std::string(path));
    return std::nullopt;
  }
  std::error_code ec;
  const auto size = fs::file_size(*file, ec);
  std::ifstream in(*file, std::ios::binary);
  Container out(ec ? 0 : size, {});
  if (ec || !in || !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
    Log::warning(tag, "cannot read " + file->string());
    return std::nullopt;
  }
  return out;
}

}  // namespace

fs::path Resources::built_in_root() {
  return FB_ASSETS_DIR;
}

fs::path Resources::root() {
  if (!root_override().empty()) return root_override();
  if (const char* env = std::getenv("FIDGETBOX_ASSETS_DIR"); env && *env) return env;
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
  return load<std::string>(path);
}

std::optional<std::vector<uint8_t>> Resources::load_bytes(std::string_view path) {
  return load<std::vector<uint8_t>>(path);
}

}  // namespace engine
