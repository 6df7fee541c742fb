// One process per data folder: the lock is exclusive, says who holds it and dies with its holder.
#include "engine/prefs/data_dir_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/prefs/temp_dir.h"

namespace engine {
namespace {

using test::TempDir;

// Both locks live in the same process, so the refusal has to work between two objects as well as
// between two processes. The inner scope ends the life of `first`, and `after` can take the folder
// only because of that.
TEST(DataDirLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  TempDir dir;
  const auto folder = dir / "data";  // made by the first lock
  std::string reason;
  {
    DataDirLock first;
    ASSERT_EQ(first.acquire(folder, reason), DataDirLock::Result::held) << reason;
    DataDirLock second;
    EXPECT_EQ(second.acquire(folder, reason), DataDirLock::Result::taken);
    EXPECT_FALSE(second.held());
    EXPECT_NE(reason.find("in use"), std::string::npos) << reason;
    // The reason names the holder by process id, which is the test's own id here because it holds
    // the first lock itself.
    EXPECT_NE(reason.find("process " + std::to_string(::getpid())), std::string::npos) << reason;
  }
  DataDirLock after;
  EXPECT_EQ(after.acquire(folder, reason), DataDirLock::Result::held) << reason;
}

// SIGKILL lets no destructor run in the child, so the lock has to end with the process and not
// through cleanup code.
TEST(DataDirLock, AKilledHolderLeavesTheFolderFree) {
  TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataDirLock lock;
    std::string reason;
    const char held = lock.acquire(dir.path(), reason) == DataDirLock::Result::held ? 'y' : 'n';
    (void)!::write(ready[1], &held, 1);
    ::pause();  // until killed, lock in hand
    ::_exit(0);
  }
  ::close(ready[1]);
  char held = 0;
  // This read blocks until the child has tried to take the lock, so the checks below cannot run
  // too early. The parent has closed its own write end, so a child that dies early gives a read of
  // 0 and not a hang.
  ASSERT_EQ(::read(ready[0], &held, 1), 1);
  ::close(ready[0]);
  EXPECT_EQ(held, 'y');
  std::string reason;
  {
    DataDirLock while_alive;
    EXPECT_EQ(while_alive.acquire(dir.path(), reason), DataDirLock::Result::taken);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  // kill() only sends the signal. Waiting for the child makes sure it has ended before the folder
  // is tried again.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  DataDirLock after_crash;
  EXPECT_EQ(after_crash.acquire(dir.path(), reason), DataDirLock::Result::held) << reason;
}

TEST(DataDirLock, AnUnusableFolderIsAFailureNotATakenLock) {
  TempDir dir;
  test::write_file(dir / "file", "x");
  DataDirLock lock;
  std::string reason;
  // A regular file stands where the folder should be. Callers must be able to tell this from
  // `taken`, since no other holder exists to wait for.
  EXPECT_EQ(lock.acquire(dir / "file", reason), DataDirLock::Result::failed);
  EXPECT_FALSE(reason.empty());
}

}  // namespace
}  // namespace engine
