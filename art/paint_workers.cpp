/*
 * Runs image jobs on a resizable set of background threads, or inline in the caller when the set
 * is empty. The free functions go through one process-wide Pool, where post() queues a task, hands
 * back its future and wakes a thread, and threads take tasks in the order they came. resize()
 * joins and clears the thread list outside guard_, so resizing and stopping must come from one
 * thread at a time.
 */
#include "art/paint_workers.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace art {

namespace {

// The lowest: measured on a loaded machine, workers at a middling niceness
// still cost the menu's scroll frames of several milliseconds.
constexpr int worker_niceness = 19;

class Pool {
 public:
  ~Pool() { stop(); }

  void stop() {
    {
      std::lock_guard lock(guard_);
      // A dropped task leaves its future with a broken_promise error, so get() on it throws.
      jobs_.clear();  // nobody waits for what was not painted yet
    }
    resize(0);
  }

  // The old threads drain the queue before they go, since work() returns only once it is empty.
  void resize(int count) {
    {
      std::lock_guard lock(guard_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    std::lock_guard lock(guard_);
    stopping_ = false;
    for (int i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
    count_ = count;
  }

  [[nodiscard]] int count() {
    std::lock_guard lock(guard_);
    return count_;
  }

  std::shared_future<engine::Image> post(std::function<engine::Image()> job) {
    std::packaged_task<engine::Image()> task(std::move(job));
    std::shared_future<engine::Image> result = task.get_future().share();
    std::unique_lock lock(guard_);
    if (count_ == 0) {
      // The job runs unlocked, so it may itself call paint_later without deadlock.
      lock.unlock();
      task();
      return result;
    }
    jobs_.push_back(std::move(task));
    lock.unlock();
    wake_.notify_one();
    return result;
  }

 private:
  void work() {
    run_below_the_frame();
    for (;;) {
      std::packaged_task<engine::Image()> task;
      {
        std::unique_lock lock(guard_);
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping with nothing left
        task = std::move(jobs_.front());
        jobs_.pop_front();
      }
      task();
    }
  }

  std::mutex guard_;
  std::condition_variable wake_;
  std::deque<std::packaged_task<engine::Image()>> jobs_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
  int count_ = 0;
};

Pool& pool() {
  static Pool p;
  return p;
}

}  // namespace

// Linux keeps niceness per thread, so the thread id leaves the rest of the process alone.
void run_below_the_frame() {
  (void)::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), worker_niceness);
}

void set_paint_workers(int count) {
  pool().resize(std::max(0, count));
}

void stop_paint_workers() {
  pool().stop();
}

int paint_workers() {
  return pool().count();
}

int suggested_paint_workers() {
  const int cores = int(std::thread::hardware_concurrency());
  // An unknown core count reads as 0 and still gives 1; 4 cores give 3 and 16 give 4.
  return std::clamp(cores - 1, 1, 4);
}

std::shared_future<engine::Image> paint_later(std::function<engine::Image()> job) {
  return pool().post(std::move(job));
}

}  // namespace art
