#pragma once
// --dump-prefs: the game's preference store in a data folder as one JSON
// object of key -> value, for tools and tests.
#include <filesystem>
#include <string>

namespace app {

// "{}" when the folder holds no store yet (nothing is created then).
[[nodiscard]] std::string prefs_as_json(const std::filesystem::path& data_dir);

}  // namespace app
