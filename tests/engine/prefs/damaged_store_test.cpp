// A damaged or unreadable store: logged once, kept aside, and the game starts on defaults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

struct Damage {
  const char* name;
  std::string contents;  // what is put in place of the store
  bool folder = false;   // a folder instead of a file
};

const Damage damages[] = {
    {"empty file", ""},
    {"truncated", R"({"a": {"t": "i", "v": 1)"},
    {"not an object", "[1, 2, 3]"},
    {"bare value entry", R"({"a": 5})"},
    {"unknown type tag", R"({"a": {"t": "b", "v": true}})"},
    {"int holding a string", R"({"a": {"t": "i", "v": "7"}})"},
    {"int holding a fraction", R"({"a": {"t": "i", "v": 1.5}})"},
    {"int out of range", R"({"a": {"t": "i", "v": 4294967296}})"},
    {"float holding a word", R"({"a": {"t": "f", "v": "fast"}})"},
    {"string holding a number", R"({"a": {"t": "s", "v": 3}})"},
    {"entry without a value", R"({"a": {"t": "s"}})"},
    {"binary garbage", std::string("\xff\xfe\x00\x01\x80", 5)},
    {"invalid UTF-8", "{\"a\": {\"t\": \"s\", \"v\": \"\xc3\x28\"}}"},
    {"a folder in its place", "", true},
};

class DamagedStore : public testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsLoggedOnceKeptAsideAndReplacedByDefaults) {
  const Damage& d = GetParam();
  TempDir dir;
  const fs::path file = dir / "prefs.json";
  if (d.folder) {
    fs::create_directory(file);
    test::write_file(file / "inside", "kept");
  } else {
    test::write_file(file, d.contents);
  }

  LogCapture log;
  {
    PrefStore s;
    EXPECT_EQ(s.open(dir.path()), PrefStore::OpenResult::damaged);
    EXPECT_TRUE(s.values().empty());
    EXPECT_EQ(s.get_int("a", 7), 7);
    s.set_int("b", 2);
    EXPECT_TRUE(s.save());
  }
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::warning);
  EXPECT_EQ(log.lines()[0].tag, "prefs");
  EXPECT_TRUE(log.contains("prefs.json.damaged-1"));

  const fs::path aside = dir / "prefs.json.damaged-1";
  if (d.folder)
    EXPECT_EQ(test::read_file(aside / "inside"), "kept");
  else
    EXPECT_EQ(test::read_file(aside), d.contents);

  // The next start finds the fresh store, not the damage.
  log.clear();
  PrefStore again;
  EXPECT_EQ(again.open(dir.path()), PrefStore::OpenResult::loaded);
  EXPECT_EQ(again.get_int("b"), 2);
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore, testing::ValuesIn(damages),
                         [](const testing::TestParamInfo<Damage>& param_info) {
                           std::string name = param_info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(DamagedStoreAside, EarlierDamageIsKeptAndTheNextNumberUsed) {
  TempDir dir;
  test::write_file(dir / "prefs.json.damaged-1", "first");
  test::write_file(dir / "prefs.json", "second");
  PrefStore s;
  EXPECT_EQ(s.open(dir.path()), PrefStore::OpenResult::damaged);
  EXPECT_EQ(test::read_file(dir / "prefs.json.damaged-1"), "first");
  EXPECT_EQ(test::read_file(dir / "prefs.json.damaged-2"), "second");
}

TEST(DamagedStoreAside, UnreadableFileStartsOnDefaults) {
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from reading";
  TempDir dir;
  test::write_file(dir / "prefs.json", R"({"a": {"t": "i", "v": 1}})");
  fs::permissions(dir / "prefs.json", fs::perms::none);
  LogCapture log;
  PrefStore s;
  EXPECT_EQ(s.open(dir.path()), PrefStore::OpenResult::damaged);
  EXPECT_EQ(s.get_int("a", 7), 7);
  EXPECT_EQ(log.count("prefs"), 1u);
  EXPECT_TRUE(fs::exists(dir / "prefs.json.damaged-1"));
}

}  // namespace
}  // namespace engine
