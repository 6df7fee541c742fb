/*
 * Hands argument lists straight to parse_options, without starting the program, and checks the
 * ParsedOptions that comes back. A refused command line shows as a message in error, an accepted
 * one as fields in options, so the tests look at error before they trust a field. The last test
 * passes the parsed options on to names_what_to_play, which tells runs that say what to play from
 * those that only set up the device.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// The views point at string literals, which outlive the vector that is gone when this returns.
ParsedOptions parse(std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> v(args);
  return parse_options(v);
}

// Some values sit at an edge: 18446744073709551615 is 2^64 - 1, which a signed or floating-point
// parse would refuse or round, and the .PNG ending shows that upper case is accepted.
TEST(Options, EveryOptionLandsInItsField) {
  const ParsedOptions p = parse({"--headless",
                                 "--data-dir",
                                 "/tmp/d",
                                 "--assets-dir",
                                 "/tmp/a",
                                 "--scene",
                                 "Menu",
                                 "--seconds",
                                 "2.5",
                                 "--frames",
                                 "90",
                                 "--fps",
                                 "30",
                                 "--screenshot",
                                 "out/a.PNG",
                                 "--script",
                                 "s.txt",
                                 "--monkey",
                                 "18446744073709551615",
                                 "--memory-mb",
                                 "512",
                                 "--cache-dir",
                                 "/tmp/c",
                                 "--offline",
                                 "--remote-config",
                                 "http://127.0.0.1:8080/rc.json",
                                 "--ads",
                                 "nofill",
                                 "--seed",
                                 "42",
                                 "--trace",
                                 "t.jsonl",
                                 "--dump-prefs",
                                 "--list-scenes"});
  // The message after << is evaluated only when the assertion fails, so error is dereferenced only
  // when it holds something.
  ASSERT_FALSE(p.error) << *p.error;
  const Options& o = p.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.data_dir, std::filesystem::path("/tmp/d"));
  EXPECT_EQ(o.assets_dir, std::filesystem::path("/tmp/a"));
  EXPECT_EQ(o.scene, "Menu");
  // 2.5 has an exact binary form, so plain equality is enough here.
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.frames, 90);
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.screenshot, "out/a.PNG");
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.monkey_seed, 18446744073709551615ull);
  EXPECT_EQ(o.memory_mb, 512);
  EXPECT_EQ(o.cache_dir, std::filesystem::path("/tmp/c"));
  EXPECT_TRUE(o.offline);
  EXPECT_EQ(o.remote_config, "http://127.0.0.1:8080/rc.json");
  EXPECT_EQ(o.ads, "nofill");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.trace, "t.jsonl");
  EXPECT_TRUE(o.dump_prefs);
  EXPECT_TRUE(o.list_scenes);
}

TEST(Options, DefaultsLeaveTheRunOpen) {
  const ParsedOptions p = parse({});
  ASSERT_FALSE(p.error);
  EXPECT_FALSE(p.options.headless);
  EXPECT_EQ(p.options.fps, 60);
  EXPECT_EQ(p.options.ads, "test");
  EXPECT_FALSE(p.options.frames);
  EXPECT_FALSE(p.options.seconds);
  EXPECT_FALSE(p.options.seed);
  EXPECT_FALSE(p.options.data_dir);
  EXPECT_FALSE(p.options.cache_dir);
}

TEST(Options, AnAdModeOutsideTheThreeIsAUsageError) {
  // "Test" differs from the accepted "test" only in its capital, so this also pins matching as
  // case-sensitive.
  for (std::string_view mode : {"Test", "fill", "none"}) {
    const ParsedOptions p = parse({"--headless", "--ads", mode});
    ASSERT_TRUE(p.error) << mode;
    EXPECT_NE(p.error->find("--ads"), std::string::npos) << *p.error;
  }
  EXPECT_FALSE(parse({"--ads", "off"}).error);
}

// An argument after --tour is taken as its file unless it is another option: "--tour --headless"
// leaves tour_file empty, while "--tour sheet.jpg" takes the name and refuses its ending. The
// order of options does not matter, since --frames ahead of --tour clashes too.
TEST(Options, TheTourTakesAFileWhenOneFollowsAndGoesWithNothingThatSaysWhatToPlay) {
  struct Case {
    std::vector<std::string_view> args;
    bool tour;
    std::string_view file;
    std::string_view error;  // a fragment; empty: none
  };
  const Case cases[] = {
      {{"--tour"}, true, "", ""},
      {{"--tour", "out/sheet.png", "--offline"}, true, "out/sheet.png", ""},
      {{"--tour", "--headless"}, true, "", ""},
      {{"--tour", "sheet.jpg"}, true, "", ".png"},
      {{"--tour", "--scene", "PopIt"}, true, "", "--scene"},
      {{"--frames", "3", "--tour", "a.png"}, true, "", "--frames"},
      {{"--seconds", "1"}, false, "", ""},
  };
  for (const Case& c : cases) {
    const ParsedOptions p = parse_options(c.args);
    std::string joined;
    for (std::string_view a : c.args) joined.append(a).append(" ");
    // For a row that expects an error only the message is checked; its tour and file columns are
    // not compared.
    if (!c.error.empty()) {
      ASSERT_TRUE(p.error) << joined;
      EXPECT_NE(p.error->find(c.error), std::string::npos) << joined << ": " << *p.error;
      continue;
    }
    ASSERT_FALSE(p.error) << joined << ": " << *p.error;
    EXPECT_EQ(p.options.tour, c.tour) << joined;
    EXPECT_EQ(p.options.tour_file, c.file) << joined;
  }
}

TEST(Options, AnyOptionThatSaysWhatToPlayKeepsTheTourAway) {
  using Args = std::vector<std::string_view>;
  // The zeros matter: "--seconds 0" and "--frames 0" still count, so being given decides, not the
  // value.
  for (const Args& args : {Args{"--scene", "Boot"}, Args{"--seconds", "0"}, Args{"--frames", "0"},
                           Args{"--script", "s.txt"}, Args{"--monkey", "3"}, Args{"--screenshot", "a.png"}})
    EXPECT_TRUE(names_what_to_play(parse_options(args).options)) << args[0];
  // These options shape the device or the recording of a run, and even all together they must not
  // count as a choice of what to play.
  const Args device = {"--headless", "--data-dir", "d", "--fps", "30",  "--offline",   "--seed",
                       "2",          "--trace",    "t", "--ads", "off", "--memory-mb", "2048"};
  EXPECT_FALSE(names_what_to_play(parse_options(device).options));
}

}  // namespace
}  // namespace app
