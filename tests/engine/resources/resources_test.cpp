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
  // A folder with the same stem as Sub.md, to show that looking up "Texts/Sub" passes over it and
  // finds the file.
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
    // A wrong result is already reported above; this guard keeps the comparison from reading an
    // empty optional or a null name.
    if (found && c.file) {
      EXPECT_EQ(*found, root_ / c.file);
    }
  }
  EXPECT_TRUE(log.lines().empty()) << "a missing asset is not worth a line until it is loaded";
}

TEST_F(Assets, RefusesPathsThatLeaveTheRoot) {
  add("Texts/hello.txt", "hello");
  // Names an asset that exists inside the root, so it can only be refused for being absolute.
  const std::string absolute_inside = (root_ / "Texts/hello.txt").string();
  // The fixture does write outside.txt next to the root, so these are not refused merely because
  // nothing is there. "Texts/../../outside.txt" goes one folder down and two up, ending beside the
  // root.
  const std::string paths[] = {"../outside.txt", "../outside",   "Texts/../../outside.txt", "..",
                               "/etc/hostname",  absolute_inside};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    LogCapture log;
    EXPECT_FALSE(Resources::exists(path));
    EXPECT_FALSE(Resources::load_text(path));
    EXPECT_FALSE(Resources::load_bytes(path));
    // One line from each of the three calls. Even exists speaks up here, while for an asset that
    // is merely missing it stays silent.
    EXPECT_EQ(log.count("outside the assets folder"), 3u);
    EXPECT_EQ(log.lines().size(), 3u);
  }
}

TEST_F(Assets, LoadsTextAndBytesWhole) {
  // The length is given because the bytes contain zeros: built from the literal alone, the string
  // would end before its first byte.
  const std::string binary("\x00\xff\x10\x00zz", 6);
  add("Bin/blob.bin", binary);
  add("Texts/empty.txt", "");
  add("Texts/hello.txt", "line one\nline two\n");
  EXPECT_EQ(Resources::load_text("Texts/hello"), "line one\nline two\n");
  // An empty file loads as an empty text, which differs from the empty optional a missing file
  // gives.
  EXPECT_EQ(Resources::load_text("Texts/empty"), "");
  auto bytes = Resources::load_bytes("Bin/blob");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), binary);
}

TEST_F(Assets, LoadingAMissingAssetLogsIt) {
  LogCapture log;
  EXPECT_FALSE(Resources::load_text("Texts/none"));
  EXPECT_FALSE(Resources::load_bytes("Texts/none"));
  // One line for the text and one for the bytes. The size is asserted first because the next check
  // indexes the lines.
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].tag, "resources");
  EXPECT_TRUE(log.contains("Texts/none"));
}

TEST(ResourcesRoot, SetterBeatsEnvironmentBeatsTheInstalledFolder) {
  // The root is shared by the whole program, so whatever was set before is cleared first.
  Resources::set_root({});
  {
    // Lives only in this block, so it is gone before the second ScopedEnv on the same variable is
    // made.
    test::ScopedEnv env("FIDGETBOX_ASSETS_DIR", nullptr);
    // A test program has no assets installed beside it: the source tree's serve.
    ASSERT_FALSE(std::filesystem::exists(Resources::beside_program()));
    EXPECT_EQ(Resources::root(), Resources::built_in_root());
  }
  EXPECT_EQ(Resources::built_in_root().filename(), "assets");
  EXPECT_EQ(Resources::beside_program().filename(), "assets");
  test::ScopedEnv env("FIDGETBOX_ASSETS_DIR", "/from/env");
  // The root was already asked for once without the variable, so this shows the environment is
  // looked at again and not remembered from the first call.
  EXPECT_EQ(Resources::root(), "/from/env");
  Resources::set_root("/from/setter");
  EXPECT_EQ(Resources::root(), "/from/setter");
  // An empty path takes the setter's choice back, and the variable, still set, counts again. The
  // root is also left cleared for later tests.
  Resources::set_root({});
  EXPECT_EQ(Resources::root(), "/from/env");
}

// --- Assets made in code ---

struct Swatch {
  // Tells the tests which maker, or which run of it, produced the object.
  int shade = 0;
};
// A second asset type, needed to show that names are kept apart by type.
struct Tune {
  int notes = 0;
};

class Provided : public testing::Test {
 protected:
  // What is provided is static and would outlast the test. Some makers hold references to a test's
  // local counters, so they must be gone before another test can load them.
  ~Provided() override { Resources::forget_provided(); }
};

