// The stores as an engine service: folder choice and saving at the end of the frame.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/prefs/prefs.h"
#include "tests/engine/prefs/env_var.h"
#include "tests/engine/prefs/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// Reads through a separate store, so the result shows what is on disk and not what the service
// holds in memory. A missing file or key gives -1.
int int_on_disk(const fs::path& dir, std::string_view file, std::string_view key) {
  PrefStore reader;
  reader.open(dir, file);
  return reader.get_int(key, -1);
}

// The two stores share a folder but not a file. The last check makes sure that a platform key does
// not end up in the game file.
TEST(PrefsService, SavesBothStoresAtTheEndOfTheFrameThatChangedThem) {
  TempDir dir;
  Engine e;
  auto& prefs = e.service<Prefs>();
  prefs.open(dir.path());
  prefs.game().set_int("Music", 1);
  prefs.platform().set_int("IABTCF_gdprApplies", 1);
  EXPECT_FALSE(fs::exists(dir / "prefs.json"));
  e.step(0.016f);
  prefs.wait_for_writes();  // the frame only started the writes
  EXPECT_EQ(int_on_disk(dir.path(), PrefStore::game_file, "Music"), 1);
  EXPECT_EQ(int_on_disk(dir.path(), PrefStore::platform_file, "IABTCF_gdprApplies"), 1);
  EXPECT_EQ(int_on_disk(dir.path(), PrefStore::game_file, "IABTCF_gdprApplies"), -1);
}

TEST(PrefsService, OpensTheDefaultFolderOnFirstUseAndSavesWhenTheEngineEnds) {
  TempDir dir;
  const fs::path data = dir / "data";
  // Set before the first use of the stores, because that is when the folder is chosen. It stays
  // set until the engine is gone.
  test::ScopedEnv env("FIDGETBOX_DATA_DIR", data.c_str());
  {
    Engine e;
    auto& prefs = e.service<Prefs>();
    e.step(0.016f);
    EXPECT_FALSE(fs::exists(data)) << "a frame alone must not open the stores";
    // No frame runs after this change, so only the end of the engine can bring it to disk.
    prefs.game().set_int("Sound", 1);
    EXPECT_EQ(prefs.data_dir(), data);
  }
  EXPECT_EQ(int_on_disk(data, PrefStore::game_file, "Sound"), 1);
}

// No frame and no wait come between the change and the second open(), so open() itself must finish
// saving "k" to folder a. The game store then starts from the empty folder b, without the old key.
TEST(PrefsService, ReopeningSavesToTheOldFolderFirst) {
  TempDir dir;
  Engine e;
  auto& prefs = e.service<Prefs>();
  prefs.open(dir / "a");
  prefs.game().set_int("k", 1);
  prefs.open(dir / "b");
  EXPECT_FALSE(prefs.game().has_key("k"));
  EXPECT_EQ(int_on_disk(dir / "a", PrefStore::game_file, "k"), 1);
}

}  // namespace
}  // namespace engine
