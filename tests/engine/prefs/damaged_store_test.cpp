// A damaged or unreadable store: logged once, kept aside, and the game starts on defaults.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// One way to spoil a store, together with what must be left of it after opening.
struct Damage {
  const char* name;
  std::string contents;  // what is put in place of the store
  PrefMap kept;          // the entries that still read
  bool folder = false;   // a folder instead of a file
};

// A store as the game writes it, one entry a line, with line 3 (key "b") replaced.
std::string written_with_line_b(const std::string& b_line) {
  // The replacement brings its own trailing comma where it needs one; the entries before and after
  // it are intact, so they show whether the damage spreads.
  return "{\n\"a\":{\"t\":\"i\",\"v\":1},\n" + b_line + "\n\"c\":{\"t\":\"s\",\"v\":\"three\"}\n}\n";
}
const PrefMap a_and_c{{"a", 1}, {"c", std::string("three")}};

// Entries are saved one by one, even out of text that no longer parses as a whole: both files cut
// short keep their finished lines. A file can also be valid JSON and still count as damaged, as
// with a bare value or a wrong type. 4294967296 is 2^32, too large for a 32-bit int. In the UTF-8
// case \xc3 opens a two-byte character that \x28 cannot complete. The garbage strings state their
// length because they contain a zero byte, which would otherwise end them early.
const Damage damages[] = {
    {"empty file", "", {}},
    {"truncated", R"({"a": {"t": "i", "v": 1)", {}},
    {"cut short in the last entry", "{\n\"a\":{\"t\":\"i\",\"v\":1},\n\"b\":{\"t\":\"s\",\"v\":\"tw", {{"a", 1}}},
    {"cut short at a line end",
     "{\n\"a\":{\"t\":\"i\",\"v\":1},\n\"b\":{\"t\":\"f\",\"v\":0.5},\n",
     {{"a", 1}, {"b", 0.5f}}},
    {"not an object", "[1, 2, 3]", {}},
    {"bare value entry", R"({"a": 5, "b": {"t": "i", "v": 2}})", {{"b", 2}}},
    {"unknown type tag", written_with_line_b(R"("b":{"t":"b","v":true},)"), a_and_c},
    {"int holding a string", written_with_line_b(R"("b":{"t":"i","v":"7"},)"), a_and_c},
    {"int holding a fraction", written_with_line_b(R"("b":{"t":"i","v":1.5},)"), a_and_c},
    {"int out of range", written_with_line_b(R"("b":{"t":"i","v":4294967296},)"), a_and_c},
    {"float holding a word", written_with_line_b(R"("b":{"t":"f","v":"fast"},)"), a_and_c},
    {"string holding a number", written_with_line_b(R"("b":{"t":"s","v":3},)"), a_and_c},
    {"entry without a value", written_with_line_b(R"("b":{"t":"s"},)"), a_and_c},
    {"invalid UTF-8", written_with_line_b("\"b\":{\"t\":\"s\",\"v\":\"\xc3\x28\"},"), a_and_c},
    {"binary garbage line", written_with_line_b(std::string("\xff\xfe\x00\x01\x80", 5)), a_and_c},
    {"binary garbage", std::string("\xff\xfe\x00\x01\x80", 5), {}},
    {"a folder in its place", "", {}, true},
};

