#pragma once
// The remote-configuration service the game talks to: defaults, fetch (with a
// cache expiration), the status of the last fetch, activation, and typed reads
// of the active values. Every answer arrives on the main thread, on a later
// frame. The engine service RemoteConfigService hands out the installed
// implementation, the stand-in of remote_config_stand_in.h by default.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Engine;
}

namespace sdk {

enum class LastFetchStatus { success, failure, pending };
[[nodiscard]] std::string_view to_string(LastFetchStatus s);

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;
  // Values to read while the active values have none for a key.
  virtual void set_defaults_async(std::map<std::string, std::string> defaults, std::function<void()> done) = 0;
  // Asks the servers again unless the last successful fetch is younger than
  // cache_expiration_seconds (0: always ask). done runs when it has finished.
  virtual void fetch_async(double cache_expiration_seconds, std::function<void()> done) = 0;
  [[nodiscard]] virtual LastFetchStatus last_fetch_status() const = 0;
  // Makes the last fetched values the active ones; done(changed).
  virtual void activate_async(std::function<void(bool)> done) = 0;
  // Typed reads of the active values. A key without a value reads "", false, 0;
  // a value that is not of the type asked reads the same and is logged.
  [[nodiscard]] virtual std::string get_string(std::string_view key) const = 0;
  [[nodiscard]] virtual bool get_bool(std::string_view key) const = 0;
  [[nodiscard]] virtual int64_t get_int64(std::string_view key) const = 0;
};

// Where the stand-in finds its document and how long and big a fetch may be.
struct RemoteConfigSettings {
  // A file path or an http:// URL of a JSON object; empty: no servers, so a
  // fetch succeeds with no values at all.
  std::string source;
  double fetch_timeout_seconds = 10;
  size_t max_document_bytes = 64 * 1024;
};

// The environment variable the app reads when no --remote-config is given.
inline constexpr const char* remote_config_variable = "FIDGETBOX_REMOTE_CONFIG";

class RemoteConfigService {
 public:
  explicit RemoteConfigService(engine::Engine& e);
  ~RemoteConfigService();
  RemoteConfigService(const RemoteConfigService&) = delete;
  RemoteConfigService& operator=(const RemoteConfigService&) = delete;

  [[nodiscard]] RemoteConfig& remote_config();
  // Read by the stand-in at each fetch.
  [[nodiscard]] RemoteConfigSettings& settings() { return settings_; }
  // Replace the service (tests install doubles).
  void install(std::unique_ptr<RemoteConfig> rc) { remote_config_ = std::move(rc); }

 private:
  engine::Engine& engine_;
  RemoteConfigSettings settings_;
  std::unique_ptr<RemoteConfig> remote_config_;
};

}  // namespace sdk
