#pragma once
// A tiny HTTP server on 127.0.0.1 for tests, on a port the system picks. Each
// connection's request is read to its blank line, then answered as the test
// chose: raw bytes then close (a whole answer, one cut short, or nothing), or
// held open without a word until the server goes away.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk_test {

class LoopbackServer {
 public:
  enum class Mode { reply, hold };

  // Replies with `raw` to every request.
  explicit LoopbackServer(std::string raw, Mode mode = Mode::reply);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // A whole 200 answer with a JSON body.
  [[nodiscard]] static std::string ok(const std::string& body);
  // An answer whose headers promise more body than it sends.
  [[nodiscard]] static std::string cut_short(const std::string& body, size_t sent);

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string url(const std::string& path = "/config.json") const;
  // Requests read so far.
  [[nodiscard]] int requests() const { return requests_; }
  [[nodiscard]] std::string last_request() const;

 private:
  void serve();

  std::string raw_;
  Mode mode_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::string last_request_;
  std::vector<int> held_;
  std::thread thread_;
};

}  // namespace sdk_test
