#pragma once
// The stand-in remote-configuration service: it fetches its JSON document from
// a file or an http:// URL on a worker thread, within a timeout and a size cap,
// and hands the result back on the main thread. Without a source it answers
// like a service with nothing configured on its servers. A failed fetch is
// logged once with its reason and keeps the values active before it.
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>
#include <vector>

#include "sdk/dispatch.h"
#include "sdk/remote_config.h"

namespace sdk {

class RemoteConfigStandIn : public RemoteConfig {
 public:
  // Reads `settings` at each fetch.
  RemoteConfigStandIn(engine::Engine& e, const RemoteConfigSettings& settings);
  ~RemoteConfigStandIn() override;

  void set_defaults_async(std::map<std::string, std::string> defaults, std::function<void()> done) override;
  void fetch_async(double cache_expiration_seconds, std::function<void()> done) override;
  [[nodiscard]] LastFetchStatus last_fetch_status() const override { return status_; }
  void activate_async(std::function<void(bool)> done) override;
  [[nodiscard]] std::string get_string(std::string_view key) const override;
  [[nodiscard]] bool get_bool(std::string_view key) const override;
  [[nodiscard]] int64_t get_int64(std::string_view key) const override;

  // For tests: blocks until the running fetch's worker has handed its result
  // to the main-thread queue (bounded by the fetch timeout). False when it did
  // not finish in `max_seconds`.
  bool wait_for_worker(double max_seconds);
  [[nodiscard]] int fetches_started() const { return fetches_started_; }

 private:
  using Values = std::map<std::string, nlohmann::json, std::less<>>;
  const nlohmann::json* active_value(std::string_view key) const;
  void finish_fetch(bool ok, Values values, const std::string& error);
  void join_worker();

  engine::Engine& engine_;
  MainThreadQueue& queue_;
  const RemoteConfigSettings& settings_;

  std::map<std::string, std::string, std::less<>> defaults_;
  Values fetched_, active_;
  bool fetched_unread_ = false;
  LastFetchStatus status_ = LastFetchStatus::pending;
  std::optional<double> last_success_at_;  // unscaled game time

  std::vector<std::function<void()>> waiting_;  // done callbacks of the running fetch
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  // Callbacks posted to the queue hold this weakly and are dropped once the stand-in is gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
  std::mutex worker_mutex_;
  std::condition_variable worker_done_cv_;
  bool worker_done_ = true;
  int fetches_started_ = 0;
};

}  // namespace sdk
