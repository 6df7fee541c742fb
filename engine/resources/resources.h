#pragma once
// Assets by resource path: "LevelDatas/Level1" is a path relative to the assets folder, with or
// without its extension. Without one, the first file of that folder (by name) whose stem matches
// is taken, as such engines load assets. Paths that would leave the assets folder ("..",
// absolute paths) are refused with a log line. Symbolic links inside the folder are followed.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  // The assets folder: the one set here if any, else $FIDGETBOX_ASSETS_DIR, else the build's.
  [[nodiscard]] static std::filesystem::path root();
  // An empty path drops the override.
  static void set_root(std::filesystem::path dir);
  // The assets folder this build was made with (repo/assets).
  [[nodiscard]] static std::filesystem::path built_in_root();

  // The file a resource path names, or nothing (refused paths are logged, missing ones are not).
  [[nodiscard]] static std::optional<std::filesystem::path> resolve(std::string_view path);
  [[nodiscard]] static bool exists(std::string_view path) { return resolve(path).has_value(); }
  // The file's contents, or nothing with a log line when it is missing or unreadable.
  [[nodiscard]] static std::optional<std::string> load_text(std::string_view path);
  [[nodiscard]] static std::optional<std::vector<uint8_t>> load_bytes(std::string_view path);
};

}  // namespace engine
