#include "app/prefs_dump.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/prefs/pref_store.h"

namespace app {

std::string prefs_as_json(const std::filesystem::path& data_dir) {
  std::error_code ec;
  if (!std::filesystem::exists(data_dir / engine::PrefStore::game_file, ec)) return "{}";
  engine::PrefStore store;
  store.open(data_dir, engine::PrefStore::game_file);  // a damaged store is logged and reads empty
  return store.to_json_object().dump();
}

}  // namespace app
