#pragma once
// --dump-prefs: the game's preference store in a data folder as one JSON
// object of key -> value, for tools and tests. It only reads: a damaged store
// stays where it is.
#include <filesystem>
#include <string>

namespace app {

struct PrefsDump {
  std::string json;     // what reads; "{}" when the folder holds no store yet (nothing is created then)
  std::string problem;  // why the store is damaged or unreadable; empty when it read whole
};

[[nodiscard]] PrefsDump dump_prefs(const std::filesystem::path& data_dir);

}  // namespace app
