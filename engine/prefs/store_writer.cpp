/*
 * Runs file writes on one background thread, a single job at a time. start() leaves a snapshot
 * under the mutex, work() encodes and writes it unlocked, and poll() or wait() collects the
 * outcome. Collect it before the next start(), which resets done_.
 */
#include "engine/prefs/store_writer.h"

#include "engine/prefs/durable_file.h"

namespace engine {

StoreWriter::StoreWriter(WriteFile write) : write_(std::move(write)) {
  if (!write_) write_ = write_file_atomically;
}

StoreWriter::~StoreWriter() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  thread_.join();  // the thread finishes a job it holds before it looks at quit_
}

void StoreWriter::start(std::filesystem::path file, PrefMap snapshot) {
  {
    std::lock_guard lock(mutex_);
    file_ = std::move(file);
    snapshot_ = std::move(snapshot);
    has_job_ = true;
    done_ = false;
  }
  started_ = true;
  // The thread is created with the first job and reused afterwards.
  if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
  wake_.notify_all();
}

std::optional<StoreWriter::Outcome> StoreWriter::poll() {
  if (!started_) return std::nullopt;
  std::lock_guard lock(mutex_);
  if (!done_) return std::nullopt;
  started_ = false;
  return std::move(outcome_);
}

StoreWriter::Outcome StoreWriter::wait() {
  if (!started_) return {true, {}};
  std::unique_lock lock(mutex_);
  // Both sides share this condition variable, hence the predicates and notify_all.
  wake_.wait(lock, [this] { return done_; });
  started_ = false;
  return std::move(outcome_);
}

void StoreWriter::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return has_job_ || quit_; });
    // A pending job goes before quitting, so destruction does not lose it.
    if (!has_job_) return;
    const std::filesystem::path file = std::move(file_);
    const PrefMap snapshot = std::move(snapshot_);
    has_job_ = false;
    // Unlocked during the slow write, so poll() does not block on the disk.
    lock.unlock();
    Outcome outcome;
    outcome.ok = write_(file, encode_prefs(snapshot), outcome.error);
    lock.lock();
    outcome_ = std::move(outcome);
    done_ = true;
    wake_.notify_all();
  }
}

}  // namespace engine
