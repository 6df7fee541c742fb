/*
 * Reads a data folder's store file and returns its values as compact JSON, with any read problem
 * kept separate.
 */
#include "app/prefs_dump.h"

#include <nlohmann/json.hpp>

#include "engine/prefs/pref_store.h"

namespace app {

PrefsDump dump_prefs(const std::filesystem::path& data_dir) {
  const std::filesystem::path file = data_dir / engine::PrefStore::game_file;
  const engine::StoreFileRead read = engine::read_store_file(file);
  // Invalid UTF-8 is replaced; the default handler would throw.
  PrefsDump out{
      engine::prefs_as_json_object(read.values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), {}};
  if (!read.problem.empty()) out.problem = file.string() + " " + read.problem;
  return out;
}

}  // namespace app
