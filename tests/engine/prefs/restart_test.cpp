// The store across real process restarts, including writers killed with SIGKILL mid-loop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cstdio>
#include <random>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/pref_store.h"
#include "tests/engine/prefs/temp_dir.h"
#include "tests/engine/prefs/writer_values.h"

namespace engine {
namespace {

// prefs_writer running in a child process, its standard output on a pipe.
class Writer {
 public:
  Writer(const std::filesystem::path& dir, int steps) {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      std::string steps_arg = std::to_string(steps);
      ::execl(PREFS_WRITER, PREFS_WRITER, dir.c_str(), steps_arg.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    out_ = ::fdopen(fds[0], "r");
  }
  ~Writer() {
    if (pid_ > 0 && !reaped_) kill_and_wait();
    if (out_) std::fclose(out_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  [[nodiscard]] bool started() const { return pid_ > 0 && out_; }
  // The step number of the next save the writer reported; -1 once its output ends.
  int next_saved_step() {
    char line[64];
    if (!std::fgets(line, sizeof line, out_)) return -1;
    return std::atoi(line);
  }
  // The raw wait status.
  int wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    reaped_ = true;
    return status;
  }
  int kill_and_wait() {
    ::kill(pid_, SIGKILL);
    return wait();
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
  bool reaped_ = false;
};

// The store must hold, for every slot, exactly what the writer stored at its latest step below count.
void expect_complete_store(const PrefStore& store, int count) {
  EXPECT_EQ(store.get_int("count", -1), count);
  for (int slot = 0; slot < test::slot_count; ++slot) {
    SCOPED_TRACE("slot " + std::to_string(slot));
    if (slot >= count) {
      EXPECT_FALSE(store.has_key(test::slot_key(slot, 'i')));
      continue;
    }
    const int k = slot + (count - 1 - slot) / test::slot_count * test::slot_count;
    EXPECT_EQ(store.get_int(test::slot_key(k, 'i'), -1), k);
    EXPECT_EQ(std::bit_cast<uint32_t>(store.get_float(test::slot_key(k, 'f'))),
              std::bit_cast<uint32_t>(test::float_for(k)));
    EXPECT_EQ(store.get_string(test::slot_key(k, 's')), test::string_for(k));
  }
  EXPECT_EQ(store.values().size(), static_cast<size_t>(1 + 3 * std::min(count, test::slot_count)));
}

TEST(PrefsRestart, ValuesSurviveProcessRestarts) {
  test::TempDir dir;
  for (int run = 0; run < 3; ++run) {
    Writer writer(dir.path(), 11);
    ASSERT_TRUE(writer.started());
    int last = -1;
    for (int step; (step = writer.next_saved_step()) >= 0;) last = step;
    int status = writer.wait();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(last, 11 * run + 10);  // each run carries on from what the last one saved
  }
  LogCapture log;
  PrefStore store;
  EXPECT_EQ(store.open(dir.path()), PrefStore::OpenResult::loaded);
  expect_complete_store(store, 33);
  EXPECT_EQ(log.count("prefs"), 0u);
}

TEST(PrefsRestart, WriterKilledAtRandomInstantsLeavesACompleteStore) {
  test::TempDir dir;
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> lines_before_kill(1, 12);
  for (int kill = 0; kill < 25; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    int acknowledged = -1;
    {
      Writer writer(dir.path(), 0);
      ASSERT_TRUE(writer.started());
      for (int n = lines_before_kill(rng); n > 0; --n) acknowledged = writer.next_saved_step();
      ASSERT_GE(acknowledged, 0) << "the writer stopped before it was killed";
      int status = writer.kill_and_wait();
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    }
    LogCapture log;
    PrefStore store;
    ASSERT_EQ(store.open(dir.path()), PrefStore::OpenResult::loaded);
    EXPECT_EQ(log.count("prefs"), 0u);
    // A reported save is on disk; the writer may have finished more before the kill landed.
    const int count = store.get_int("count");
    EXPECT_GT(count, acknowledged);
    expect_complete_store(store, count);
    // Opening cleared the temp file of an interrupted save; nothing was moved aside.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_EQ(entry.path().filename(), "prefs.json");
  }
}

}  // namespace
}  // namespace engine
