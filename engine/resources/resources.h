#pragma once
// Assets by resource path, from two sources:
//  - files of the assets folder: "LevelDatas/Level1" is a path relative to the folder, with or
//    without its extension. Without one, the first file of that folder (by name) whose stem
//    matches is taken, as such engines load assets. Paths that would leave the assets folder
//    ("..", absolute paths) are refused with a log line. Symbolic links inside it are followed.
//  - assets made in code and provided by name ("Sprites/food0", "Sounds/slime"): a maker runs
//    on the first load of its name and type, and what it made is kept for later loads. The art
//    kit fills this at start; the engine knows nothing of how the assets are made.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
 public:
  // --- The assets folder ---
  // The one set here if any, else $FIDGETBOX_ASSETS_DIR, else the folder installed beside the
  // program (beside_program()) when there is one, else the source tree's (built_in_root()).
  [[nodiscard]] static std::filesystem::path root();
  // An empty path drops the override.
  static void set_root(std::filesystem::path dir);
  // "assets" in the folder of the running program, where the build copies the source tree's.
  [[nodiscard]] static std::filesystem::path beside_program();
  // The folder of the running program (empty when it cannot be known).
  [[nodiscard]] static std::filesystem::path program_folder();
  // The assets folder this build was made from (repo/assets).
  [[nodiscard]] static std::filesystem::path built_in_root();

  // The file a resource path names, or nothing (refused paths are logged, missing ones are not).
  [[nodiscard]] static std::optional<std::filesystem::path> resolve(std::string_view path);
  [[nodiscard]] static bool exists(std::string_view path) { return resolve(path).has_value(); }
  // The file's contents, or nothing with a log line when it is missing or unreadable.
  [[nodiscard]] static std::optional<std::string> load_text(std::string_view path);
  [[nodiscard]] static std::optional<std::vector<uint8_t>> load_bytes(std::string_view path);

  // --- Assets made in code ---
  template <class T>
  using Maker = std::function<std::shared_ptr<T>()>;

  // Provides the asset of type T named path; a second maker for the same name and type
  // replaces the first (and what it had made). Refused paths are logged and ignored.
  template <class T>
  static void provide(std::string_view path, Maker<T> make) {
    provide_any(path, typeid(T), [make = std::move(make)]() -> std::shared_ptr<const void> { return make(); });
  }
  // The asset of type T named path, made on the first call; null with a log line when
  // nothing of that type is provided under the name (or its maker made nothing).
  template <class T>
  [[nodiscard]] static std::shared_ptr<T> load(std::string_view path) {
    return std::static_pointer_cast<T>(std::const_pointer_cast<void>(load_any(path, typeid(T))));
  }
  // Whether an asset of type T is provided under the name (nothing is made or logged).
  template <class T>
  [[nodiscard]] static bool provides(std::string_view path) {
    return provides_any(path, typeid(T));
  }
  // Drops the made assets nobody else holds (their makers stay); returns how many went.
  static size_t unload_unused();
  // Drops every maker and every made asset (tests, and a restart of the game).
  static void forget_provided();

 private:
  using AnyMaker = std::function<std::shared_ptr<const void>()>;
  static void provide_any(std::string_view path, std::type_index type, AnyMaker make);
  [[nodiscard]] static std::shared_ptr<const void> load_any(std::string_view path, std::type_index type);
  [[nodiscard]] static bool provides_any(std::string_view path, std::type_index type);
};

}  // namespace engine