TEST_F(Provided, AMakerRunsOnTheFirstLoadOnlyAndEachTypeHasItsOwnNames) {
  int made = 0;
  Resources::provide<Swatch>("Textures/sky", [&] {
    ++made;
    return std::make_shared<Swatch>(Swatch{7});
  });
  // The same path as the Swatch, under another type: neither replaces the other, as the loads
  // below show.
  Resources::provide<const Tune>("Textures/sky", [] { return std::make_shared<const Tune>(Tune{3}); });
  EXPECT_EQ(made, 0) << "providing costs nothing";
  // Names are tidied before they are compared, so "./" and "Textures/../Textures" lead to the same
  // entry.
  EXPECT_TRUE(Resources::provides<Swatch>("Textures/./sky"));
  auto first = Resources::load<Swatch>("Textures/sky");
  auto again = Resources::load<Swatch>("Textures/../Textures/sky");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->shade, 7);
  // Compares the pointers: the second load hands back the same object, not an equal one.
  EXPECT_EQ(first, again);
  EXPECT_EQ(made, 1);
  auto tune = Resources::load<const Tune>("Textures/sky");
  ASSERT_TRUE(tune);
  EXPECT_EQ(tune->notes, 3);

  // A maker may load the assets it is made of.
  Resources::provide<Tune>("Sounds/pair", [] {
    // This load runs while the load of Sounds/pair is still under way, so loading has to allow
    // being entered again from a maker. With 3 notes in the inner asset the result is 6.
    return std::make_shared<Tune>(Tune{2 * Resources::load<const Tune>("Textures/sky")->notes});
  });
  EXPECT_EQ(Resources::load<Tune>("Sounds/pair")->notes, 6);

  // A new maker replaces the old one and what it made.
  Resources::provide<Swatch>("Textures/sky", [] { return std::make_shared<Swatch>(Swatch{9}); });
  // A Swatch with shade 7 was already made under this name; getting 9 shows that it was dropped
  // along with its maker.
  EXPECT_EQ(Resources::load<Swatch>("Textures/sky")->shade, 9);
  EXPECT_EQ(first->shade, 7) << "a holder keeps what it had";
}

TEST_F(Provided, WhatCannotBeServedIsOneLineAndNull) {
  // A maker that works, so the refusals of this name below come from the path or the type asked
  // for.
  Resources::provide<Swatch>("Sprites/dot", [] { return std::make_shared<Swatch>(); });
  Resources::provide<Swatch>("Sprites/none", [] { return std::shared_ptr<Swatch>(); });
  struct Case {
    const char* path;
    // A part of the single log line expected for the path.
    const char* line;
  } cases[] = {
      {"Sprites/missing", "nothing provided as Sprites/missing"},
      {"Sprites/none", "the maker of Sprites/none made nothing"},
      {"../Sprites/dot", "outside the assets folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    EXPECT_FALSE(Resources::load<Swatch>(c.path));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(c.line)) << log.lines()[0].text;
  }
  LogCapture log;
  // The name exists, but for Swatch. The message says so, where an unknown name gets "nothing
  // provided".
  EXPECT_FALSE(Resources::load<Tune>("Sprites/dot"));
  EXPECT_TRUE(log.contains("another kind of asset"));
  EXPECT_FALSE(Resources::provides<Tune>("Sprites/dot"));
}

TEST_F(Provided, UnusedAssetsUnloadAndAreMadeAgainOnTheNextLoad) {
  int made = 0;
  // Both makers raise the same counter and store it, so the shade tells which run made an object:
  // a gets 1 and b gets 2 from the loads below.
  Resources::provide<Swatch>("Textures/a", [&] { return std::make_shared<Swatch>(Swatch{++made}); });
  Resources::provide<Swatch>("Textures/b", [&] { return std::make_shared<Swatch>(Swatch{++made}); });
  auto held = Resources::load<Swatch>("Textures/a");
  (void)Resources::load<Swatch>("Textures/b");
  // The result of loading b was thrown away, so nothing outside keeps it, while held keeps a.
  EXPECT_EQ(Resources::unload_unused(), 1u) << "only the one nobody holds";
  EXPECT_EQ(Resources::load<Swatch>("Textures/a"), held);
  // The counter stood at 2, so 3 proves the maker ran again. Unloading drops the object but keeps
  // its maker.
  EXPECT_EQ(Resources::load<Swatch>("Textures/b")->shade, 3);
  // Unlike unloading, this removes the makers too, so the next load fails. The object in held
  // lives on through its own pointer.
  Resources::forget_provided();
  LogCapture log;
  EXPECT_FALSE(Resources::load<Swatch>("Textures/a"));
  EXPECT_EQ(held->shade, 1);
}

}  // namespace
}  // namespace engine
