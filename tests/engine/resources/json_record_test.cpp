// Plain records to JSON text and back; malformed text fails softly.
#include "engine/resources/json_record.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/resources/assets_fixture.h"

namespace engine {
namespace {

// The defaulted comparison is what lets Level, which holds a vector of these, compare itself field
// by field.
struct Star {
  int x = 0;
  int y = 0;
  bool operator==(const Star&) const = default;
};
// The generated reader demands every listed field and throws if one is absent. It must stay in
// Star's namespace, where the library finds it by argument lookup.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Star, x, y)

struct Level {
  int id = 0;
  float speed = 1.f;
  std::string name;
  std::vector<Star> stars;
  bool operator==(const Level&) const = default;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Level, id, speed, name, stars)

// A record whose missing fields keep their defaults.
struct Options {
  int volume = 5;
  std::string colour = "red";
};
// A field absent from the text takes its value from a default built Options, so volume becomes 5
// and colour "red". A field that is present must still have the right type.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Options, volume, colour)

const Level sample{3, 0.1f, "caf\xc3\xa9 \"one\"", {{1, 2}, {-3, 4}}};

TEST(JsonRecord, RoundTripsExactly) {
  // -1 writes everything on one line, 2 writes indented lines; both must read back the same.
  for (int indent : {-1, 2}) {
    Level back;
    ASSERT_TRUE(from_json_string(to_json_string(sample, indent), back));
    EXPECT_EQ(back, sample);
    // 0.1f has no exact decimal or binary form in common, so the text must carry enough digits to
    // land on the same float, bit for bit.
    EXPECT_EQ(std::bit_cast<uint32_t>(back.speed), std::bit_cast<uint32_t>(sample.speed));
  }
}

TEST(JsonRecord, MalformedTextReturnsFalseLogsAndLeavesTheRecordAlone) {
  // An int here ends at 2147483647 and -2147483648, so 1e10 and -3e9 do not fit. The twenty digit
  // number is too big even for 64 bits. One bad star fails the whole Level.
  const std::string inputs[] = {
      "",
      "{",
      "[1, 2]",
      R"({"id": "three", "speed": 1, "name": "", "stars": []})",
      R"({"id": 3, "speed": 1, "name": ""})",  // a required field is missing
      R"({"id": 3, "speed": 1, "name": "", "stars": [{"x": 1}]})",
      R"({"id": 3, "speed": 1, "name": "", "stars": 7})",
      // Numbers no int field can take: converting them would be undefined.
      R"({"id": 1e10, "speed": 1, "name": "", "stars": []})",
      R"({"id": 3, "speed": 1, "name": "", "stars": [{"x": -3e9, "y": 0}]})",
      R"({"id": 99999999999999999999, "speed": 1, "name": "", "stars": []})",
      // Short, but deep enough to overflow a stack when walked.
      R"({"id": 3, "speed": 1, "name": "", "stars": [], "x": )" + std::string(50000, '[') + std::string(50000, ']') +
          "}",
  };
  for (const std::string& text : inputs) {
    SCOPED_TRACE(text.substr(0, 80));
    LogCapture log;
    // Starts as sample, whose speed and name differ from those in the inputs, so a record filled
    // halfway before the failure would be noticed.
    Level out = sample;
    bool ok = true;
    EXPECT_NO_THROW(ok = from_json_string(text, out));
    EXPECT_FALSE(ok);
    EXPECT_EQ(out, sample);
    // Exactly one line per failure; the capture is new for each input.
    EXPECT_EQ(log.count("json"), 1u);
  }
}

TEST(JsonRecord, RecordsWithDefaultsKeepThemForMissingFields) {
  Options o;
  // The library's objects keep their keys sorted, so colour comes before volume despite the order
  // of declaration.
  EXPECT_EQ(to_json_string(o), R"({"colour":"red","volume":5})");
  ASSERT_TRUE(from_json_string(R"({"volume": 9})", o));
  EXPECT_EQ(o.volume, 9);
  EXPECT_EQ(o.colour, "red");
  LogCapture log;
  EXPECT_FALSE(from_json_string(R"({"volume": "loud"})", o));  // a wrong type still fails
  // Still 9 from the read before, neither 5 nor anything from the failed text.
  EXPECT_EQ(o.volume, 9);
}

using JsonAssets = test::AssetsFolder;

TEST_F(JsonAssets, LoadsARecordByResourcePath) {
  add("LevelDatas/Level1.json", to_json_string(sample));
  add("LevelDatas/Broken.json", "{\"id\":");
  Level level;
  EXPECT_TRUE(load_json_record("LevelDatas/Level1", level));
  EXPECT_EQ(level, sample);
  // Both failures below, a file cut off after its key and a file that does not exist, must leave
  // the level loaded above as it was.
  LogCapture log;
  EXPECT_FALSE(load_json_record("LevelDatas/Broken", level));
  EXPECT_FALSE(load_json_record("LevelDatas/Missing", level));
  EXPECT_EQ(level, sample);
}

}  // namespace
}  // namespace engine
