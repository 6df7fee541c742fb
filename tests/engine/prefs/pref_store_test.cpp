// Values, types, keys, the file format and when the store writes.
#include "engine/prefs/pref_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/log.h"
#include "engine/prefs/durable_file.h"
#include "tests/engine/prefs/temp_dir.h"

namespace engine {
namespace {

using test::TempDir;

TEST(PrefStore, MissingKeysReadTheirDefaults) {
  PrefStore s;
  EXPECT_EQ(s.get_int("none"), 0);
  EXPECT_EQ(s.get_float("none"), 0.f);
  EXPECT_EQ(s.get_string("none"), "");
  EXPECT_EQ(s.get_int("none", 7), 7);
  EXPECT_EQ(s.get_float("none", 2.5f), 2.5f);
  EXPECT_EQ(s.get_string("none", "fallback"), "fallback");
  EXPECT_FALSE(s.has_key("none"));
}

// Getters never convert between types: with the int 5 stored, the float getter answers the
// caller's 1.5 and not 5.
TEST(PrefStore, AKeyHoldsOneTypeAndOtherTypesReadTheDefault) {
  PrefStore s;
  s.set_int("k", 5);
  EXPECT_EQ(s.get_int("k", 1), 5);
  EXPECT_EQ(s.get_float("k", 1.5f), 1.5f);
  EXPECT_EQ(s.get_string("k", "d"), "d");

  s.set_string("k", "text");  // replaces value and type
  EXPECT_EQ(s.get_int("k", 9), 9);
  EXPECT_EQ(s.get_string("k"), "text");

  s.set_float("k", 0.25f);
  EXPECT_EQ(s.get_float("k"), 0.25f);
  EXPECT_EQ(s.get_string("k", "d"), "d");
  EXPECT_TRUE(s.has_key("k"));
}

TEST(PrefStore, DeleteKeyAndDeleteAll) {
  PrefStore s;
  s.set_int("a", 1);
  s.set_float("b", 2.f);
  s.set_string("c", "3");
  s.delete_key("b");
  // Deleting a key that does not exist must be harmless and leave the other keys alone.
  s.delete_key("never there");
  EXPECT_TRUE(s.has_key("a"));
  EXPECT_FALSE(s.has_key("b"));
  EXPECT_EQ(s.get_float("b", -1.f), -1.f);
  s.delete_all();
  EXPECT_FALSE(s.has_key("a"));
  EXPECT_FALSE(s.has_key("c"));
  EXPECT_TRUE(s.values().empty());
}

// One store writes and a second one reads, so the values checked can only have come from the file.
TEST(PrefStore, EveryValueRoundTripsThroughTheFileExactly) {
  // Mostly edge cases of the float format. 16777217 is 2^24 + 1, which a float rounds to 16777216,
  // and 1e-45f rounds to the smallest denormal. JSON has no number for infinity or NaN, so these
  // check that the store carries them some other way.
  const float floats[] = {0.1f,
                          -0.f,
                          1.f / 3.f,
                          std::numeric_limits<float>::denorm_min(),
                          FLT_MIN,
                          FLT_MAX,
                          -FLT_MAX,
                          16777217.f,
                          1e-45f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          123456.789f};
  const int ints[] = {0, -1, 1, INT_MIN, INT_MAX};
  // The explicit length 10 keeps the text behind the NUL, which a plain C string would cut to
  // "nul". The last string looks like an entry of the file format itself and must still come back
  // as text.
  const std::string strings[] = {"",
                                 "plain",
                                 "\"quote\" and \\",
                                 "line\nbreak\ttab",
                                 "caf\xc3\xa9 \xf0\x9f\x8e\x88",
                                 std::string("nul\0inside", 10),
                                 "{\"t\":\"i\",\"v\":1}"};
  TempDir dir;
  {
    PrefStore s;
    ASSERT_EQ(s.open(dir.path()), PrefStore::OpenResult::fresh);
    for (size_t i = 0; i < std::size(floats); ++i) s.set_float("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(ints); ++i) s.set_int("i" + std::to_string(i), ints[i]);
    // Using each string as its own key puts the key through the same escaping as the value, the
    // empty key included. None of them may equal a name such as "f0" or "nan", or it would replace
    // that entry.
    for (size_t i = 0; i < std::size(strings); ++i) s.set_string(strings[i], strings[i]);  // as keys too
    s.set_float("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(s.save());
  }
  PrefStore s;
  ASSERT_EQ(s.open(dir.path()), PrefStore::OpenResult::loaded);
  // Comparing bits tells -0 from 0, which == would treat as equal. The default 99 is not among the
  // stored values, so a lost key shows up as a mismatch.
  for (size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(std::bit_cast<uint32_t>(s.get_float("f" + std::to_string(i), 99.f)), std::bit_cast<uint32_t>(floats[i]))
        << floats[i];
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(s.get_int("i" + std::to_string(i), 99), ints[i]);
  for (const auto& str : strings) EXPECT_EQ(s.get_string(str, "missing"), str);
  EXPECT_TRUE(std::isnan(s.get_float("nan")));
}

TEST(PrefStore, ReadsTheDocumentedFileFormat) {
  TempDir dir;
  test::write_file(dir / "prefs.json", R"({"Music": {"t": "i", "v": 1}, "Volume0": {"t": "f", "v": 0.5},
      "Whole": {"t": "f", "v": 2}, "slime_list": {"t": "s", "v": "[]"}})");
  PrefStore s;
  ASSERT_EQ(s.open(dir.path()), PrefStore::OpenResult::loaded);
  EXPECT_EQ(s.get_int("Music"), 1);
  EXPECT_EQ(s.get_float("Volume0"), 0.5f);
  // The file holds a JSON integer here, but the tag "f" decides the type, so 2 must load as the
  // float 2.0.
  EXPECT_EQ(s.get_float("Whole"), 2.f);
  EXPECT_EQ(s.get_string("slime_list"), "[]");
  // The exported object is flat: each key maps straight to its value, without the type tags of the
  // file.
  EXPECT_EQ(s.to_json_object(), nlohmann::json::parse(R"({"Music":1,"Volume0":0.5,"Whole":2.0,"slime_list":"[]"})"));
}

TEST(PrefStore, WritesOnlyWhenSavedFlushedOrDestroyed) {
  TempDir dir;
  const auto file = dir / "prefs.json";
  // Each call opens a new store, so it sees the file and not the memory of `s`. It gives -1 while
  // the file or the key is missing.
  auto on_disk = [&] {
    PrefStore reader;
    reader.open(dir.path());
    return reader.get_int("k", -1);
  };
  {
    PrefStore s;
    s.open(dir.path());
    s.set_int("k", 1);
    EXPECT_TRUE(s.dirty());
    EXPECT_FALSE(std::filesystem::exists(file));
    // The flush hands the change over and the store counts as clean from then on, but the file is
    // only certain to be there after wait_for_writes().
    s.flush_if_dirty();
    EXPECT_FALSE(s.dirty());
    s.wait_for_writes();
    EXPECT_EQ(on_disk(), 1);

    s.set_int("k", 1);  // the same value again changes nothing
    EXPECT_FALSE(s.dirty());
    s.set_int("k", 2);
    EXPECT_EQ(on_disk(), 1);
    // Unlike a flush, save() has finished the write when it returns, so the file can be read
    // without waiting.
    EXPECT_TRUE(s.save());
    EXPECT_EQ(on_disk(), 2);
    s.set_int("k", 3);
  }
  EXPECT_EQ(on_disk(), 3);  // the destructor saved the pending change
}

TEST(PrefStore, StoresOnOtherFileNamesAreSeparate) {
  TempDir dir;
  {
    PrefStore game, platform;
    game.open(dir.path(), PrefStore::game_file);
    platform.open(dir.path(), PrefStore::platform_file);
    game.set_int("shared", 1);
    platform.set_string("IABTCF_PurposeConsents", "1011");
  }
  PrefStore game, platform;
  // Opening without a file name must find what was written under game_file, which makes that the
  // default.
  game.open(dir.path());
  platform.open(dir.path(), PrefStore::platform_file);
  EXPECT_EQ(game.get_int("shared"), 1);
  EXPECT_FALSE(game.has_key("IABTCF_PurposeConsents"));
  EXPECT_FALSE(platform.has_key("shared"));
  EXPECT_EQ(platform.get_string("IABTCF_PurposeConsents"), "1011");
}

TEST(PrefStore, AnUnusableFolderLeavesAWorkingInMemoryStoreAndLogsOnce) {
  TempDir dir;
  test::write_file(dir / "file", "x");
  LogCapture log;
  PrefStore s;
  // The path names a regular file, so no folder can be opened there. The store reports `damaged`
  // but keeps working in memory.
  EXPECT_EQ(s.open(dir / "file"), PrefStore::OpenResult::damaged);
  s.set_int("k", 4);
  EXPECT_EQ(s.get_int("k"), 4);
  EXPECT_FALSE(s.save());
  // Repeats what a running game does each frame. The failed open, the failed save and these
  // flushes together may log only one line.
  for (int frame = 0; frame < 3; ++frame) {
    s.set_int("k", 5 + frame);
    s.flush_if_dirty();
  }
  s.wait_for_writes();
  // The changes never reached the disk, so the store must not claim to be clean.
  EXPECT_TRUE(s.dirty());
  EXPECT_EQ(log.count("prefs"), 1u);
}

TEST(PrefStore, AFailedSaveIsLoggedOnceAndRetriedAfterTheNextChange) {
  TempDir dir;
  const auto folder = dir / "data";
  LogCapture log;
  PrefStore s;
  s.open(folder);
  std::filesystem::remove_all(folder);  // the folder vanishes under the running game
  s.set_int("k", 1);
  s.flush_if_dirty();
  s.wait_for_writes();
  EXPECT_EQ(log.count("cannot save"), 1u);

  std::filesystem::create_directories(folder);
  s.flush_if_dirty();  // nothing changed since the failure: no new attempt
  s.wait_for_writes();
  EXPECT_FALSE(std::filesystem::exists(folder / "prefs.json"));
  // A new change is what allows another attempt. With the folder back, this write succeeds and
  // adds no second log line.
  s.set_int("k", 2);
  s.flush_if_dirty();
  s.wait_for_writes();
  EXPECT_TRUE(std::filesystem::exists(folder / "prefs.json"));
  EXPECT_FALSE(s.dirty());
  EXPECT_EQ(log.count("cannot save"), 1u);
}

// A file writer the test holds up: each write waits on the writer thread until released, then
// records the value of "k" it carried and writes for real. A write on the test's own thread is
// never held (the test would wait for itself) but counted, and fails the test.
class HeldWrites {
 public:
  // The returned function keeps a pointer to this object, so HeldWrites must outlive the store
  // that was given it.
  StoreWriter::WriteFile writer() {
    return [this](const std::filesystem::path& file, std::string_view text, std::string& error) {
      std::unique_lock lock(mutex_);
      if (std::this_thread::get_id() == test_thread_) {
        ADD_FAILURE() << "a write ran on the frame's thread";
        return write_file_atomically(file, text, error);
      }
      ++started_;
      // One condition variable serves both directions: the writer announces a start and the test
      // grants a release. Since the waiters look for different things, all of them are woken.
      changed_.notify_all();
      // Waiting gives up the mutex, so the test can still call the other methods while a write is
      // held.
      changed_.wait(lock, [&] { return released_ > 0; });
      // Releases are counted and each write uses up one, so a release given before its write
      // starts is not lost.
      --released_;
      // at() throws when "k" is absent, so a test using this class must set "k" before its first
      // write.
      written_.push_back(decode_prefs(text).values.at("k"));
      return write_file_atomically(file, text, error);
    };
  }
  void release() {
    std::lock_guard lock(mutex_);
    ++released_;
    changed_.notify_all();
  }
  // Waits until the writer thread holds a write (it never runs one on its own).
  int started_writes(int at_least) {
    // Returns the real count, which may be above `at_least`, so comparing it exactly also catches
    // writes that should not have started. There is no timeout: the call blocks until enough
    // writes have begun.
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return started_ >= at_least; });
    return started_;
  }
  [[nodiscard]] std::vector<PrefValue> written() {
    std::lock_guard lock(mutex_);
    return written_;
  }

 private:
  // Taken at construction, so the object must be created on the thread that runs the test.
  const std::thread::id test_thread_ = std::this_thread::get_id();
  std::mutex mutex_;
  std::condition_variable changed_;
  int started_ = 0, released_ = 0;
  std::vector<PrefValue> written_;
};

// Write 1 is held while 2, 3 and 4 are set. Their flushes start nothing, so once write 1 is done a
// single write carries 4, and the destructor then writes 5. The values 2 and 3 never reach the
// disk, which gives 1, 4, 5.
TEST(PrefStoreWrites, FlushesLeaveTheDiskToTheWriterAndCoalesceWhileAWriteIsHeldUp) {
  TempDir dir;
  HeldWrites held;
  {
    PrefStore s(held.writer());
    s.open(dir.path());
    s.set_int("k", 1);
    s.flush_if_dirty();  // returns although the write cannot finish yet
    EXPECT_EQ(held.started_writes(1), 1);
    for (int frame = 2; frame <= 4; ++frame) {  // three frames of changes while it is held
      s.set_int("k", frame);
      s.flush_if_dirty();
    }
    EXPECT_TRUE(s.dirty());
    held.release();
    // Without this wait the next flush could still find the first write in flight and leave 4
    // pending, and started_writes(2) would block.
    s.wait_for_writes();
    s.flush_if_dirty();  // the held-up changes go out together
    EXPECT_EQ(held.started_writes(2), 2);
    s.set_int("k", 5);  // and the last one at the end, after the write in flight
    // One release is for the held write of 4, the other for the write of 5 made at destruction.
    // Both must be given now, because the destructor keeps this thread busy until its write is
    // done.
    held.release();
    held.release();
  }
  EXPECT_EQ(held.written(), (std::vector<PrefValue>{1, 4, 5}));
  PrefStore reader;
  reader.open(dir.path());
  EXPECT_EQ(reader.get_int("k"), 5);
}

}  // namespace
}  // namespace engine
