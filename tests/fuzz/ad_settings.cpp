// <data-dir>/ad_settings.json as the game reads it at start, from a folder of the target's own.
#include "ads/ad_settings.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace {

// mkdtemp writes the real name over the X's in the string's own buffer, so pattern is the folder's
// path afterwards. An empty path means it could not be made.
std::filesystem::path scratch_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-ad-settings-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made on the first input and kept for the whole process, so each input overwrites the same file
  // rather than leaving a folder behind.
  static const std::filesystem::path dir = [] {
    engine::Log::set_enabled(false);
    return scratch_folder();
  }();
  if (dir.empty()) return 0;
  const std::string file = (dir / "ad_settings.json").string();
  if (FILE* f = std::fopen(file.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  const ads::AdSettings settings = ads::load_ad_settings(dir);
  (void)settings;
  return 0;
}
