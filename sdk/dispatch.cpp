#include "sdk/dispatch.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/engine.h"

namespace sdk {

struct MainThreadQueue::Poster::Inbox {
  struct Delayed {
    double due;
    long long seq;
    Callback fn;
  };
  mutable std::mutex mutex;
  bool closed = false;
  std::vector<Callback> posted;  // guarded by mutex
  std::vector<Delayed> delayed;  // main thread only
  long long next_seq = 0;
  // A drain's lists, kept between drains so a frame allocates nothing (main thread only).
  std::vector<Callback> spare_batch;
  std::vector<Delayed> spare_due;
};

void MainThreadQueue::Poster::operator()(Callback fn) const {
  if (!inbox_ || !fn) return;
  std::lock_guard lock(inbox_->mutex);
  if (!inbox_->closed) inbox_->posted.push_back(std::move(fn));
}

MainThreadQueue::MainThreadQueue(engine::Engine& e)
    : engine_(e), inbox_(std::make_shared<Poster::Inbox>()), main_thread_(std::this_thread::get_id()) {
  // Early in the input stage: results are there before any behaviour updates.
  stage_token_ = e.add_stage(
      engine::Stage::input, [this] { drain(); }, -100);
}

MainThreadQueue::~MainThreadQueue() {
  engine_.remove_stage(stage_token_);
  std::lock_guard lock(inbox_->mutex);
  inbox_->closed = true;
  inbox_->posted.clear();
}

void MainThreadQueue::post(Callback fn) {
  Poster{inbox_}(std::move(fn));
}

void MainThreadQueue::post_after(double seconds, Callback fn) {
  if (!fn) return;
  inbox_->delayed.push_back(
      {engine_.time().unscaled_time() + std::max(0.0, seconds), inbox_->next_seq++, std::move(fn)});
}

void MainThreadQueue::drain() {
  // Taken from the inbox's spares (a callback that drains again finds none
  // and makes its own), given back emptied.
  std::vector<Callback> batch = std::move(inbox_->spare_batch);
  std::vector<Poster::Inbox::Delayed> due = std::move(inbox_->spare_due);
  batch.clear();
  due.clear();
  {
    std::lock_guard lock(inbox_->mutex);
    batch.swap(inbox_->posted);
  }
  // Delayed callbacks that are due, in the order they fall due.
  const double now = engine_.time().unscaled_time();
  auto& delayed = inbox_->delayed;
  for (auto it = delayed.begin(); it != delayed.end();) {
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = delayed.erase(it);
    } else {
      ++it;
    }
  }
  if (due.size() > 1)  // the sort's buffer is an allocation
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (Callback& fn : batch) fn();
  for (auto& d : due) d.fn();
  batch.clear();
  due.clear();
  if (batch.capacity() > inbox_->spare_batch.capacity()) inbox_->spare_batch = std::move(batch);
  if (due.capacity() > inbox_->spare_due.capacity()) inbox_->spare_due = std::move(due);
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(inbox_->mutex);
  return inbox_->posted.size() + inbox_->delayed.size();
}

}  // namespace sdk
