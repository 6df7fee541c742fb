// Files and JSON text from outside the program: what is read, what is refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/json_depth.h"
#include "engine/resources/small_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Status = SmallFileRead::Status;

// A folder named after the process id, so test programs running at the same time do not write into
// each other's files. It is removed after each test and made again for the next.
class SmallFile : public ::testing::Test {
 protected:
  SmallFile() : dir_(fs::temp_directory_path() / ("fidgetbox-small-" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~SmallFile() override {
    // The error code overload reports failure without throwing; an exception leaving a destructor
    // would end the program.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // The temporary stream is closed at the end of its statement, so the text is on disk before the
  // path is returned.
  fs::path file(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  fs::path dir_;
};

TEST_F(SmallFile, OnlyARegularFileWithinTheCapIsRead) {
  fs::create_directories(dir_ / "folder");
  ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);  // no writer: opening it must not wait
  struct Case {
    fs::path path;
    Status status;
    // The whole text when the status is ok, otherwise a part of the error message.
    std::string text_or_reason;
  };
  // The cap is 16 bytes and inclusive: 16 pass, 17 are refused. The empty file is ok, not missing.
  const Case cases[] = {
      {file("small", "{}"), Status::ok, "{}"},
      {file("empty", ""), Status::ok, ""},
      {file("at_cap", std::string(16, 'x')), Status::ok, std::string(16, 'x')},
      {file("over_cap", std::string(17, 'x')), Status::refused, "over the size cap of 16 bytes"},
      {dir_ / "missing", Status::missing, "no such file"},
      {dir_ / "missing" / "below", Status::missing, "no such file"},
      {dir_ / "folder", Status::refused, "a folder"},
      {dir_ / "pipe", Status::refused, "not a regular file"},
      {"/dev/zero", Status::refused, "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    const SmallFileRead r = read_small_regular_file(c.path, 16);
    EXPECT_EQ(r.status, c.status);
    if (c.status == Status::ok)
      EXPECT_EQ(r.text, c.text_or_reason);
    else
      EXPECT_NE(r.error.find(c.text_or_reason), std::string::npos) << r.error;
  }
}

TEST_F(SmallFile, AStreamTheCommandLineNamesIsReadUpToTheCap) {
  EXPECT_EQ(read_small_file_or_stream(file("script", "at 0 tap 1 1\n"), 64).text, "at 0 tap 1 1\n");
  // The strict reader above refuses this device for its kind. Here it is opened as a stream, and
  // since it never ends, only the cap can stop the read.
  const SmallFileRead endless = read_small_file_or_stream("/dev/zero", 64);
  EXPECT_EQ(endless.status, Status::refused);
  EXPECT_NE(endless.error.find("over the size cap of 64 bytes"), std::string::npos) << endless.error;
  EXPECT_EQ(read_small_file_or_stream(dir_, 64).status, Status::refused);
}

TEST(JsonDepth, NestingIsCountedOutsideStringsAndBoundedAtParse) {
  struct Case {
    std::string text;
    int depth;
  };
  // The second case opens an object, an array, an object and an array before anything closes,
  // hence 4. In the last, four closers leave the count at 0 and the one opener makes it 1; a count
  // allowed to go negative would miss it.
  const Case cases[] = {
      {"1", 0},
      {R"({"a": [1, {"b": []}]})", 4},
      {R"(["[[[[", "{{{{"])", 1},
      {R"(["\"[[[[\\", [2]])", 2},  // escaped quotes and backslashes do not end the string early
      {"]]]][", 1},                 // stray closers do not go below zero
  };
  for (const Case& c : cases) EXPECT_EQ(json_nesting_depth(c.text), c.depth) << c.text;

  auto nested = [](int levels) { return std::string(size_t(levels), '[') + std::string(size_t(levels), ']'); };
  // A value no parse here produces, so a refused text that touched the output would show.
  nlohmann::json out = 7;
  std::string why;
  EXPECT_TRUE(parse_json_bounded(nested(json_max_depth), out, why)) << why;
  // One level past the limit is enough to be refused. The last text is never closed, yet the
  // reason given is its depth, so depth is judged before syntax.
  for (const std::string& refused : {nested(json_max_depth + 1), nested(100000), std::string(100000, '{')}) {
    out = 7;
    EXPECT_FALSE(parse_json_bounded(refused, out, why));
    EXPECT_NE(why.find("nested deeper than 64 levels"), std::string::npos) << why;
    EXPECT_EQ(out, 7) << "left untouched";
  }
  // Shallow enough to pass the depth limit, so this one fails in the parser and gets the other
  // message.
  EXPECT_FALSE(parse_json_bounded(R"({"a": )", out, why));
  EXPECT_EQ(why, "not valid JSON");
}

}  // namespace
}  // namespace engine