class DamagedStore : public testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, KeepsWhatReadsLogsOnceAndSetsTheFileAside) {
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
    // Lives in its own block, so whatever it logs up to its destruction is counted below.
    PrefStore s;
    EXPECT_EQ(s.open(dir.path()), PrefStore::OpenResult::damaged);
    EXPECT_EQ(s.values(), d.kept);
    // This key is in none of the stores, so the caller's default must still come through after
    // damage.
    EXPECT_EQ(s.get_int("z", 7), 7);
  }
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::warning);
  EXPECT_EQ(log.lines()[0].tag, "prefs");
  EXPECT_TRUE(log.contains("prefs.json.damaged-1"));

  // Set aside whole, with the entries that did read still in it, so nothing is lost by the rescue.
  const fs::path aside = dir / "prefs.json.damaged-1";
  if (d.folder)
    EXPECT_EQ(test::read_file(aside / "inside"), "kept");
  else
    EXPECT_EQ(test::read_file(aside), d.contents);

  // What was kept is on disk again without any change being made, and the next start finds it.
  log.clear();
  PrefStore again;
  // With nothing kept, the second start is like a first one; otherwise it loads the rescued
  // entries, and neither logs anything.
  EXPECT_EQ(again.open(dir.path()), d.kept.empty() ? PrefStore::OpenResult::fresh : PrefStore::OpenResult::loaded);
  EXPECT_EQ(again.values(), d.kept);
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore, testing::ValuesIn(damages),
                         [](const testing::TestParamInfo<Damage>& param_info) {
                           std::string name = param_info.param.name;
                           // Test names may hold only letters, digits and underscores. The cast
                           // matters because isalnum is undefined for negative char values.
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(DamagedStoreLines, OneBadByteAnywhereCostsAtMostTheEntryOnItsLine) {
  // One key is not ASCII and one value holds a line break. JSON writes that break as an escape, so
  // the entry still fills a single line.
  PrefMap values{
      {"Fidgets4", 1}, {"Volume", 0.25f}, {"caf\xc3\xa9", std::string("x\ny")}, {"Spinners2", 1}, {"last", -3}};
  const std::string text = encode_prefs(values);
  for (size_t at = 0; at < text.size(); ++at) {
    std::string damaged = text;
    // The byte 0xff cannot occur in UTF-8, so the damage shows wherever it lands, even inside a
    // string.
    damaged[at] = '\xff';
    // The line holding the byte; a byte in place of a line break joins the next line to it.
    const size_t from = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
    // If the byte is itself a break, the search starts behind it, so the range takes in both
    // joined lines. At the end of the text find gives npos, and substr cuts the length to what is
    // there.
    const size_t to = text.find('\n', text[at] == '\n' ? at + 1 : at);
    const std::string hit = text.substr(from, to - from);
    const DecodedPrefs d = decode_prefs(damaged);
    EXPECT_FALSE(d.whole()) << "byte " << at;
    for (const auto& [key, value] : values) {
      // The key is looked for as JSON writes it, quotes included, and the colon keeps a value with
      // the same text from matching.
      if (hit.find(nlohmann::json(key).dump() + ":") != std::string::npos) continue;  // a damaged entry
      EXPECT_TRUE(d.values.contains(key) && d.values.at(key) == value) << "byte " << at << " lost " << key;
    }
  }
}

TEST(DamagedStoreLines, TheLogNamesWhatWasDroppedAndHowMuchWasKept) {
  TempDir dir;
  test::write_file(dir / "prefs.json", written_with_line_b(R"("b":{"t":"i","v":"7"},)"));
  LogCapture log;
  PrefStore s;
  EXPECT_EQ(s.open(dir.path()), PrefStore::OpenResult::damaged);
  // Only "b", an int entry holding a string, is dropped; "a" and "c" are the two kept.
  EXPECT_TRUE(log.contains("1 entry dropped")) << log.lines()[0].text;
  EXPECT_TRUE(log.contains("key \"b\"")) << log.lines()[0].text;
  EXPECT_TRUE(log.contains("2 kept")) << log.lines()[0].text;
}

TEST(DamagedStoreAside, EarlierDamageIsKeptAndTheNextNumberUsed) {
  TempDir dir;
  test::write_file(dir / "prefs.json.damaged-1", "first");
  test::write_file(dir / "prefs.json", "second");
  PrefStore s;
  // Number 1 is taken, so the new damage goes to number 2 and the older file keeps its text.
  EXPECT_EQ(s.open(dir.path()), PrefStore::OpenResult::damaged);
  EXPECT_EQ(test::read_file(dir / "prefs.json.damaged-1"), "first");
  EXPECT_EQ(test::read_file(dir / "prefs.json.damaged-2"), "second");
}

// A store that cannot be read is no damage: it stays, and nothing in this run writes over it.
TEST(UnreadableStore, IsLeftInPlaceSaidOnceAndNeverOverwritten) {
  const std::string stored = R"({"Fidgets4": {"t": "i", "v": 1}})";
  struct Case {
    const char* name;
    std::function<bool(const fs::path& file)> make;  // false: not possible here
  };
  const Case cases[] = {
      {"no permission to read",
       [&](const fs::path& file) {
         test::write_file(file, stored);
         fs::permissions(file, fs::perms::none);
         return ::geteuid() != 0;  // permissions do not stop root
       }},
      {"a link that loops",
       [](const fs::path& file) {
         // The link's target is its own name in the same folder, so following it never arrives at
         // a file.
         fs::create_symlink(file.filename(), file);
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path file = dir / "prefs.json";
    if (!c.make(file)) continue;
    // Looks at the entry itself without following a link, which is why it works for the loop as
    // well.
    const auto before = fs::symlink_status(file).type();
    LogCapture log;
    {
      PrefStore s;
      EXPECT_EQ(s.open(dir.path()), PrefStore::OpenResult::unreadable);
      EXPECT_TRUE(s.values().empty());
      // Changes the values in memory, so there is something to write; save has to refuse it, and
      // the flush must not write it either.
      s.set_int("Fidgets4", 0);
      EXPECT_FALSE(s.save());
      s.flush_if_dirty();
    }
    // One line for the whole run: opening reports the trouble, and the refused save and the flush
    // add nothing.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::error);
    EXPECT_TRUE(log.contains("saves no preferences"));
    EXPECT_EQ(fs::symlink_status(file).type(), before);
    EXPECT_FALSE(fs::exists(dir / "prefs.json.damaged-1"));
    // The link has no contents to compare. The plain file gets its read permission back first, or
    // the test could not read it either.
    if (before == fs::file_type::regular) {
      fs::permissions(file, fs::perms::owner_read);
      EXPECT_EQ(test::read_file(file), stored);
    }
  }
}

}  // namespace
}  // namespace engine
