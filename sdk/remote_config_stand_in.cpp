/*
 * Fetches a set of values, holds them apart and makes them readable only on activation.
 * fetch_async starts a worker thread that posts its result to the main-thread queue; finish_fetch
 * stores it in fetched_, activate_async copies that to active_, and the getters look in active_
 * first and then in defaults_. Of the changing members the worker touches only the cancel flag and
 * the mutex-guarded done state, so the others need no lock while callers stay on the main thread.
 * A non-empty waiting_ marks a fetch as running.
 */
#include "sdk/remote_config_stand_in.h"

#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/device/device.h"
#include "sdk/remote_config_source.h"
#include "sdk/remote_config_values.h"

namespace sdk {
namespace {

constexpr std::string_view tag = "remote-config";

// Runs fn on the main thread unless the owner of `life` is gone by then.
template <class Fn>
std::function<void()> while_alive(const std::shared_ptr<int>& life, Fn fn) {
  // The weak pointer keeps a queued callback from prolonging life. The lock is only a test and is
  // not held during fn, so the owner has to be destroyed on the thread that runs the queue.
  return [weak = std::weak_ptr<int>(life), fn = std::move(fn)]() mutable {
    if (weak.lock()) fn();
  };
}

template <class T>
T logged(std::string_view key, ValueRead<T> read, std::string_view reads_as) {
  if (!read.problem.empty())
    engine::Log::warning(tag, engine::quote_outside(key) + ": " + read.problem + "; it reads " + std::string(reads_as));
  return read.value;
}

}  // namespace

RemoteConfigStandIn::RemoteConfigStandIn(engine::Engine& e, const RemoteConfigSettings& settings)
    : engine_(e), queue_(e.service<MainThreadQueue>()), settings_(settings) {}

// The order matters: the cancel lets a waiting download stop within about a slice, the join ends
// the worker's use of this, and dropping life_ turns callbacks still queued into no-ops.
RemoteConfigStandIn::~RemoteConfigStandIn() {
  cancel_ = true;
  join_worker();
  life_.reset();
}

void RemoteConfigStandIn::join_worker() {
  if (worker_.joinable()) worker_.join();
}

void RemoteConfigStandIn::set_defaults_async(std::map<std::string, std::string> defaults, std::function<void()> done) {
  defaults_.clear();
  for (auto& [k, v] : defaults) defaults_.emplace(k, std::move(v));
  queue_.post(while_alive(life_, [done = std::move(done)] {
    if (done) done();
  }));
}

void RemoteConfigStandIn::fetch_async(double cache_expiration_seconds, std::function<void()> done) {
  const bool running = !waiting_.empty();
  waiting_.push_back(std::move(done));
  if (running) return;  // answered with the running fetch

  const double now = engine_.time().unscaled_time();
  // With an expiration of 3600, a success at 100 and now at 500, 400 < 3600 answers from fetched_
  // without a worker. Zero or less skips this shortcut.
  if (cache_expiration_seconds > 0 && last_success_at_ && now - *last_success_at_ < cache_expiration_seconds) {
    // Young enough: the servers are not asked again.
    queue_.post(while_alive(life_, [this] { finish_fetch(true, fetched_, {}); }));
    return;
  }
  ++fetches_started_;
  status_ = LastFetchStatus::pending;
  if (settings_.source.empty()) {
    // Nothing configured anywhere: a successful fetch of no values.
    queue_.post(while_alive(life_, [this] { finish_fetch(true, {}, {}); }));
    return;
  }
  const engine::Device* device = engine_.find_service<engine::Device>();
  // A device without internet reaches no server (a file is still read).
  if (device && device->reachability() == engine::Reachability::not_reachable &&
      settings_.source.find("://") != std::string::npos) {
    queue_.post(while_alive(life_, [this] { finish_fetch(false, {}, "no internet"); }));
    return;
  }
  // Assigning to a std::thread that is still joinable ends the program, so even a finished worker
  // has to be joined before worker_ is reused.
  join_worker();  // the previous fetch's worker has delivered already
  {
    std::lock_guard lock(worker_mutex_);
    worker_done_ = false;
  }
  const DocumentLimits limits{settings_.fetch_timeout_seconds, settings_.max_document_bytes};
  worker_ =
      std::thread([this, source = settings_.source, limits, post = queue_.poster(), life = std::weak_ptr<int>(life_)] {
        FetchedDocument doc = read_document(source, limits, cancel_);
        post([this, life, doc = std::move(doc)]() mutable {
          if (life.lock()) finish_fetch(doc.ok, std::move(doc.values), doc.error);
        });
        // Marked done only after the post, so a true from wait_for_worker means the result is in
        // the queue, not that finish_fetch has run.
        std::lock_guard lock(worker_mutex_);
        worker_done_ = true;
        worker_done_cv_.notify_all();
      });
}

void RemoteConfigStandIn::finish_fetch(bool ok, Values values, const std::string& error) {
  if (ok) {
    status_ = LastFetchStatus::success;
    fetched_ = std::move(values);
    fetched_unread_ = true;
    last_success_at_ = engine_.time().unscaled_time();
  } else {
    status_ = LastFetchStatus::failure;
    engine::Log::warning(tag, "fetch from " + engine::quote_outside(settings_.source, 160) + " failed: " + error +
                                  "; the values stay as they were");
  }
  std::vector<std::function<void()>> done;
  // Emptied before the callbacks run, so one that calls fetch_async starts a new fetch and its
  // push does not disturb the loop below.
  done.swap(waiting_);
  for (auto& fn : done)
    if (fn) fn();
}

bool RemoteConfigStandIn::wait_for_worker(double max_seconds) {
  std::unique_lock lock(worker_mutex_);
  return worker_done_cv_.wait_for(lock, std::chrono::duration<double>(max_seconds), [this] { return worker_done_; });
}

void RemoteConfigStandIn::activate_async(std::function<void(bool)> done) {
  queue_.post(while_alive(life_, [this, done = std::move(done)] {
    // Compared before the copy: fetching an identical document, or activating twice without a
    // fetch between, gives false.
    const bool changed = fetched_unread_ && fetched_ != active_;
    if (fetched_unread_) active_ = fetched_;
    fetched_unread_ = false;
    if (done) done(changed);
  }));
}

const nlohmann::json* RemoteConfigStandIn::active_value(std::string_view key) const {
  // A key whose value is JSON null is found too, so it hides the default and reads as "", false or
  // 0. The pointer holds until active_ is next assigned.
  if (auto it = active_.find(key); it != active_.end()) return &it->second;
  return nullptr;
}

std::string RemoteConfigStandIn::get_string(std::string_view key) const {
  if (const nlohmann::json* v = active_value(key)) return logged(key, read_as_string(*v), "\"\"");
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return {};
}

bool RemoteConfigStandIn::get_bool(std::string_view key) const {
  if (const nlohmann::json* v = active_value(key)) return logged(key, read_as_bool(*v), "false");
  // Defaults are text and go through the same conversion, so "yes" is true; an unreadable one
  // gives false without a log line.
  if (auto it = defaults_.find(key); it != defaults_.end()) return read_as_bool(it->second).value;
  return false;
}

int64_t RemoteConfigStandIn::get_int64(std::string_view key) const {
  if (const nlohmann::json* v = active_value(key)) return logged(key, read_as_int64(*v), "0");
  if (auto it = defaults_.find(key); it != defaults_.end()) return read_as_int64(it->second).value;
  return 0;
}

}  // namespace sdk
