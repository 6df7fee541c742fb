// Resource paths: extensions, stems, refusals, contents and the choice of root.
#include "engine/resources/resources.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/prefs/env_var.h"
#include "tests/engine/resources/assets_fixture.h"

namespace engine {
namespace {

using Assets = test::AssetsFolder;

TEST_F(Assets, ResolvesPathsWithAndWithoutExtension) {
  add("LevelDatas/Level1.txt", "txt");
  add("LevelDatas/Level1.json", "json");
  add("LevelDatas/Level10.txt", "ten");
  add("Texts/Sub.md", "sub");
  std::filesystem::create_directories(root_ / "Texts/Sub");
  add("Texts/hello.txt", "hello");
  struct Case {
    const char* path;
    const char* file;  // relative to the root; nullptr: nothing
  } cases[] = {
      {"LevelDatas/Level1.txt", "LevelDatas/Level1.txt"},
      {"LevelDatas/Level1", "LevelDatas/Level1.json"},  // the first by name of those with the stem
      {"LevelDatas/Level10", "LevelDatas/Level10.txt"},
      {"LevelDatas/Level", nullptr},                // a stem is matched whole
      {"Texts/Sub", "Texts/Sub.md"},                // folders are no assets
      {"Texts/../Texts/hello", "Texts/hello.txt"},  // stays inside the root
      {"Texts/", nullptr},
      {"Texts", nullptr},
      {"", nullptr},
      {"Missing/hello", nullptr},
  };
  LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    auto found = Resources::resolve(c.path);
    EXPECT_EQ(found.has_value(), c.file != nullptr);
    EXPECT_EQ(Resources::exists(c.path), c.file != nullptr);
    if (found && c.file) {
      EXPECT_EQ(*found, root_ / c.file);
    }
  }
  EXPECT_TRUE(log.lines().empty()) << "a missing asset is not worth a line until it is loaded";
}

TEST_F(Assets, RefusesPathsThatLeaveTheRoot) {
  add("Texts/hello.txt", "hello");
  const std::string absolute_inside = (root_ / "Texts/hello.txt").string();
  const std::string paths[] = {"../outside.txt", "../outside",   "Texts/../../outside.txt", "..",
                               "/etc/hostname",  absolute_inside};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_FALSE(Resources::exists(path));
    EXPECT_FALSE(Resources::load_text(path));
    EXPECT_FALSE(Resources::load_bytes(path));
    EXPECT_EQ(log.count("outside the assets folder"), 3u);
    EXPECT_EQ(log.lines().size(), 3u);
  }
}

TEST_F(Assets, LoadsTextAndBytesWhole) {
  const std::string binary("\x00\xff\x10\x00zz", 6);
  add("Bin/blob.bin", binary);
  add("Texts/empty.txt", "");
  add("Texts/hello.txt", "line one\nline two\n");
  EXPECT_EQ(Resources::load_text("Texts/hello"), "line one\nline two\n");
  EXPECT_EQ(Resources::load_text("Texts/empty"), "");
  auto bytes = Resources::load_bytes("Bin/blob");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), binary);
}

TEST_F(Assets, LoadingAMissingAssetLogsIt) {
  LogCapture log;
  EXPECT_FALSE(Resources::load_text("Texts/none"));
  EXPECT_FALSE(Resources::load_bytes("Texts/none"));
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].tag, "resources");
  EXPECT_TRUE(log.contains("Texts/none"));
}

TEST(ResourcesRoot, SetterBeatsEnvironmentBeatsBuild) {
  Resources::set_root({});
  {
    test::ScopedEnv env("FIDGETBOX_ASSETS_DIR", nullptr);
    EXPECT_EQ(Resources::root(), Resources::built_in_root());
  }
  EXPECT_EQ(Resources::built_in_root().filename(), "assets");
  test::ScopedEnv env("FIDGETBOX_ASSETS_DIR", "/from/env");
  EXPECT_EQ(Resources::root(), "/from/env");
  Resources::set_root("/from/setter");
  EXPECT_EQ(Resources::root(), "/from/setter");
  Resources::set_root({});
  EXPECT_EQ(Resources::root(), "/from/env");
}

}  // namespace
}  // namespace engine
